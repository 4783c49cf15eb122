#pragma once

// What the crash campaigns (a writer killed, a writer losing its power)
// share: the home they start from and the check after each interruption.

#include "CrashHome.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>

namespace CrashCheck {
// A small home: the administrator, three children, and a low limit for
// attachment databases so that they roll over often. Empty when it is made.
inline QString PrepareHome()
{
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    accessor.LoadAll();
    accessor.WaitForProfilBildThread();
    QString fehler;
    for (int k = 0; k < CrashHome::kKinder && fehler.isEmpty(); ++k) {
        auto* kind = new TKwBoPerson();
        kind->SetName(QStringLiteral("Kind%1").arg(k));
        kind->SetFunktionen({kwfKlient});
        accessor.Save(kind);
        if (kind->GetID() != CrashHome::kErstesKind + k)
            fehler = QStringLiteral("child %1 has id %2").arg(k).arg(kind->GetID());
    }
    accessor.GetEinstellungen().SetAnhangMaxDbSize(CrashHome::kAnhangMaxDbSize);
    accessor.SaveEinstellungen(accessor.GetEinstellungen());
    TKwDataAccessor::DestroyInstance();
    TKwDBManager::DestroyInstance();
    return fehler;
}

// A file as it was when it was last looked at: one that has not changed
// since need not be read again.
struct TStand
{
    qint64 iGroesse = -1;
    qint64 iGeaendert = -1;
    bool operator==(const TStand&) const = default;
};

inline TStand StandOf(const QString& sFile)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(sFile).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Looks at every database file of the home: the engine's integrity check,
// and the content rows of each attachment database. Files unchanged since
// the last call are taken from then.
class TDateien
{
public:
    struct TDatei
    {
        TStand stand;
        QString sIntegritaet;
        QSet<qint64> arInhalte;
    };

