#include "PowerCutVfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace PowerCutVfs {
namespace {

// A torn write is torn at a sector boundary of this size.
constexpr std::int64_t kSektor = 512;

// One change of a file's bytes not synced yet, with what it replaced, so
// that the cut can take it back.
struct TAenderung
{
    bool fTruncate = false;
    std::int64_t iOffset = 0;     // write: where; truncation: the new size
    std::int64_t iAltGroesse = 0; // the file's size before
    std::string arAlt;            // the bytes it replaced (truncation: the tail it cut off)
    std::string arNeu;            // write: the bytes written
};

// A file as the disk holds it: its changes since its last sync, and its
// bytes when it was deleted (a power cut may bring it back).
struct TInode
{
    std::string sPfad;
    bool fGeloescht = false;
    std::string arInhaltBeimLoeschen;
    std::vector<TAenderung> arOffen;
};
using TInodePtr = std::shared_ptr<TInode>;

// A change of a folder not synced yet: the entry went from vorher to
// nachher (null: no file).
struct TOrdnerAenderung
{
    std::string sPfad;
    TInodePtr vorher;
    TInodePtr nachher;
};

struct TDatei
{
    sqlite3_file basis; // first: this is what the engine holds
    sqlite3_file* unten = nullptr;
    TInodePtr inode; // null: a file no power cut matters to
    // The unix VFS syncs the folder too on the first sync of a journal it
    // opened with the right to create it.
    bool fOrdnerSyncOffen = false;
};
constexpr int kKopf = int((sizeof(TDatei) + 15) & ~std::size_t(15));

struct TZustand
{
    // Every change and the cut itself happen under it, so that the cut sees
    // the files as the changes it knows left them.
    std::recursive_mutex mutex;
    sqlite3_vfs* unten = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methoden{};
    TOptions optionen;
    std::uint64_t iOps = 0;
    std::uint32_t iAcks = 0;
    std::map<std::string, TInodePtr> lebend;
    std::map<std::string, std::vector<TOrdnerAenderung>> ordner;
};

TZustand& Z()
{
    static auto* z = new TZustand; // never destroyed: threads may still use it at exit
    return *z;
}

TDatei* D(sqlite3_file* f)
{
    return reinterpret_cast<TDatei*>(f);
}

sqlite3_file* U(sqlite3_file* f)
{
    return D(f)->unten;
}

std::string OrdnerVon(const std::string& sPfad)
{
    const auto i = sPfad.rfind('/');
    return i == std::string::npos ? std::string(".") : sPfad.substr(0, i);
}

bool Existiert(const char* szPfad)
{
    struct stat st
    {
    };
    return ::stat(szPfad, &st) == 0;
}

std::string LiesDatei(const std::string& sPfad)
{
    std::string inhalt;
    const int fd = ::open(sPfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return inhalt;
    char puffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, puffer, sizeof puffer)) > 0)
        inhalt.append(puffer, std::size_t(n));
    ::close(fd);
    return inhalt;
}

