#include "KwAnmeldung.h"
#include "KwBoGruppe.h"
#include "KwDBManager.h"
#include "KwExportKonfigToOnline.h"
#include "KwGenerateJsonObjektFiles.h"
#include "KwHomepagePasswort.h"
#include "KwInstallation.h"
#include "OwnLogger.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Hash appends this to a password to build the expected homepage digest, so the comparisons in
// homepagePasswortFolgtDerAnmeldung only hold while it equals the salt the login passes on.
const QString kSalt = QStringLiteral("mvd58tq3");
// The start of every error prompt after a failed transfer; fehlschlagLaesstDenVorigenExport also
// expects the text to end with ')' and to carry the details after this prefix.
const QString kFehler = QStringLiteral(
    "Beim Übertragen der Dateien auf den Server ist ein Fehler aufgetreten. Stellen Sie sicher, dass sie mit "
    "dem Internet verbunden sind und versuchen Sie es nochmals.\r\n\r\n(Details :");
// The only prompt text a successful export may show; the tests compare the whole prompt list
// against exactly this one entry.
const QString kErfolg = QStringLiteral("Die Daten konnten erfolgreich auf den Server übertragen werden. Die "
                                       "berechtigten Personen können jetzt Online ihre Journals erfassen.");

// Throw-away certificates for 127.0.0.1: the server's, and a foreign one
// that no server here uses.
struct TZertifikate
{
    // Holds all four files and removes them when the object goes, so the certificates live exactly
    // as long as the test object that owns them.
    QTemporaryDir obDir;
    QString Cert() const { return obDir.filePath(QStringLiteral("server.pem")); }
    QString Key() const { return obDir.filePath(QStringLiteral("server.key")); }
    QString Fremd() const { return obDir.filePath(QStringLiteral("fremd.pem")); }

    // Runs openssl once per pair and makes self-signed P-256 certificates, valid for two days,
    // whose subjectAltName names 127.0.0.1. A client that trusts server.pem can therefore verify
    // the server reached by IP. fremd.pem has the same subject but its own key, so trusting it
    // must fail the handshake. Returns false on the first failure, and the second pair is then not
    // made.
    bool Make() const
    {
        for (const auto& [cert, key] :
             {std::pair{Cert(), Key()}, std::pair{Fremd(), obDir.filePath(QStringLiteral("fremd.key"))}}) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                           "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost",
                           "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
            // waitForFinished also returns false when openssl cannot be started, so a missing
            // program counts as a failure and not as a hang.
            if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
                return false;
        }
        return true;
    }
};

// The folder an FTP server serves, holding /httpdocs/mvdDaten/, and what
// the tests look at in it. What is laid into it belongs to the account the
// server writes with, as the server's own uploads would.
class TServerOrdner
{
public:
    // A uid of -1, the default, leaves ownership alone; the Python server runs as the test user
    // and needs none. The root folder itself is never chowned, only httpdocs, mvdDaten and what
    // Lege lays below them.
    TServerOrdner(const QString& sRoot, int iUid = -1, int iGid = -1)
        : m_sRoot(sRoot), m_iUid(iUid), m_iGid(iGid)
    {
        QDir().mkpath(MvdDaten());
        Besitzer(m_sRoot + QStringLiteral("/httpdocs"));
        Besitzer(MvdDaten());
    }

    QString Root() const { return m_sRoot; }
    QString MvdDaten() const { return m_sRoot + QStringLiteral("/httpdocs/mvdDaten"); }