    const TDatei& Get(const QString& sFile)
    {
        const TStand stand = StandOf(sFile);
        auto it = m_arDateien.find(sFile);
        if (it != m_arDateien.end() && it->stand == stand)
            return *it;
        TDatei datei;
        datei.stand = stand;
        TOwnDbConnection db;
        db.Open(sFile, TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
        {
            TOwnDbStatement check(db, QStringLiteral("PRAGMA integrity_check;"));
            QStringList lines;
            while (check.Step())
                lines.append(check.Text(0));
            datei.sIntegritaet = lines.join(QLatin1Char(' '));
        }
        if (QFileInfo(sFile).fileName().startsWith(QLatin1String("morvendo_anhang")) &&
            db.TableExists(QStringLiteral("Anhang"))) {
            TOwnDbStatement ids(db, QStringLiteral("SELECT ID FROM Anhang;"));
            while (ids.Step())
                datei.arInhalte.insert(ids.Int(0));
        }
        db.Close();
        // Changed while it was read (it must not be): look again next time.
        if (StandOf(sFile) != stand)
            datei.stand = {};
        return *m_arDateien.insert(sFile, datei);
    }

private:
    QHash<QString, TDatei> m_arDateien;
};

// Opens the home as the program does and checks the entries from iVon on
// in full (earlier ones were checked after earlier interruptions) and that
// every acknowledged one is there, that no row or content belongs to
// nothing, and that every file passes the integrity check. Returns the
// highest entry index found, or -2 with the reason in sFehler.
inline int CheckHome(const TTestEnv& env, const QSet<int>& arAcked, int iVon, TDateien& obDateien,
                     QString& sFehler)
{
    struct TSchliessen
    {
        ~TSchliessen()
        {
            TKwDataAccessor::DestroyInstance();
            TKwDBManager::DestroyInstance();
        }
    } schliessen;
    auto fail = [&](const QString& sWhy) {
        sFehler = sWhy;
        return -2;
    };
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    accessor.LoadAll();
    accessor.WaitForProfilBildThread();
    int highest = -1;
    QSet<int> found;
    for (const TKwBoJournal* journal : accessor.GetJournalListe()) {
        const int i = journal->GetTitel().mid(1).toInt();
        found.insert(i);
        highest = qMax(highest, i);
        if (i < iVon)
            continue;
        const QString what = QStringLiteral("entry %1").arg(i);
        // Whatever is there is there whole.
        QList<qint32> kinder;
        for (const TKwBoJournalKind* kind : journal->GetJournalKindListe())
            kinder.append(kind->GetKindID());
        QList<qint32> expected = CrashHome::Kinder(i);
        std::sort(kinder.begin(), kinder.end());
        std::sort(expected.begin(), expected.end());
        if (kinder != expected || journal->GetNotiz() != CrashHome::Notiz(i))
            return fail(what + QStringLiteral(": children or text incomplete"));
        if (journal->GetAnhangListe().Count() != CrashHome::Anhaenge(i))
            return fail(what + QStringLiteral(": attachments missing"));
        for (int k = 0; k < CrashHome::Anhaenge(i); ++k) {
            const TKwBoAnhangMeta* meta = journal->GetAnhangListe().GetObject(k);
            const QByteArray inhalt = CrashHome::Inhalt(i, k);
            if (meta->GetDateiname() != CrashHome::AnhangName(i, k) || LoadContent(meta) != inhalt ||
                meta->GetSha256() !=
                    QString::fromLatin1(QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex()))
                return fail(what + QStringLiteral(": attachment content differs"));
        }
    }
    for (const int i : arAcked) {
        if (!found.contains(i))
            return fail(QStringLiteral("acknowledged entry %1 lost").arg(i));
    }
    // No row that belongs to nothing.
    if (Count(QStringLiteral(
            "SELECT count(*) FROM JournalKind WHERE FK_JournalID NOT IN (SELECT ID FROM Journal)")) != 0 ||
        Count(QStringLiteral(
            "SELECT count(*) FROM AnhangMeta WHERE FK_ObjektID NOT IN (SELECT ID FROM Journal)")) != 0)
        return fail(QStringLiteral("rows of an entry that is not stored"));
    // Metadata and content come and go together: no content that no
    // metadata point at, no metadata of a stored attachment without it.
    QSet<QPair<qint64, qint64>> meta;
    QSet<QPair<qint64, qint64>> metaGespeichert;
    {
        TOwnDbStatement stmt(TKwDBManager::GetInstance().GetConnection(),
                             QStringLiteral("SELECT FK_DbNummer, FK_DbID, DbStatus FROM AnhangMeta"));
        while (stmt.Step()) {
            meta.insert({stmt.Int(0), stmt.Int(1)});
            if (stmt.Int(2) != TOwnBoBasic::kDbStatusGeloescht)
                metaGespeichert.insert({stmt.Int(0), stmt.Int(1)});
        }
    }
    TKwDataAccessor::DestroyInstance();
    TKwDBManager::DestroyInstance();
    QSet<QPair<qint64, qint64>> inhalte;
    for (const QFileInfo& file : QDir(env.FilePath(QStringLiteral("Database")))
                                     .entryInfoList({QStringLiteral("*.abs")}, QDir::Files)) {
        const TDateien::TDatei& datei = obDateien.Get(file.absoluteFilePath());
        if (datei.sIntegritaet != QLatin1String("ok"))
            return fail(file.fileName() + QStringLiteral(": ") + datei.sIntegritaet);
        const qint64 nummer = TKwDBManager::AnhangNummerFromName(file.fileName());
        for (const qint64 id : datei.arInhalte)
            inhalte.insert({nummer, id});
    }
    for (const auto& [nummer, id] : std::as_const(inhalte)) {
        if (!meta.contains({nummer, id}))
            return fail(
                QStringLiteral("content %1 in attachment database %2 without metadata").arg(id).arg(nummer));
    }
    for (const auto& [nummer, id] : std::as_const(metaGespeichert)) {
        if (!inhalte.contains({nummer, id}))
            return fail(QStringLiteral("metadata of content %1 in attachment database %2 without content")
                            .arg(id)
                            .arg(nummer));
    }
    return highest;
}
} // namespace CrashCheck