bool SchreibDatei(const std::string& sPfad, const std::string& arInhalt)
{
    const int fd = ::open(sPfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t geschrieben = 0;
    while (geschrieben < arInhalt.size()) {
        const ssize_t n = ::write(fd, arInhalt.data() + geschrieben, arInhalt.size() - geschrieben);
        if (n <= 0)
            break;
        geschrieben += std::size_t(n);
    }
    ::close(fd);
    return geschrieben == arInhalt.size();
}

void Rueckgaengig(std::string& arInhalt, const TAenderung& a)
{
    if (a.fTruncate) {
        arInhalt.resize(std::size_t(a.iAltGroesse), '\0');
        if (!a.arAlt.empty())
            arInhalt.replace(std::size_t(a.iOffset), a.arAlt.size(), a.arAlt);
        return;
    }
    if (!a.arAlt.empty())
        arInhalt.replace(std::size_t(a.iOffset), a.arAlt.size(), a.arAlt);
    arInhalt.resize(std::size_t(a.iAltGroesse), '\0');
}

// Applies a change that reached the disk. A torn write reached it up to a
// sector boundary; the rest of that sector holds garbage, and what follows
// was never written.
void Anwenden(std::string& arInhalt, const TAenderung& a, bool fZerrissen, std::mt19937& obZufall)
{
    if (a.fTruncate) {
        arInhalt.resize(std::size_t(a.iOffset), '\0');
        return;
    }
    const std::int64_t ende = a.iOffset + std::int64_t(a.arNeu.size());
    std::int64_t bis = ende;
    std::int64_t muellBis = ende;
    if (fZerrissen) {
        std::vector<std::int64_t> grenzen{a.iOffset};
        for (std::int64_t b = (a.iOffset / kSektor + 1) * kSektor; b < ende; b += kSektor)
            grenzen.push_back(b);
        bis = grenzen[obZufall() % grenzen.size()];
        muellBis = std::min(ende, (bis / kSektor + 1) * kSektor);
    }
    if (std::int64_t(arInhalt.size()) < muellBis)
        arInhalt.resize(std::size_t(muellBis), '\0');
    arInhalt.replace(std::size_t(a.iOffset), std::size_t(bis - a.iOffset), a.arNeu, 0,
                     std::size_t(bis - a.iOffset));
    for (std::int64_t p = bis; p < muellBis; ++p)
        arInhalt[std::size_t(p)] = char(obZufall());
}

// The power goes: of every change not synced, a random part survives, and
// the process ends without another word to the disk. Often nothing of it
// survives (the machine's cache is gone), otherwise a share drawn anew for
// each cut.
[[noreturn]] void Stromausfall()
{
    TZustand& z = Z();
    std::mt19937 zufall(z.optionen.iSeed);
    std::uniform_real_distribution<double> wuerfel(0.0, 1.0);
    const double behalten = wuerfel(zufall) < 0.4 ? 0.0 : wuerfel(zufall);
    auto bleibt = [&] { return wuerfel(zufall) < behalten; };
    int datenAlle = 0;
    int datenBehalten = 0;
    int zerrissen = 0;
    int ordnerAlle = 0;
    int ordnerBehalten = 0;

    std::map<const TInode*, std::string> dauerhaft;
    auto inhaltNachAusfall = [&](const TInodePtr& inode) -> const std::string& {
        const auto gefunden = dauerhaft.find(inode.get());
        if (gefunden != dauerhaft.end())
            return gefunden->second;
        std::string inhalt = inode->fGeloescht ? inode->arInhaltBeimLoeschen : LiesDatei(inode->sPfad);
        for (auto a = inode->arOffen.rbegin(); a != inode->arOffen.rend(); ++a)
            Rueckgaengig(inhalt, *a);
        for (const TAenderung& a : inode->arOffen) {
            ++datenAlle;
            if (!bleibt())
                continue;
            ++datenBehalten;
            const bool riss = !a.fTruncate && zufall() % 5 == 0;
            zerrissen += riss ? 1 : 0;
            Anwenden(inhalt, a, riss, zufall);
        }
        return dauerhaft.emplace(inode.get(), std::move(inhalt)).first->second;
    };

    // Each folder entry ends as the last of its changes that survives left it.
    std::map<std::string, TInodePtr> eintraege;
    for (const auto& [ordner, aenderungen] : z.ordner) {
        for (const TOrdnerAenderung& a : aenderungen) {
            if (!eintraege.contains(a.sPfad))
                eintraege[a.sPfad] = a.vorher;
            ++ordnerAlle;
            if (bleibt()) {
                ++ordnerBehalten;
                eintraege[a.sPfad] = a.nachher;
            }
        }
    }
    for (const auto& [pfad, inode] : z.lebend) {
        if (!inode->arOffen.empty() && !eintraege.contains(pfad))
            eintraege[pfad] = inode;
    }
    bool ok = true;
    for (const auto& [pfad, inode] : eintraege) {
        if (!inode)
            ::unlink(pfad.c_str());
        else
            ok = SchreibDatei(pfad, inhaltNachAusfall(inode)) && ok;
    }
    std::printf("CUT %llu daten %d/%d zerrissen %d ordner %d/%d%s\n", static_cast<unsigned long long>(z.iOps),
                datenBehalten, datenAlle, zerrissen, ordnerBehalten, ordnerAlle, ok ? "" : " SCHREIBFEHLER");
    std::fflush(stdout);
    ::_exit(kExitCode);
}

// Counts a change of the disk; the chosen one never happens.
void Schritt()
{
    TZustand& z = Z();
    if (z.iAcks < z.optionen.iAfterAck)
        return;
    if (++z.iOps == z.optionen.iCutAt)
        Stromausfall();
}

void OrdnerSync(const std::string& sOrdner)
{
    Z().ordner.erase(sOrdner);
}

// A file that went away past the engine: taken as gone for good.
void Vergiss(const std::string& sPfad)
{
    TZustand& z = Z();
    z.lebend.erase(sPfad);
    auto ordner = z.ordner.find(OrdnerVon(sPfad));
    if (ordner != z.ordner.end())
        std::erase_if(ordner->second, [&](const TOrdnerAenderung& a) { return a.sPfad == sPfad; });
}

int DClose(sqlite3_file* f)
{
    std::lock_guard lock(Z().mutex);
    TDatei* d = D(f);
    const int rc = d->unten->pMethods ? d->unten->pMethods->xClose(d->unten) : SQLITE_OK;
    d->~TDatei();
    return rc;
}

int DRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off)
{
    return U(f)->pMethods->xRead(U(f), p, n, off);
}

int DWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off)
{
    std::lock_guard lock(Z().mutex);
    TDatei* d = D(f);
    sqlite3_file* u = d->unten;
    if (!d->inode)
        return u->pMethods->xWrite(u, p, n, off);
    Schritt();
    TAenderung a;
    a.iOffset = off;
    sqlite3_int64 groesse = 0;
    u->pMethods->xFileSize(u, &groesse);
    a.iAltGroesse = groesse;
    if (off < groesse) {
        a.arAlt.resize(std::size_t(std::min<sqlite3_int64>(n, groesse - off)));
        u->pMethods->xRead(u, a.arAlt.data(), int(a.arAlt.size()), off);
    }
    const int rc = u->pMethods->xWrite(u, p, n, off);
    if (rc == SQLITE_OK && !d->inode->fGeloescht) {
        a.arNeu.assign(static_cast<const char*>(p), std::size_t(n));
        d->inode->arOffen.push_back(std::move(a));
    }
    return rc;
}

int DTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    std::lock_guard lock(Z().mutex);
    TDatei* d = D(f);
    sqlite3_file* u = d->unten;
    if (!d->inode)
        return u->pMethods->xTruncate(u, size);
    Schritt();
    TAenderung a;
    a.fTruncate = true;
    a.iOffset = size;
    sqlite3_int64 groesse = 0;
    u->pMethods->xFileSize(u, &groesse);
    a.iAltGroesse = groesse;
    if (size < groesse) {
        a.arAlt.resize(std::size_t(groesse - size));
        u->pMethods->xRead(u, a.arAlt.data(), int(a.arAlt.size()), size);
    }
    const int rc = u->pMethods->xTruncate(u, size);
    if (rc == SQLITE_OK && !d->inode->fGeloescht) {
        // The VFS may round the size up to a chunk; the file tells what it did.
        sqlite3_int64 neu = size;
        u->pMethods->xFileSize(u, &neu);
        if (neu > size && !a.arAlt.empty())
            a.arAlt.erase(0, std::size_t(std::min<sqlite3_int64>(neu - size, sqlite3_int64(a.arAlt.size()))));
        a.iOffset = neu;
        d->inode->arOffen.push_back(std::move(a));
    }
    return rc;
}