    // Creates the subfolder and writes each file with "voriger Export: " plus its name. After an
    // export a file's content therefore shows whether it is left over from before or newly
    // written.
    void Lege(const QString& sOrdner, const QStringList& arDateien) const
    {
        QDir(MvdDaten()).mkpath(sOrdner);
        Besitzer(MvdDaten() + '/' + sOrdner);
        for (const QString& name : arDateien) {
            QFile datei(MvdDaten() + '/' + sOrdner + '/' + name);
            // QVERIFY inside a void helper returns only from Lege; the failure is still recorded,
            // but the calling test runs on.
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.write("voriger Export: " + name.toUtf8());
            datei.close();
            Besitzer(datei.fileName());
        }
    }
    // Every folder and file below mvdDaten, files with their content.
    QMap<QString, QByteArray> Stand() const
    {
        QMap<QString, QByteArray> stand;
        QDirIterator it(MvdDaten(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            QFile datei(pfad);
            const QString name = QDir(MvdDaten()).relativeFilePath(pfad);
            // Folders are recorded as "<Ordner>" and unreadable files as "?". The keys are
            // relative paths such as "heim1/mvdErfasser.json", and QMap keeps them sorted, so two
            // snapshots compare equal only when the same folders and files exist with the same
            // bytes, whatever order the iterator visits them in.
            stand[name] = it.fileInfo().isDir() ? QByteArray("<Ordner>")
                                                : (datei.open(QIODevice::ReadOnly) ? datei.readAll() : "?");
        }
        return stand;
    }
    // Sorted by name so it can be compared with the sorted constant lists. An empty sOrdner lists
    // mvdDaten itself, and a folder that does not exist yields an empty list.
    QStringList Namen(const QString& sOrdner) const
    {
        return QDir(MvdDaten() + '/' + sOrdner)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A file that is missing or unreadable gives an empty array, so it fails any comparison with
    // the content that was expected.
    QByteArray Datei(const QString& sPfad) const
    {
        QFile datei(MvdDaten() + '/' + sPfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

private:
    // Hands the path to the account the server writes with, so that a daemon running as that
    // account can overwrite, rename or delete what the test laid out. chown needs root, which
    // TEchterServer::Fehlt requires before any daemon starts.
    void Besitzer(const QString& sPfad) const
    {
#ifdef Q_OS_UNIX
        if (m_iUid >= 0)
            QVERIFY2(::chown(QFile::encodeName(sPfad).constData(), uid_t(m_iUid), gid_t(m_iGid)) == 0,
                     qPrintable(sPfad));
#else
        Q_UNUSED(sPfad);
#endif
    }

    QString m_sRoot;
    int m_iUid;
    int m_iGid;
};

// The Python server, for what a real server does not do on request: it
// closes the connection when the client starts to store a given file.
class TFtpServer
{
public:
    // sAbbruchBei names the file at whose storing the server drops the connection. An empty name
    // is still passed after "--drop".
    struct TArt
    {
        QString sAbbruchBei;
    };

    // m_obOrdner is built from m_obRoot.path() in the initialiser list; this works because
    // m_obRoot is declared before m_obOrdner and members are constructed in declaration order.
    TFtpServer(const TZertifikate& obZert, const TArt& stArt) : m_obOrdner(m_obRoot.path())
    {
        // User and password match the defaults that Konfiguriere writes, so the export logs in
        // without any extra settings.
        const QStringList args = {QStringLiteral(MORVENDO_FTPSERVER),
                                  "--root",
                                  m_obRoot.path(),
                                  "--user",
                                  "morvendo",
                                  "--password",
                                  "geheim",
                                  "--cert",
                                  obZert.Cert(),
                                  "--key",
                                  obZert.Key(),
                                  "--drop",
                                  stArt.sAbbruchBei};
        // stderr is discarded, so the only thing read from the process is the port line it prints
        // on stdout.
        m_obProzess.setStandardErrorFile(QProcess::nullDevice());
        m_obProzess.start(QStringLiteral(MORVENDO_PYTHON3), args);
        // Waits until stdout holds a whole line. If ten seconds pass with no data, the loop ends
        // anyway and readLine gives an empty line, toInt gives 0, and Laeuft reports false.
        while (m_obProzess.waitForReadyRead(10000) && !m_obProzess.canReadLine()) {
        }
        m_iPort = m_obProzess.readLine().trimmed().toInt();
    }
    // kill rather than terminate: the test server holds no state worth an orderly shutdown, and
    // waitForFinished reaps the process before the temporary folder goes.
    ~TFtpServer()
    {
        m_obProzess.kill();
        m_obProzess.waitForFinished();
    }

    // The port stays 0 when the server printed nothing usable, for example when pyftpdlib is
    // missing.
    bool Laeuft() const { return m_iPort > 0; }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_iPort); }
    const TServerOrdner& Ordner() const { return m_obOrdner; }

private:
    QTemporaryDir m_obRoot;
    TServerOrdner m_obOrdner;
    QProcess m_obProzess;
    int m_iPort = 0;
};

// The FTP servers hosts run, from the distribution, each started here on
// 127.0.0.1 with a configuration of its own in a temporary folder: explicit
// FTPS with exactly the given TLS version, or plain FTP. They keep their
// defaults where it matters: vsftpd and ProFTPD refuse a data connection
// whose TLS session does not resume the control connection's.
enum class EFtpd
{
    Vsftpd,
    ProFtpd,
    PureFtpd
};

class TEchterServer
{
public:
    // Aggregate fields in this order, so the ECHTER_SERVER macro can brace-initialise them and
    // leave trailing ones at their defaults: ProFTPD with TLS 1.3 and the password Konfiguriere
    // writes.
    struct TArt
    {
        EFtpd eServer = EFtpd::ProFtpd;
        QString sTls = QStringLiteral("TLSv1.3"); // empty: plain FTP only
        QString sPasswort = QStringLiteral("geheim");
    };

    // The name serves as the program's file name for findExecutable and as the label of the
    // echteServer rows; the empty fallback is not reached for the three enumerators.
    static QString Name(EFtpd eServer)
    {
        switch (eServer) {
        case EFtpd::Vsftpd:
            return QStringLiteral("vsftpd");
        case EFtpd::ProFtpd:
            return QStringLiteral("proftpd");
        case EFtpd::PureFtpd:
            return QStringLiteral("pure-ftpd");
        }
        return QString();
    }
    // The server's program: the system's, or where scripts/install-deps.sh
    // unpacks the servers that cannot be installed beside vsftpd.
    static QString Programm(EFtpd eServer)
    {
        // Only the two listed folders are searched, /usr/sbin first; the result is empty when
        // neither holds the program, and Fehlt and Starte then report it.
        return QStandardPaths::findExecutable(
            Name(eServer), {QStringLiteral("/usr/sbin"), QStringLiteral(MORVENDO_FTPD_DIR "/usr/sbin")});
    }
    // Why the server cannot run here, or empty.
    static QString Fehlt(EFtpd eServer)
    {
        // Checked before construction by ECHTER_SERVER and fehlschlagLaesstDenVorigenExport, so a
        // host without the daemon or without root skips the test instead of failing it.
        if (Programm(eServer).isEmpty())
            return Name(eServer) + QStringLiteral(" fehlt (scripts/install-deps.sh installiert es)");
#ifdef Q_OS_UNIX
        // the servers change into the served folder as into the root
        // (chroot) and serve it under another account
        if (::geteuid() != 0)
            return Name(eServer) + QStringLiteral(" braucht root, um den Ordner als Wurzel zu bedienen");
        return QString();
#else
        return Name(eServer) + QStringLiteral(" läuft nur unter Linux");
#endif
    }

    // The working folder is opened to mode 0755 so that the unprivileged account the daemon
    // switches to can pass through it to the served folder below. Starte's result is kept rather
    // than thrown, and the caller checks it through Fehler.
    TEchterServer(const TZertifikate& obZert, const TArt& stArt) : m_stArt(stArt)
    {
        m_obDir.setAutoRemove(true);
        QFile::setPermissions(m_obDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther);
        m_sFehler = Starte(obZert);
    }
    // terminate first so the daemon can shut down and release its port; kill only after ten
    // seconds without an exit.
    ~TEchterServer()
    {
        m_obProzess.terminate();
        if (!m_obProzess.waitForFinished(10000)) {
            m_obProzess.kill();
            m_obProzess.waitForFinished();
        }
    }

    // Empty when the server answers, else what went wrong.
    QString Fehler() const
    {
        return m_sFehler;
    }
    QString Host() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(m_iPort);
    }
    // vsftpd serves a folder of its own to anonymous logins only.
    QString User() const
    {
        return m_stArt.eServer == EFtpd::Vsftpd ? QStringLiteral("anonymous") : QStringLiteral("morvendo");
    }
    // Dereferences a pointer that Starte sets only after it has found the program and the system
    // account, so callers must first see an empty Fehler(); ECHTER_SERVER checks this.
    const TServerOrdner& Ordner() const
    {
        return *m_obOrdner;
    }

private:
    QString Pfad(const QString& sName) const
    {
        return m_obDir.filePath(sName);
    }

    // Each written file is left readable and writable by its owner only. Returns false when
    // opening fails, the write comes up short or the permissions cannot be set, so no caller goes
    // on with a partial configuration.
    bool Schreibe(const QString& sName, const QByteArray& arText) const
    {
        QFile datei(Pfad(sName));
        return datei.open(QIODevice::WriteOnly) && datei.write(arText) == arText.size() &&
               datei.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // With merged channels, as used for the daemon, nearly everything arrives on stdout; both are
    // read so that neither kind of output is lost.
    static QString Ausgabe(QProcess& obProzess)
    {
        return QString::fromLocal8Bit(obProzess.readAllStandardOutput() + obProzess.readAllStandardError());
    }

    // Returns an empty string once the daemon accepts connections, and otherwise the reason it
    // does not. Steps in order: find the program, look up the writing account and create the
    // served folder owned by it, pick a port, pin the TLS version in an OpenSSL config, write the
    // daemon's own configuration and accounts, start it, then poll the port.
    QString Starte(const TZertifikate& obZert)
    {
        const QString programm = Programm(m_stArt.eServer);
        if (programm.isEmpty())
            return Fehlt(m_stArt.eServer);
#ifdef Q_OS_UNIX
        // the account the server writes with
        const passwd* konto = ::getpwnam(m_stArt.eServer == EFtpd::Vsftpd ? "ftp" : "nobody");
        if (!konto)
            return QStringLiteral("Systembenutzer ftp/nobody fehlt");
        const QString uid = QString::number(konto->pw_uid), gid = QString::number(konto->pw_gid);
        const group* gruppeEintrag = ::getgrgid(konto->pw_gid);
        // Without a group entry for the account's gid, the name "nogroup" is written into
        // ProFTPD's group file and its Group line.
        const QByteArray gruppe = gruppeEintrag ? QByteArray(gruppeEintrag->gr_name) : QByteArray("nogroup");
        QDir().mkpath(Pfad(QStringLiteral("root")));
        // The uid and gid go to TServerOrdner, so everything the tests lay out belongs to the
        // account the daemon writes with.
        m_obOrdner = std::make_unique<TServerOrdner>(Pfad(QStringLiteral("root")), int(konto->pw_uid),
                                                     int(konto->pw_gid));
#else
        return Fehlt(m_stArt.eServer);
#endif
        // a free port: the server binds it a moment later
        {
            // The listener closes at the end of this block and frees the port, so the daemon can
            // bind it; another process could take it in between.
            QTcpServer frei;
            if (!frei.listen(QHostAddress::LocalHost))
                return QStringLiteral("kein freier Port");
            m_iPort = frei.serverPort();
        }
        const QString port = QString::number(m_iPort);
        const bool tls = !m_stArt.sTls.isEmpty();

        // exactly this TLS version, through OpenSSL's configuration
        const QByteArray tlsVersion = m_stArt.sTls.toLatin1();
        // MinProtocol and MaxProtocol are set to the same value, so for "TLSv1.2" OpenSSL offers
        // only TLS 1.2, which echteServer then finds in the log. For plain FTP the range 1.2 to
        // 1.3 is written but never used.
        if (!Schreibe("openssl.cnf",
                      "openssl_conf = morvendo_test\n[morvendo_test]\nssl_conf = morvendo_ssl\n"
                      "[morvendo_ssl]\nsystem_default = morvendo_tls\n[morvendo_tls]\n"
                      "MinProtocol = " +
                          (tls ? tlsVersion : "TLSv1.2") +
                          "\nMaxProtocol = " + (tls ? tlsVersion : "TLSv1.3") + "\n"))
            return QStringLiteral("openssl.cnf nicht geschrieben");
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // OPENSSL_CONF makes the OpenSSL library inside the daemon load this file instead of the
        // system default, so only this process is affected.
        umgebung.insert(QStringLiteral("OPENSSL_CONF"), Pfad(QStringLiteral("openssl.cnf")));

        QStringList args;
        switch (m_stArt.eServer) {
        // Anonymous only, rooted at the served folder, with uploads, mkdir and rename or delete
        // allowed, so the export can replace folders. secure_chroot_dir is an empty folder created
        // for the purpose.
        case EFtpd::Vsftpd: {
            QDir().mkpath(Pfad(QStringLiteral("leer")));
            QByteArray conf = "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n"
                              "listen_port=" +
                              port.toLatin1() +
                              "\n"
                              "anonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n"
                              "ftp_username=ftp\nnopriv_user=nobody\n"
                              "secure_chroot_dir=" +
                              QFile::encodeName(Pfad(QStringLiteral("leer"))) +
                              "\nanon_root=" + QFile::encodeName(m_obOrdner->Root()) +
                              "\n"
                              "write_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                              "anon_other_write_enable=YES\nanon_world_readable_only=NO\n";
            if (tls)
                // vsftpd's own cipher list (3DES) is refused by OpenSSL 3
                conf += "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
                        "force_anon_data_ssl=YES\nssl_ciphers=HIGH\nrsa_cert_file=" +
                        QFile::encodeName(obZert.Cert()) +
                        "\nrsa_private_key_file=" + QFile::encodeName(obZert.Key()) + "\n";
            if (!Schreibe("vsftpd.conf", conf))
                return QStringLiteral("vsftpd.conf nicht geschrieben");
            // vsftpd takes its configuration file as its only argument; background=NO in it keeps
            // the process attached to QProcess.
            args = {Pfad(QStringLiteral("vsftpd.conf"))};
            break;
        }
        // The account file has the fields name:hash:uid:gid::home:shell. Its home is the served
        // folder, and DefaultRoot ~ confines the login there. AuthOrder limits authentication to
        // these files, so the system's own accounts play no part.
        case EFtpd::ProFtpd: {
            const QString hash = Passwort();
            if (hash.isEmpty())
                return QStringLiteral("openssl passwd gescheitert");
            if (!Schreibe("passwd", ("morvendo:" + hash + ':' + uid + ':' + gid + "::" + m_obOrdner->Root() +
                                     ":/bin/false\n")
                                        .toUtf8()) ||
                !Schreibe("group", gruppe + ":x:" + gid.toLatin1() + ":\n"))
                return QStringLiteral("Konten nicht geschrieben");
            // The TLS module is looked up beside the program, in ../lib/proftpd, which also covers
            // a server unpacked into MORVENDO_FTPD_DIR.
            const QString module = QFileInfo(programm).absolutePath() + QStringLiteral("/../lib/proftpd");
            QByteArray conf = "ServerType standalone\nDefaultServer on\nUseIPv6 off\nSocketBindTight on\n"
                              "DefaultAddress 127.0.0.1\nPort " +
                              port.toLatin1() + "\nUser nobody\nGroup " + gruppe + "\nPidFile " +
                              QFile::encodeName(Pfad("proftpd.pid")) + "\nScoreboardFile " +
                              QFile::encodeName(Pfad("proftpd.scoreboard")) + "\nSystemLog " +
                              QFile::encodeName(Pfad("proftpd.log")) +
                              "\nWtmpLog off\nUseReverseDNS off\nRequireValidShell off\n"
                              "DelayTable none\n<IfModule mod_delay.c>\nDelayEngine off\n</IfModule>\n"
                              "AuthPAM off\nAuthOrder mod_auth_file.c\nAuthUserFile " +
                              QFile::encodeName(Pfad("passwd")) + "\nAuthGroupFile " +
                              QFile::encodeName(Pfad("group")) + "\nDefaultRoot ~\nAllowOverwrite on\n";
            // mod_tls is loaded only with TLS. TLSRequired on makes a plain login fail, and
            // TLSProtocol pins the same version as openssl.cnf.
            if (tls)
                conf += "ModulePath " + QFile::encodeName(module) +
                        "\nLoadModule mod_tls.c\nTLSEngine on\nTLSRequired on\n"
                        "TLSECCertificateFile " +
                        QFile::encodeName(obZert.Cert()) + "\nTLSECCertificateKeyFile " +
                        QFile::encodeName(obZert.Key()) + "\nTLSProtocol " + tlsVersion + "\nTLSLog " +
                        QFile::encodeName(Pfad("tls.log")) + "\n";
            if (!Schreibe("proftpd.conf", conf))
                return QStringLiteral("proftpd.conf nicht geschrieben");
            // -n keeps ProFTPD in the foreground, so QProcess holds the daemon itself and can stop
            // it in the destructor.
            args = {"-n", "-c", Pfad(QStringLiteral("proftpd.conf"))};
            break;
        }
        case EFtpd::PureFtpd: {
            const QString hash = Passwort();
            if (hash.isEmpty())
                return QStringLiteral("openssl passwd gescheitert");
            // a virtual account, confined to its folder ("/./")
            if (!Schreibe("passwd", ("morvendo:" + hash + ':' + uid + ':' + gid + "::" + m_obOrdner->Root() +
                                     "/./::::::::::::\n")
                                        .toUtf8()))
                return QStringLiteral("Konten nicht geschrieben");
            QProcess purePw;
            purePw.setProcessChannelMode(QProcess::MergedChannels);
            // pure-pw turns the text account file into the puredb database that the -l option
            // below points at; without it the login fails.
            purePw.start(QFileInfo(programm).absolutePath() + QStringLiteral("/../bin/pure-pw"),
                         {"mkdb", Pfad("passwd.pdb"), "-f", Pfad("passwd")});
            if (!purePw.waitForFinished(30000) || purePw.exitCode() != 0)
                return QStringLiteral("pure-pw mkdb: ") + Ausgabe(purePw);
            // Pure-FTPd reads the certificate and its key from a single PEM file, so the two are
            // concatenated into pure-ftpd.pem.
            QFile zert(obZert.Cert()), schluessel(obZert.Key());
            if (!zert.open(QIODevice::ReadOnly) || !schluessel.open(QIODevice::ReadOnly) ||
                !Schreibe("pure-ftpd.pem", zert.readAll() + schluessel.readAll()))
                return QStringLiteral("Zertifikat nicht geschrieben");
            args = {"-S", "127.0.0.1," + port, "-l", "puredb:" + Pfad("passwd.pdb"),
                    // no anonymous, everyone confined, no name look-ups,
                    // the account's low user id accepted
                    "-E", "-A", "-H", "-u", "1",
                    // 3: TLS for the commands and the data, 0: none
                    "-Y", tls ? "3" : "0", "-2", Pfad("pure-ftpd.pem")};
            break;
        }
        }

        m_obProzess.setProcessEnvironment(umgebung);
        m_obProzess.setProcessChannelMode(QProcess::MergedChannels);
        m_obProzess.start(programm, args);
        if (!m_obProzess.waitForStarted(10000))
            return programm + QStringLiteral(" startet nicht");
        // ready once it takes connections
        QDeadlineTimer frist(20000);
        while (!frist.hasExpired()) {
            if (m_obProzess.state() != QProcess::Running || m_obProzess.waitForFinished(0))
                return programm + QStringLiteral(" beendet sich: ") + Ausgabe(m_obProzess);
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(m_iPort));
            if (probe.waitForConnected(500))
                return QString();
            m_obProzess.waitForReadyRead(50);
        }
        return programm + QStringLiteral(" antwortet nicht: ") + Ausgabe(m_obProzess);
    }

    // The account's password as crypt(3) stores it.
    QString Passwort() const
    {
        // "openssl passwd -6" prints a SHA-512 crypt string that both account files accept. An
        // empty result tells the caller that hashing failed.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {"passwd", "-6", m_stArt.sPasswort});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return QString();
        return QString::fromLatin1(openssl.readAllStandardOutput().trimmed());
    }

    TArt m_stArt;
    QTemporaryDir m_obDir;
    // Null until Starte has found the program and the system account; Ordner() must not be called
    // before Fehler() is empty.
    std::unique_ptr<TServerOrdner> m_obOrdner;
    QProcess m_obProzess;
    // Stays 0 when Starte returns before it reaches a free port.
    int m_iPort = 0;
    QString m_sFehler;
};

// Starts a real server for the test, or skips the test when the server is
// not there; a server that is there but does not start fails the test.
#define ECHTER_SERVER(name, zert, ...)                                                                       \
    const TEchterServer::TArt name##Art{__VA_ARGS__};                                                        \
    if (const QString fehlt = TEchterServer::Fehlt(name##Art.eServer); !fehlt.isEmpty())                     \
        QSKIP(qPrintable(fehlt));                                                                            \
    TEchterServer name(zert, name##Art);                                                                     \
    QVERIFY2(name.Fehler().isEmpty(), qPrintable(name.Fehler()))

// The export settings of the tests' account; sZusatz holds "Key=Value"
// lines that replace or add to them.
void Konfiguriere(const TTestHome& obHome, const QString& sHost, const QString& sZusatz = QString())
{
    // Each extra line is split at its first '=': "KundenKey=../heim2" sets KundenKey to
    // "../heim2", and "KundenKey=" sets it to empty. A key given here replaces the default, and a
    // new key is added. QMap writes the keys sorted.
    QMap<QString, QString> werte = {
        {"FtpUser", "morvendo"}, {"FtpPasswort", "geheim"}, {"KundenKey", "heim1"}, {"FtpHost", sHost}};
    for (const QString& zeile : sZusatz.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        werte[zeile.section(QLatin1Char('='), 0, 0)] = zeile.section(QLatin1Char('='), 1);
    QByteArray ini = "[Installation]\n";
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        ini += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8();
    obHome.WriteFile(QStringLiteral("config/morvendo.ini"), ini);
    // Reload makes TKwInstallation read the ini file just written; without it the export would
    // still see the previous test's settings.
    TKwInstallation::Reload();
}

QString Hash(const QString& sPasswort)
{
    // Lower-case hex SHA-256 of the password followed by kSalt, in the form the expected
    // mvdErfasser.json and GetPasswortHomepage hold.
    return QString::fromLatin1(
        QCryptographicHash::hash((sPasswort + kSalt).toUtf8(), QCryptographicHash::Sha256).toHex());
}

QByteArray DateiHash(const QString& sPfad)
{
    QFile datei(sPfad);
    // An unreadable file gives an empty array; the database is hashed before and after the export
    // to prove that it did not change.
    return datei.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(datei.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// A home with three online authors (the second has left, the third still
// holds his password as typed) in two online groups, and around them what
// must stay off the homepage: a group without online, a deleted online
// group, a child who has left, deleted types, titles and ratings.
struct THeim
{
    // The people the tests refer to afterwards; the ones not kept here exist only to be left out
    // of the export.
    TKwBoPerson *anna, *bernd, *carla, *juerg, *lea, *tom;
    // Database ids of the fixture's journal type, journal title and rating, which the expected
    // JSON contains.
    qint32 iTyp = 0, iTitel = 0, iEinstufung = 0;

    THeim()
    {
        TKwDataAccessor& acc = TTestHome::Accessor();
        acc.GetEinstellungen().SetFirmaEMail(QStringLiteral("info@heim.ch"));
        // only what is made here counts
        for (TKwBoNotizTitel* t : acc.GetNotizTitelListe())
            t->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        for (TKwBoEinstufung* e : acc.GetEinstufungListe())
            e->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        // A journal type has owner 0, and its titles point at the type's id. "weg" and "gelöscht"
        // are deleted, and "Gespräch" has a different type, so only "Freizeit/Ausflug" and "Zoo
        // \"Tierpark\"" reach the export files.
        iTyp = Titel(QStringLiteral("Freizeit/Ausflug"), 0, kwnaJournal)->GetID();
        iTitel = Titel(QStringLiteral("Zoo \"Tierpark\""), iTyp, kwnaJournal)->GetID();
        Titel(QStringLiteral("weg"), iTyp, kwnaJournal)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        Titel(QStringLiteral("Gespräch"), 0, kwnaQuali);
        Titel(QStringLiteral("gelöscht"), 0, kwnaJournal)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        iEinstufung = Einstufung(QStringLiteral("Sehr gut"))->GetID();
        Einstufung(QStringLiteral("alt"))->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);

        // A trailing true marks the person as having left; the expected files leave bernd out and,
        // among the children, max.
        anna = TTestHome::AddPerson("Anna", "Müller", {kwfMitarbeiter}, "anna1");
        bernd = TTestHome::AddPerson("Bernd", "Weiß", {kwfMitarbeiter}, "bernd1", true);
        // as an older database still holds it (saving would store the digest)
        carla = TTestHome::AddPerson("Carla", "Roth", {kwfMitarbeiter});
        carla->SetPasswort(QStringLiteral("alt123"));
        TKwBoPerson* dora = TTestHome::AddPerson("Dora", "Frei", {kwfMitarbeiter}, "dora1");
        juerg = TTestHome::AddPerson("Jürg", "Strauß", {kwfKlient});
        juerg->SetEMailOnline(QStringLiteral("bezug@heim.ch"));
        acc.Save(juerg);
        lea = TTestHome::AddPerson("Lea", "Keller", {kwfKlient});
        tom = TTestHome::AddPerson("Tom", "Graf", {kwfKlient});
        TKwBoPerson* max = TTestHome::AddPerson("Max", "Alt", {kwfKlient}, QString(), true);
        TKwBoPerson* ida = TTestHome::AddPerson("Ida", "Meier", {kwfKlient});

        // Two online groups (anna with bernd, and anna with carla), one group without online and
        // one deleted online group. The expected files show the children of the first online group
        // in mvdKinder_1 and those of the second in mvdKinder_2.
        Gruppe(true, {anna, bernd}, {juerg, lea});
        Gruppe(true, {anna, carla}, {lea, tom, max});
        Gruppe(false, {dora}, {ida});
        Gruppe(true, {dora}, {ida})->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        // Anna has logged in since her password is kept in the slow form
        Anmelden(*anna, QStringLiteral("anna1"));
    }

    // A login as the login dialog makes it: it keeps the digest the
    // homepage checks for whoever records there.
    static void Anmelden(TKwBoPerson& obPerson, const QString& sPasswort)
    {
        // Builds the login the way the dialog does: the database manager's login and hasher, a
        // callback that saves the person, the installation's salt, and a check whether the person
        // records in an online group. The check decides whether the homepage digest is kept.
        TKwDBManager& manager = TKwDBManager::GetInstance();
        TKwDataAccessor& acc = TTestHome::Accessor();
        TKwAnmeldung anmeldung(
            manager.GetAnmeldung(), manager.GetPasswortHasher(), [&acc](TKwBoPerson* p) { acc.Save(p); },
            TKwInstallation::GetInstance().GetPasswortSalt(),
            [&acc](const TKwBoPerson& p) {
                return TKwHomepagePasswort::IstErfasser(acc.GetGruppeListe(), p.GetID());
            });
        // QCOMPARE in a static void helper returns only from here; the test goes on but is marked
        // failed.
        QCOMPARE(anmeldung.Anmelden(obPerson, sPasswort).eArt, TKwAnmeldung::TArt::Angemeldet);
    }

    static TKwBoNotizTitel* Titel(const QString& sTitel, qint32 iOwner, qint32 iTyp)
    {
        // Saved at once, so GetID returns the id the export writes. The returned pointer lets the
        // caller mark the title deleted after saving.
        auto* titel = new TKwBoNotizTitel;
        titel->SetTitel(sTitel);
        titel->SetTitelOwnerID(iOwner);
        titel->SetTyp(iTyp);
        TTestHome::Accessor().Save(titel);
        return titel;
    }
    static TKwBoEinstufung* Einstufung(const QString& sName)
    {
        auto* einstufung = new TKwBoEinstufung;
        einstufung->SetName(sName);
        TTestHome::Accessor().Save(einstufung);
        return einstufung;
    }
    // Every group is named "Gruppe"; staff and children are added by id with their role before the
    // group is saved.
    static TKwBoGruppe* Gruppe(bool fOnline, const QList<TKwBoPerson*>& arMitarbeiter,
                               const QList<TKwBoPerson*>& arKinder)
    {
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Gruppe"));
        gruppe->SetMitOnline(fOnline);
        for (const TKwBoPerson* p : arMitarbeiter)
            gruppe->CreateAndAddGruppePerson(p->GetID(), kwgptMitarbeiter);
        for (const TKwBoPerson* p : arKinder)
            gruppe->CreateAndAddGruppePerson(p->GetID(), kwgptKind);
        TTestHome::Accessor().Save(gruppe);
        return gruppe;
    }
};

// Includes mvdKinder_7.json, which the new export never writes, so a folder that was merged
// instead of replaced would still list it and fail the comparison with kNeuerExport.
const QStringList kVorigerExport = {"mvdBeziehungTyp.json",    "mvdEinstufungTyp.json", "mvdErfasser.json",
                                    "mvdJournalTitelTyp.json", "mvdJournalTyp.json",    "mvdKinder_0.json",
                                    "mvdKinder_7.json"};
// Sorted by name, the order TServerOrdner::Namen returns, and one children file more than online
// groups: mvdKinder_0 for authors in several groups.
const QStringList kNeuerExport = {"mvdBeziehungTyp.json",    "mvdEinstufungTyp.json", "mvdErfasser.json",
                                  "mvdJournalTitelTyp.json", "mvdJournalTyp.json",    "mvdKinder_0.json",
                                  "mvdKinder_1.json",        "mvdKinder_2.json"};

} // namespace

// Each test slot makes its own TTestHome, TTestPrompt and fixture, so no data carries over between
// slots; only the certificates in m_obZert are shared.
class TstExport : public QObject
{
    Q_OBJECT

    TZertifikate m_obZert;

private Q_SLOTS:
    void initTestCase()
    {
        // Made once for all tests; a failure here fails the whole run, because no server could
        // present a certificate.
        QVERIFY2(m_obZert.Make(), "openssl cannot make the test certificates");
        QProcess python;
        // Importing both modules proves that the Python test server can start; TFtpServer itself
        // only reports a port of 0.
        python.start(QStringLiteral(MORVENDO_PYTHON3), {"-c", "import pyftpdlib, OpenSSL"});
        QVERIFY2(python.waitForFinished(30000) && python.exitCode() == 0,
                 "the test server needs python3-pyftpdlib and python3-openssl (scripts/install-deps.sh)");
    }

    // What the homepage reads, byte for byte; the previous export is
    // replaced as a whole and the neighbouring home's folder stays as it was.
    void schreibtDieDateienWieDieHomepageSieLiest()
    {
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        // ProFTPD with TLS 1.3 by default. CaDatei below makes the export trust the throw-away
        // certificate.
        ECHTER_SERVER(server, m_obZert, EFtpd::ProFtpd);
        const TServerOrdner& ordner = server.Ordner();
        // heim1 gets an old export to be replaced, and heim12 a name that merely begins with the
        // key, which must stay untouched.
        ordner.Lege("heim1", kVorigerExport);
        ordner.Lege("heim12", {"mvdErfasser.json"});
        Konfiguriere(home, server.Host(), "CaDatei=" + m_obZert.Cert() + "\n");
        // Debug level, so the check that the FTP password never appears covers the most verbose
        // log.
        TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::debug);
        const QByteArray datenbank = DateiHash(TKwHelper::GetDBFileName());

        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        // Checks that no question was asked from the worker side while the transfer ran.
        QVERIFY(!prompt.AskedFromWorker());
        QCOMPARE(ordner.Namen(QString()), QStringList({"heim1", "heim12"}));
        QCOMPARE(ordner.Namen("heim1"), kNeuerExport);
        QCOMPARE(ordner.Datei("heim12/mvdErfasser.json"), QByteArray("voriger Export: mvdErfasser.json"));

        const QByteArray a = QByteArray::number(heim.anna->GetID()),
                         c = QByteArray::number(heim.carla->GetID());
        // Name before first name, with the umlaut written out and ß kept as byte 0xDF, as textForm
        // shows. Lea and Tom carry the firm's e-mail because they have no online e-mail of their
        // own.
        const QByteArray juerg = "{\"ID\":" + QByteArray::number(heim.juerg->GetID()) +
                                 ",\"Value\":\"Strau\xDF Juerg\",\"BearbeiterEmail\":\"bezug@heim.ch\"}";
        const QByteArray lea = "{\"ID\":" + QByteArray::number(heim.lea->GetID()) +
                               ",\"Value\":\"Keller Lea\",\"BearbeiterEmail\":\"info@heim.ch\"}";
        const QByteArray tom = "{\"ID\":" + QByteArray::number(heim.tom->GetID()) +
                               ",\"Value\":\"Graf Tom\",\"BearbeiterEmail\":\"info@heim.ch\"}";
        const QByteArray typ = QByteArray::number(heim.iTyp);
        // Every file is one line ending in "\r\n", with slashes escaped as "\/". mvdBeziehungTyp
        // holds five fixed entries that do not depend on the fixture.
        const QMap<QString, QByteArray> erwartet = {
            {"mvdBeziehungTyp.json",
             "[{\"ID\":1,\"Value\":\"Klient\\/Klient\"},{\"ID\":2,\"Value\":\"Mitarbeiter\\/Klient\"},"
             "{\"ID\":3,\"Value\":\"Klient\\/Mitarbeiter\"},{\"ID\":4,\"Value\":\"Klient\"},"
             "{\"ID\":5,\"Value\":\"Klient\\/gegen Dritte\"}]"
             "\r\n"},
            {"mvdJournalTyp.json", "[{\"ID\":" + typ + ",\"Value\":\"Freizeit\\/Ausflug\"}]\r\n"},
            {"mvdJournalTitelTyp.json", "[{\"ID\":" + QByteArray::number(heim.iTitel) +
                                            ",\"Value\":\"Zoo \\\"Tierpark\\\"\",\"FK_JournalID\":" + typ +
                                            "}]\r\n"},
            {"mvdEinstufungTyp.json",
             "[{\"ID\":" + QByteArray::number(heim.iEinstufung) + ",\"Value\":\"Sehr gut\"}]\r\n"},
            // Bernd has left: no object, but his number 1 stays taken
            {"mvdErfasser.json", "[{\"ID\":" + a +
                                     ",\"Vorname\":\"Anna\",\"Name\":\"Mueller\",\"Passwort\":\"" +
                                     Hash("anna1").toLatin1() + "\",\"Gruppe\":0},{\"ID\":" + c +
                                     ",\"Vorname\":\"Carla\",\"Name\":\"Roth\",\"Passwort\":\"" +
                                     Hash("alt123").toLatin1() + "\",\"Gruppe\":2}]\r\n"},
            // Anna is in both online groups: Lea once; Max has left
            {"mvdKinder_0.json", "[" + juerg + "," + lea + "," + tom + "]\r\n"},
            {"mvdKinder_1.json", "[" + juerg + "," + lea + "]\r\n"},
            {"mvdKinder_2.json", "[" + lea + "," + tom + "]\r\n"},
        };
        // Each file must match byte for byte and must also parse as JSON.
        for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it) {
            const QByteArray inhalt = ordner.Datei("heim1/" + it.key());
            QCOMPARE(inhalt, it.value());
            QJsonParseError fehler;
            // The files are not UTF-8, so each byte is read as Latin-1 and re-encoded as UTF-8
            // before QJsonDocument parses it.
            QJsonDocument::fromJson(QString::fromLatin1(inhalt).toUtf8(), &fehler);
            QCOMPARE(fehler.error, QJsonParseError::NoError);
        }

        // only read: the database is as it was; the account's password
        // appears nowhere in the log
        QCOMPARE(DateiHash(TKwHelper::GetDBFileName()), datenbank);
        // The export writes the digest of carla's typed password but leaves the stored password as
        // it was.
        QCOMPARE(heim.carla->GetPasswort(), QStringLiteral("alt123"));
        QVERIFY(home.LogText().contains(QStringLiteral("Export abgeschlossen")));
        QVERIFY(!home.LogText().contains(QStringLiteral("geheim")));
        // TLS was used, so the notice about a plain transfer must not appear.
        QVERIFY(!home.LogText().contains(QStringLiteral("unverschlüsselt")));
    }

    // The servers hosts run, with TLS 1.2 and with TLS 1.3. The export
    // opens ten data connections (listings and uploads); vsftpd and ProFTPD
    // accept each only when it resumes the control connection's session.
    void echteServer_data()
    {
        // The server is stored as an int, because QFETCH needs a type known to the meta-type
        // system; echteServer casts it back. This gives six rows: three daemons times two TLS
        // versions.
        QTest::addColumn<int>("server");
        QTest::addColumn<QString>("tls");
        for (const EFtpd server : {EFtpd::Vsftpd, EFtpd::ProFtpd, EFtpd::PureFtpd}) {
            for (const char* tls : {"TLSv1.2", "TLSv1.3"})
                QTest::addRow("%s %s", qPrintable(TEchterServer::Name(server)), tls)
                    << int(server) << QString::fromLatin1(tls);
        }
    }
    void echteServer()
    {
        QFETCH(int, server);
        QFETCH(QString, tls);
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        ECHTER_SERVER(ftpd, m_obZert, EFtpd(server), tls);
        ftpd.Ordner().Lege("heim1", kVorigerExport);
        ftpd.Ordner().Lege("heim12", {"mvdErfasser.json"});
        // vsftpd logs in as anonymous, and with no_anon_password it accepts the password
        // Konfiguriere writes anyway.
        Konfiguriere(home, ftpd.Host(), "CaDatei=" + m_obZert.Cert() + "\nFtpUser=" + ftpd.User() + "\n");
        // At info level the line naming the encryption must still reach the log.
        TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::info);

        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        QCOMPARE(ftpd.Ordner().Namen(QString()), QStringList({"heim1", "heim12"}));
        QCOMPARE(ftpd.Ordner().Namen("heim1"), kNeuerExport);
        // Only the first object is checked: the prefix is 34 bytes long, up to the closing brace
        // of the entry with ID 1.
        QCOMPARE(ftpd.Ordner().Datei("heim1/mvdBeziehungTyp.json").left(34),
                 QByteArray("[{\"ID\":1,\"Value\":\"Klient\\/Klient\"}"));
        // the log says how the transfer was encrypted
        QVERIFY2(home.LogText().contains(QStringLiteral("Verschlüsselung: ") + tls),
                 qPrintable(home.LogText()));
    }

    // Strings in the homepage's form; then the umlauts written out and
    // Windows-1252 with "?" for what it lacks.
    void textForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The three JSON syntax characters are escaped with a backslash, the forward slash
        // included.
        QTest::newRow("Zeichen der JSON-Syntax") << "a\"b\\c/d" << QByteArray("\"a\\\"b\\\\c\\/d\"");
        // The five control characters with short escapes get them.
        QTest::newRow("fünf Steuerzeichen") << "\b\t\n\f\r" << QByteArray("\"\\b\\t\\n\\f\\r\"");
        QTest::newRow("andere Steuerzeichen roh") << QString("a\x01\x1f") << QByteArray("\"a\x01\x1f\"");
        QTest::newRow("Umlaute") << "äÄöÖüÜ" << QByteArray("\"aeAeoeOeueUe\"");
        QTest::newRow("é è ç à") << "éèçà" << QByteArray("\"eeca\"");
        // Characters that Windows-1252 has are kept as its bytes, including € at 0x80 and „ at
        // 0x84.
        QTest::newRow("bleibt in 1252") << "ßÉ€„" << QByteArray("\"\xDF\xC9\x80\x84\"");
        // Each character missing from Windows-1252 becomes a single '?'. The emoji is two UTF-16
        // units but gives one '?', and ó stays as 0xF3.
        QTest::newRow("fehlt in 1252") << QStringLiteral("Łódź 😀") << QByteArray("\"?\xF3\x64? ?\"");
        // A decomposed ü, u followed by a combining diaeresis, gives "ue" like the composed form,
        // so the text is composed before the umlauts are written out.
        QTest::newRow("zerlegtes ü") << QStringLiteral("u\u0308") << QByteArray("\"ue\"");
    }
    void textForm()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QStringList liste = {TKwGenerateJsonObjektFiles::JsonString(text)};
        // For a one-element list the file content is just that string followed by "\r\n".
        QCOMPARE(TKwExportKonfigToOnline::GetDateiInhalt(liste), bytes + "\r\n");
    }