int DSync(sqlite3_file* f, int flags)
{
    std::lock_guard lock(Z().mutex);
    TDatei* d = D(f);
    sqlite3_file* u = d->unten;
    if (!d->inode)
        return u->pMethods->xSync(u, flags);
    Schritt();
    const int rc = u->pMethods->xSync(u, flags);
    if (rc == SQLITE_OK) {
        d->inode->arOffen.clear();
        if (d->fOrdnerSyncOffen) {
            OrdnerSync(OrdnerVon(d->inode->sPfad));
            d->fOrdnerSyncOffen = false;
        }
    }
    return rc;
}

int DFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return U(f)->pMethods->xFileSize(U(f), size);
}

int DLock(sqlite3_file* f, int level)
{
    return U(f)->pMethods->xLock(U(f), level);
}

int DUnlock(sqlite3_file* f, int level)
{
    return U(f)->pMethods->xUnlock(U(f), level);
}

int DCheckReservedLock(sqlite3_file* f, int* out)
{
    return U(f)->pMethods->xCheckReservedLock(U(f), out);
}

int DFileControl(sqlite3_file* f, int op, void* arg)
{
    return U(f)->pMethods->xFileControl(U(f), op, arg);
}

int DSectorSize(sqlite3_file* f)
{
    return U(f)->pMethods->xSectorSize(U(f));
}

int DDeviceCharacteristics(sqlite3_file* f)
{
    return U(f)->pMethods->xDeviceCharacteristics(U(f));
}

int VOpen(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* f, int flags, int* outFlags)
{
    TZustand& z = Z();
    std::lock_guard lock(z.mutex);
    auto* d = new (f) TDatei();
    d->basis.pMethods = nullptr;
    d->unten = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kKopf);
    d->unten->pMethods = nullptr;
    const int typ = flags & 0x0FFF00;
    const bool verfolgt = zName && !(flags & SQLITE_OPEN_DELETEONCLOSE) &&
                          (typ == SQLITE_OPEN_MAIN_DB || typ == SQLITE_OPEN_MAIN_JOURNAL ||
                           typ == SQLITE_OPEN_SUPER_JOURNAL || typ == SQLITE_OPEN_WAL);
    const bool warDa = verfolgt && Existiert(zName);
    const int rc = z.unten->xOpen(z.unten, zName, d->unten, flags, outFlags);
    if (!d->unten->pMethods) {
        d->~TDatei();
        f->pMethods = nullptr;
        return rc;
    }
    d->basis.pMethods = &z.methoden;
    if (rc != SQLITE_OK || !verfolgt)
        return rc;
    const std::string pfad(zName);
    const auto gefunden = z.lebend.find(pfad);
    if (gefunden != z.lebend.end() && warDa) {
        d->inode = gefunden->second;
    } else {
        if (gefunden != z.lebend.end())
            Vergiss(pfad);
        auto inode = std::make_shared<TInode>();
        inode->sPfad = pfad;
        z.lebend[pfad] = inode;
        d->inode = inode;
        // A file there before is there for good; a new one only once its
        // folder is synced.
        if (!warDa)
            z.ordner[OrdnerVon(pfad)].push_back({pfad, nullptr, inode});
    }
    d->fOrdnerSyncOffen = (flags & SQLITE_OPEN_CREATE) && typ != SQLITE_OPEN_MAIN_DB;
    return rc;
}

int VDelete(sqlite3_vfs*, const char* zPath, int dirSync)
{
    TZustand& z = Z();
    std::lock_guard lock(z.mutex);
    Schritt();
    const std::string pfad(zPath);
    std::string inhalt = LiesDatei(pfad);
    const int rc = z.unten->xDelete(z.unten, zPath, dirSync);
    if (rc != SQLITE_OK)
        return rc;
    TInodePtr inode;
    const auto gefunden = z.lebend.find(pfad);
    if (gefunden != z.lebend.end()) {
        inode = gefunden->second;
        z.lebend.erase(gefunden);
    } else {
        inode = std::make_shared<TInode>();
        inode->sPfad = pfad;
    }
    inode->fGeloescht = true;
    inode->arInhaltBeimLoeschen = std::move(inhalt);
    z.ordner[OrdnerVon(pfad)].push_back({pfad, inode, nullptr});
    const bool ohneSync = z.optionen.fJournalDeleteWithoutFolderSync && pfad.ends_with("-journal");
    if ((dirSync & 1) && !ohneSync)
        OrdnerSync(OrdnerVon(pfad));
    return rc;
}

int VAccess(sqlite3_vfs*, const char* zPath, int flags, int* out)
{
    return Z().unten->xAccess(Z().unten, zPath, flags, out);
}

int VFullPathname(sqlite3_vfs*, const char* zPath, int n, char* out)
{
    return Z().unten->xFullPathname(Z().unten, zPath, n, out);
}

void* VDlOpen(sqlite3_vfs*, const char* zPath)
{
    return Z().unten->xDlOpen(Z().unten, zPath);
}

void VDlError(sqlite3_vfs*, int n, char* out)
{
    Z().unten->xDlError(Z().unten, n, out);
}

void (*VDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return Z().unten->xDlSym(Z().unten, h, sym);
}

void VDlClose(sqlite3_vfs*, void* h)
{
    Z().unten->xDlClose(Z().unten, h);
}

int VRandomness(sqlite3_vfs*, int n, char* out)
{
    return Z().unten->xRandomness(Z().unten, n, out);
}

int VSleep(sqlite3_vfs*, int us)
{
    return Z().unten->xSleep(Z().unten, us);
}

int VCurrentTime(sqlite3_vfs*, double* out)
{
    return Z().unten->xCurrentTime(Z().unten, out);
}

int VGetLastError(sqlite3_vfs*, int n, char* out)
{
    return Z().unten->xGetLastError(Z().unten, n, out);
}

int VCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return Z().unten->xCurrentTimeInt64(Z().unten, out);
}
} // namespace

void Acknowledged()
{
    TZustand& z = Z();
    std::lock_guard lock(z.mutex);
    ++z.iAcks;
}

void Install(const TOptions& obOptions)
{
    TZustand& z = Z();
    z.optionen = obOptions;
    z.unten = sqlite3_vfs_find(nullptr);
    if (!z.unten || z.unten->iVersion < 2) {
        std::fprintf(stderr, "no default VFS to wrap\n");
        ::_exit(3);
    }
    // Version 1 of the file methods: no shared memory and no memory
    // mapping, so every change passes xWrite and xTruncate.
    z.methoden.iVersion = 1;
    z.methoden.xClose = DClose;
    z.methoden.xRead = DRead;
    z.methoden.xWrite = DWrite;
    z.methoden.xTruncate = DTruncate;
    z.methoden.xSync = DSync;
    z.methoden.xFileSize = DFileSize;
    z.methoden.xLock = DLock;
    z.methoden.xUnlock = DUnlock;
    z.methoden.xCheckReservedLock = DCheckReservedLock;
    z.methoden.xFileControl = DFileControl;
    z.methoden.xSectorSize = DSectorSize;
    z.methoden.xDeviceCharacteristics = DDeviceCharacteristics;

    z.vfs.iVersion = 2;
    z.vfs.szOsFile = kKopf + z.unten->szOsFile;
    z.vfs.mxPathname = z.unten->mxPathname;
    z.vfs.zName = "stromausfall";
    z.vfs.xOpen = VOpen;
    z.vfs.xDelete = VDelete;
    z.vfs.xAccess = VAccess;
    z.vfs.xFullPathname = VFullPathname;
    z.vfs.xDlOpen = VDlOpen;
    z.vfs.xDlError = VDlError;
    z.vfs.xDlSym = VDlSym;
    z.vfs.xDlClose = VDlClose;
    z.vfs.xRandomness = VRandomness;
    z.vfs.xSleep = VSleep;
    z.vfs.xCurrentTime = VCurrentTime;
    z.vfs.xGetLastError = VGetLastError;
    z.vfs.xCurrentTimeInt64 = VCurrentTimeInt64;
    if (sqlite3_vfs_register(&z.vfs, 1) != SQLITE_OK) {
        std::fprintf(stderr, "the VFS could not be registered\n");
        ::_exit(3);
    }
}
} // namespace PowerCutVfs