    // Whatever an earlier export or another home left: the key's folder
    // ends up holding exactly the new export, with nothing left beside it,
    // and a folder whose name merely begins with the key is not touched.
    void vorhandeneOrdner_data()
    {
        QTest::addColumn<QStringList>("vorher");
        // From no folder at all to leftovers named "heim1.neu" and "heim1.alt", which must be gone
        // afterwards; the last row has "heim1.alt" without any "heim1".
        QTest::newRow("erster Export") << QStringList{};
        QTest::newRow("nur ein längerer Name") << QStringList{"heim12"};
        QTest::newRow("voriger Export und längerer Name") << QStringList{"heim1", "heim12"};
        QTest::newRow("Reste eines Abbruchs") << QStringList{"heim1", "heim1.neu", "heim1.alt"};
        QTest::newRow("Abbruch beim Tausch") << QStringList{"heim1.alt", "heim12"};
    }
    void vorhandeneOrdner()
    {
        QFETCH(QStringList, vorher);
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        ECHTER_SERVER(server, m_obZert, EFtpd::ProFtpd);
        for (const QString& ordner : vorher)
            server.Ordner().Lege(ordner, kVorigerExport);
        Konfiguriere(home, server.Host(), "CaDatei=" + m_obZert.Cert() + "\n");

        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        // heim1 always exists afterwards and heim12 only when it was laid; any leftovers must be
        // gone from the top level.
        QStringList nachher = {"heim1"};
        if (vorher.contains("heim12"))
            nachher.append("heim12");
        QCOMPARE(server.Ordner().Namen(QString()), nachher);
        QCOMPARE(server.Ordner().Namen("heim1"), kNeuerExport);
        if (vorher.contains("heim12"))
            QCOMPARE(server.Ordner().Namen("heim12"), kVorigerExport);
    }

    // A failure at any point leaves the homepage's export exactly as it was,
    // the half-written new folder included, and says what went wrong.
    void fehlschlagLaesstDenVorigenExport_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("serverPasswort");
        QTest::addColumn<QString>("abbruchBei");
        QTest::addColumn<QString>("caDatei");
        QTest::addColumn<QString>("details");
        const QString ca = m_obZert.Cert();
        // The server account's password differs from the configured one, so the login is refused
        // with a 530 reply.
        QTest::newRow("Anmeldung abgewiesen") << true << "anders"
                                              << "" << ca << "530";
        // (a real server does not break off on request)
        QTest::newRow("Server bricht ab") << true << "geheim"
                                          << "mvdKinder_1.json" << ca << "mvdKinder_1.json";
        // The CA file holds the foreign certificate, so the server's certificate fails
        // verification.
        QTest::newRow("fremdes Zertifikat") << true << "geheim"
                                            << "" << m_obZert.Fremd() << "certificate";
        // The server offers no TLS, so the export's AUTH command is refused and the export stops,
        // because plain FTP was not asked for.
        QTest::newRow("Server ohne TLS") << false << "geheim"
                                         << "" << ca << "AUTH";
    }
    void fehlschlagLaesstDenVorigenExport()
    {
        QFETCH(bool, tls);
        QFETCH(QString, serverPasswort);
        QFETCH(QString, abbruchBei);
        QFETCH(QString, caDatei);
        QFETCH(QString, details);
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        std::unique_ptr<TFtpServer> python;
        std::unique_ptr<TEchterServer> echter;
        const TServerOrdner* ordner = nullptr;
        QString host;
        // Only the Python server can drop the connection mid-upload; every other row uses ProFTPD
        // with that row's TLS setting and server password.
        if (!abbruchBei.isEmpty()) {
            python = std::make_unique<TFtpServer>(m_obZert, TFtpServer::TArt{abbruchBei});
            QVERIFY(python->Laeuft());
            ordner = &python->Ordner();
            host = python->Host();
        } else {
            const TEchterServer::TArt art{EFtpd::ProFtpd, tls ? QStringLiteral("TLSv1.3") : QString(),
                                          serverPasswort};
            if (const QString fehlt = TEchterServer::Fehlt(art.eServer); !fehlt.isEmpty())
                QSKIP(qPrintable(fehlt));
            echter = std::make_unique<TEchterServer>(m_obZert, art);
            QVERIFY2(echter->Fehler().isEmpty(), qPrintable(echter->Fehler()));
            ordner = &echter->Ordner();
            host = echter->Host();
        }
        ordner->Lege("heim1", kVorigerExport);
        ordner->Lege("heim12", {"mvdErfasser.json"});
        // A snapshot of every folder and file before the export; the comparison afterwards also
        // catches a temporary folder left behind.
        const QMap<QString, QByteArray> vorher = ordner->Stand();
        Konfiguriere(home, host, "CaDatei=" + caDatei + "\n");

        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());

        QCOMPARE(ordner->Stand(), vorher);
        // Exactly one prompt, an error that carries the failure's details but never the FTP
        // password.
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Error);
        const QString text = prompt.LastText();
        QVERIFY2(text.startsWith(kFehler) && text.endsWith(')'), qPrintable(text));
        QVERIFY2(text.contains(details, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("geheim")));
    }

    // Plain FTP only when the configuration asks for it, and the log says so.
    void unverschluesseltNurAufAusdruecklichenWunsch()
    {
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        // ProFTPD without TLS, and FtpTls=aus in the settings, so the export must go through in
        // plain FTP.
        ECHTER_SERVER(server, m_obZert, EFtpd::ProFtpd, QString());
        Konfiguriere(home, server.Host(), "FtpTls=aus\n");
        // At error level the notice about the plain transfer must still pass the log filter.
        TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::error);

        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        QCOMPARE(server.Ordner().Namen("heim1"), kNeuerExport);
        QVERIFY(home.LogText().contains(QStringLiteral("unverschlüsselt")));
    }

    // The homepage checks the digest of password and installation salt;
    // the program keeps the slow form. The digest is kept for authors when
    // they type their own password, and for nobody else.
    void homepagePasswortFolgtDerAnmeldung()
    {
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        TKwDataAccessor& acc = TTestHome::Accessor();
        // Saved with a password, so Eva's stored password is in the program's slow form, checked
        // below, and she has no homepage digest yet.
        TKwBoPerson* eva = TTestHome::AddPerson("Eva", "Neu", {kwfMitarbeiter}, "eva-passwort-1");
        const qint32 gruppeId = THeim::Gruppe(true, {eva}, {heim.tom})->GetID();
        // Builds mvdErfasser.json the way the export does, from the staff of all online groups.
        const auto erfasserDatei = [&acc] {
            TOwnIntList erfasser;
            acc.GetGruppeListe().GetAllMitarbeiterIdFromAllGruppen(erfasser, true);
            QStringList datei;
            TKwGenerateJsonObjektFiles(acc).GetErfasserAsList(erfasser, datei);
            return datei.join(QString());
        };
        const qint32 id = eva->GetID();
        // Matches the start of Eva's object only, so the group number after the password does not
        // matter.
        const auto evaEintrag = [id](const QString& sPasswort) {
            return QStringLiteral("{\"ID\":%1,\"Vorname\":\"Eva\",\"Name\":\"Neu\",\"Passwort\":\"%2\"")
                .arg(id)
                .arg(sPasswort);
        };
        // never the program's own form: until Eva logs in, nothing to check
        // against, and the export names her (and goes on; here it stops at
        // the missing account)
        QVERIFY(eva->GetPasswort().startsWith(QStringLiteral("$argon2id$")));
        QVERIFY2(erfasserDatei().contains(evaEintrag(QString())), qPrintable(erfasserDatei()));
        QVERIFY(!erfasserDatei().contains(QStringLiteral("argon2")));
        // The export warns first, naming Eva, and shows a second prompt, two in all.
        TKwExportKonfigToOnline::Execute(acc);
        QCOMPARE(prompt.Shown().size(), 2);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        QCOMPARE(prompt.Texts().first(), TKwExportKonfigToOnline::HomepagePasswortFehltText({"Neu Eva"}));

        // her login keeps the digest, in the database too
        THeim::Anmelden(*eva, QStringLiteral("eva-passwort-1"));
        QCOMPARE(eva->GetPasswortHomepage(), Hash(QStringLiteral("eva-passwort-1")));
        // Clearing and reloading proves that the digest was written to the database and not only
        // kept in memory.
        acc.ClearAll();
        acc.LoadAll();
        eva = acc.GetPersonListe().GetPersonWithNr(id);
        QCOMPARE(eva->GetPasswortHomepage(), Hash(QStringLiteral("eva-passwort-1")));
        QVERIFY(erfasserDatei().contains(evaEintrag(Hash(QStringLiteral("eva-passwort-1")))));

        // out of the online group, her next login removes it; who never
        // recorded there has none
        TKwBoGruppe* gruppe = acc.GetGruppeListe().GetObjectWithNr(gruppeId);
        QVERIFY(gruppe);
        // Once the group is no longer online, Eva does not record there, and her next login clears
        // the digest.
        gruppe->SetMitOnline(false);
        acc.Save(gruppe);
        THeim::Anmelden(*eva, QStringLiteral("eva-passwort-1"));
        QCOMPARE(eva->GetPasswortHomepage(), QString());
        // Paul is in no group, so his login never stores a digest.
        TKwBoPerson* paul = TTestHome::AddPerson("Paul", "Buero", {kwfMitarbeiter}, "paul-passwort-1");
        THeim::Anmelden(*paul, QStringLiteral("paul-passwort-1"));
        QCOMPARE(paul->GetPasswortHomepage(), QString());
    }

    // What would go wrong is said before any connection is made.
    void stopptVorDemVerbinden_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Erfasser ohne Passwort")
            << "passwort"
            << QStringLiteral(
                   "Für alle Erfasser auf der Homepage muss zwingen ein Passwort gesetzt sein. Bei "
                   "folgenden Personen fehlt dies: \r\nOhne Otto\r\n\r\nDie Daten können in diesem "
                   "Zustand nicht übertragen werden. Bitte erfassen Sie für diese Person(en) ein "
                   "Passwort.");
        QTest::newRow("KundenKey leer") << "KundenKey="
                                        << "KundenKey";
        QTest::newRow("KundenKey mit Pfad") << "KundenKey=../heim2"
                                            << "KundenKey";
        QTest::newRow("FtpHost mit Pfad") << "FtpHost=evil.invalid/x"
                                          << "FtpHost";
    }
    void stopptVorDemVerbinden()
    {
        QFETCH(QString, fall);
        QFETCH(QString, meldung);
        TTestHome home;
        TTestPrompt prompt;
        const THeim heim;
        // The listener takes the place of the FTP server; no connection may reach it, which shows
        // that each check runs before the export connects.
        QTcpServer lauscher;
        QVERIFY(lauscher.listen(QHostAddress::LocalHost));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(lauscher.serverPort());
        if (fall == "passwort") {
            // has left, but is still a staff member of an online group
            TKwBoPerson* ohne = TTestHome::AddPerson("Otto", "Ohne", {kwfMitarbeiter}, QString(), true);
            THeim::Gruppe(true, {ohne}, {});
            Konfiguriere(home, host);
        } else {
            Konfiguriere(home, host, fall + "\n");
        }

        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());

        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Error);
        // The missing-password case must match the whole message; for the settings cases the
        // message only has to name the offending key.
        QVERIFY2(fall == "passwort" ? prompt.LastText() == meldung : prompt.LastText().contains(meldung),
                 qPrintable(prompt.LastText()));
        // No connection arrives within 200 ms, so the export stopped before connecting.
        QVERIFY(!lauscher.waitForNewConnection(200));
    }
};

// Runs the tests without a GUI application; the moc include below is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstExport)
#include "tst_export.moc"
