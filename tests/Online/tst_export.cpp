#include "KwExportKonfigToOnline.h"
#include "KwGenerateJsonObjektFiles.h"
#include "KwInstallation.h"
#include "OwnLogger.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

const QString kSalt = QStringLiteral("mvd58tq3");
const QString kFehler = QStringLiteral(
    "Beim Übertragen der Dateien auf den Server ist ein Fehler aufgetreten. Stellen Sie sicher, dass sie mit "
    "dem Internet verbunden sind und versuchen Sie es nochmals.\r\n\r\n(Details :");
const QString kErfolg = QStringLiteral("Die Daten konnten erfolgreich auf den Server übertragen werden. Die "
                                       "berechtigten Personen können jetzt Online ihre Journals erfassen.");

// Throw-away certificates for 127.0.0.1: the server's, and a foreign one
// that no server here uses.
struct TZertifikate
{
    QTemporaryDir obDir;
    QString Cert() const { return obDir.filePath(QStringLiteral("server.pem")); }
    QString Key() const { return obDir.filePath(QStringLiteral("server.key")); }
    QString Fremd() const { return obDir.filePath(QStringLiteral("fremd.pem")); }

    bool Make() const
    {
        for (const auto& [cert, key] :
             {std::pair{Cert(), Key()}, std::pair{Fremd(), obDir.filePath(QStringLiteral("fremd.key"))}}) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                           "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost",
                           "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
            if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
                return false;
        }
        return true;
    }
};

// An FTP server on 127.0.0.1 with a folder of its own, holding
// /httpdocs/mvdDaten/. Explicit FTPS only, unless made plain.
class TFtpServer
{
public:
    struct TArt
    {
        bool fTls = true;
        QString sPasswort = QStringLiteral("geheim");
        QString sAbbruchBei; // closes the connection at the upload of this file
    };

    TFtpServer(const TZertifikate& obZert, const TArt& stArt)
    {
        QDir().mkpath(MvdDaten());
        QStringList args = {QStringLiteral(MORVENDO_FTPSERVER),
                            "--root",
                            m_obRoot.path(),
                            "--user",
                            "morvendo",
                            "--password",
                            stArt.sPasswort};
        if (stArt.fTls)
            args << "--cert" << obZert.Cert() << "--key" << obZert.Key();
        if (!stArt.sAbbruchBei.isEmpty())
            args << "--drop" << stArt.sAbbruchBei;
        m_obProzess.setStandardErrorFile(QProcess::nullDevice());
        m_obProzess.start(QStringLiteral(MORVENDO_PYTHON3), args);
        while (m_obProzess.waitForReadyRead(10000) && !m_obProzess.canReadLine()) {
        }
        m_iPort = m_obProzess.readLine().trimmed().toInt();
    }
    ~TFtpServer()
    {
        m_obProzess.kill();
        m_obProzess.waitForFinished();
    }

    bool Laeuft() const { return m_iPort > 0; }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_iPort); }
    QString MvdDaten() const { return m_obRoot.filePath(QStringLiteral("httpdocs/mvdDaten")); }

    void Lege(const QString& sOrdner, const QStringList& arDateien) const
    {
        QDir(MvdDaten()).mkpath(sOrdner);
        for (const QString& name : arDateien) {
            QFile datei(MvdDaten() + '/' + sOrdner + '/' + name);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.write("voriger Export: " + name.toUtf8());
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
            stand[name] = it.fileInfo().isDir() ? QByteArray("<Ordner>")
                                                : (datei.open(QIODevice::ReadOnly) ? datei.readAll() : "?");
        }
        return stand;
    }
    QStringList Namen(const QString& sOrdner) const
    {
        return QDir(MvdDaten() + '/' + sOrdner)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    QByteArray Datei(const QString& sPfad) const
    {
        QFile datei(MvdDaten() + '/' + sPfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_obRoot;
    QProcess m_obProzess;
    int m_iPort = 0;
};

// The export settings of the tests' account; sZusatz holds "Key=Value"
// lines that replace or add to them.
void Konfiguriere(const TTestHome& obHome, const QString& sHost, const QString& sZusatz = QString())
{
    QMap<QString, QString> werte = {
        {"FtpUser", "morvendo"}, {"FtpPasswort", "geheim"}, {"KundenKey", "heim1"}, {"FtpHost", sHost}};
    for (const QString& zeile : sZusatz.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        werte[zeile.section(QLatin1Char('='), 0, 0)] = zeile.section(QLatin1Char('='), 1);
    QByteArray ini = "[Installation]\n";
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        ini += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8();
    obHome.WriteFile(QStringLiteral("config/morvendo.ini"), ini);
    TKwInstallation::Reload();
}

QString Hash(const QString& sPasswort)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((sPasswort + kSalt).toUtf8(), QCryptographicHash::Sha256).toHex());
}

QByteArray DateiHash(const QString& sPfad)
{
    QFile datei(sPfad);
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
    TKwBoPerson *anna, *bernd, *carla, *juerg, *lea, *tom;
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
        iTyp = Titel(QStringLiteral("Freizeit/Ausflug"), 0, kwnaJournal)->GetID();
        iTitel = Titel(QStringLiteral("Zoo \"Tierpark\""), iTyp, kwnaJournal)->GetID();
        Titel(QStringLiteral("weg"), iTyp, kwnaJournal)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        Titel(QStringLiteral("Gespräch"), 0, kwnaQuali);
        Titel(QStringLiteral("gelöscht"), 0, kwnaJournal)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        iEinstufung = Einstufung(QStringLiteral("Sehr gut"))->GetID();
        Einstufung(QStringLiteral("alt"))->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);

        anna = TTestHome::AddPerson("Anna", "Müller", {kwfMitarbeiter}, "anna1");
        bernd = TTestHome::AddPerson("Bernd", "Weiß", {kwfMitarbeiter}, "bernd1", true);
        // as an older database still holds it (saving would store the digest)
        carla = TTestHome::AddPerson("Carla", "Roth", {kwfMitarbeiter});
        carla->SetPasswort(QStringLiteral("alt123"));
        TKwBoPerson* dora = TTestHome::AddPerson("Dora", "Frei", {kwfMitarbeiter}, "dora1");
        juerg = TTestHome::AddPerson("Jürg", "Strauß", {kwfKlient});
        juerg->SetEMailOnline(QStringLiteral("bezug@heim.ch"));
        acc.SavePerson(juerg);
        lea = TTestHome::AddPerson("Lea", "Keller", {kwfKlient});
        tom = TTestHome::AddPerson("Tom", "Graf", {kwfKlient});
        TKwBoPerson* max = TTestHome::AddPerson("Max", "Alt", {kwfKlient}, QString(), true);
        TKwBoPerson* ida = TTestHome::AddPerson("Ida", "Meier", {kwfKlient});

        Gruppe(true, {anna, bernd}, {juerg, lea});
        Gruppe(true, {anna, carla}, {lea, tom, max});
        Gruppe(false, {dora}, {ida});
        Gruppe(true, {dora}, {ida})->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
    }

    static TKwBoNotizTitel* Titel(const QString& sTitel, qint32 iOwner, qint32 iTyp)
    {
        auto* titel = new TKwBoNotizTitel;
        titel->SetTitel(sTitel);
        titel->SetTitelOwnerID(iOwner);
        titel->SetTyp(iTyp);
        TTestHome::Accessor().SaveNotizTitel(titel);
        return titel;
    }
    static TKwBoEinstufung* Einstufung(const QString& sName)
    {
        auto* einstufung = new TKwBoEinstufung;
        einstufung->SetName(sName);
        TTestHome::Accessor().SaveEinstufung(einstufung);
        return einstufung;
    }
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
        TTestHome::Accessor().SaveGruppe(gruppe);
        return gruppe;
    }
};

const QStringList kVorigerExport = {"mvdBeziehungTyp.json",    "mvdEinstufungTyp.json", "mvdErfasser.json",
                                    "mvdJournalTitelTyp.json", "mvdJournalTyp.json",    "mvdKinder_0.json",
                                    "mvdKinder_7.json"};
const QStringList kNeuerExport = {"mvdBeziehungTyp.json",    "mvdEinstufungTyp.json", "mvdErfasser.json",
                                  "mvdJournalTitelTyp.json", "mvdJournalTyp.json",    "mvdKinder_0.json",
                                  "mvdKinder_1.json",        "mvdKinder_2.json"};

} // namespace

class TstExport : public QObject
{
    Q_OBJECT

    TZertifikate m_obZert;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_obZert.Make(), "openssl cannot make the test certificates");
        QProcess python;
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
        TFtpServer server(m_obZert, {});
        QVERIFY(server.Laeuft());
        server.Lege("heim1", kVorigerExport);
        server.Lege("heim12", {"mvdErfasser.json"});
        Konfiguriere(home, server.Host(), "CaDatei=" + m_obZert.Cert() + "\n");
        TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::debug);
        const QByteArray datenbank = DateiHash(TKwHelper::GetDBFileName());

        TKwExportKonfigToOnline::Execute();

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        QVERIFY(!prompt.AskedFromWorker());
        QCOMPARE(server.Namen(QString()), QStringList({"heim1", "heim12"}));
        QCOMPARE(server.Namen("heim1"), kNeuerExport);
        QCOMPARE(server.Datei("heim12/mvdErfasser.json"), QByteArray("voriger Export: mvdErfasser.json"));

        const QByteArray a = QByteArray::number(heim.anna->GetID()),
                         c = QByteArray::number(heim.carla->GetID());
        const QByteArray juerg = "{\"ID\":" + QByteArray::number(heim.juerg->GetID()) +
                                 ",\"Value\":\"Strau\xDF Juerg\",\"BearbeiterEmail\":\"bezug@heim.ch\"}";
        const QByteArray lea = "{\"ID\":" + QByteArray::number(heim.lea->GetID()) +
                               ",\"Value\":\"Keller Lea\",\"BearbeiterEmail\":\"info@heim.ch\"}";
        const QByteArray tom = "{\"ID\":" + QByteArray::number(heim.tom->GetID()) +
                               ",\"Value\":\"Graf Tom\",\"BearbeiterEmail\":\"info@heim.ch\"}";
        const QByteArray typ = QByteArray::number(heim.iTyp);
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
        for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it) {
            const QByteArray inhalt = server.Datei("heim1/" + it.key());
            QCOMPARE(inhalt, it.value());
            QJsonParseError fehler;
            QJsonDocument::fromJson(QString::fromLatin1(inhalt).toUtf8(), &fehler);
            QCOMPARE(fehler.error, QJsonParseError::NoError);
        }

        // only read: the database is as it was; the account's password
        // appears nowhere in the log
        QCOMPARE(DateiHash(TKwHelper::GetDBFileName()), datenbank);
        QCOMPARE(heim.carla->GetPasswort(), QStringLiteral("alt123"));
        QVERIFY(home.LogText().contains(QStringLiteral("Export abgeschlossen")));
        QVERIFY(!home.LogText().contains(QStringLiteral("geheim")));
        QVERIFY(!home.LogText().contains(QStringLiteral("unverschlüsselt")));
    }

    // Strings in the homepage's form; then the umlauts written out and
    // Windows-1252 with "?" for what it lacks.
    void textForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Zeichen der JSON-Syntax") << "a\"b\\c/d" << QByteArray("\"a\\\"b\\\\c\\/d\"");
        QTest::newRow("fünf Steuerzeichen") << "\b\t\n\f\r" << QByteArray("\"\\b\\t\\n\\f\\r\"");
        QTest::newRow("andere Steuerzeichen roh") << QString("a\x01\x1f") << QByteArray("\"a\x01\x1f\"");
        QTest::newRow("Umlaute") << "äÄöÖüÜ" << QByteArray("\"aeAeoeOeueUe\"");
        QTest::newRow("é è ç à") << "éèçà" << QByteArray("\"eeca\"");
        QTest::newRow("bleibt in 1252") << "ßÉ€„" << QByteArray("\"\xDF\xC9\x80\x84\"");
        QTest::newRow("fehlt in 1252") << QStringLiteral("Łódź 😀") << QByteArray("\"?\xF3\x64? ?\"");
        QTest::newRow("zerlegtes ü") << QStringLiteral("u\u0308") << QByteArray("\"ue\"");
    }
    void textForm()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QStringList liste = {TKwGenerateJsonObjektFiles::JsonString(text)};
        QCOMPARE(TKwExportKonfigToOnline::GetDateiInhalt(liste), bytes + "\r\n");
    }

    // Whatever an earlier export or another home left: the key's folder
    // ends up holding exactly the new export, with nothing left beside it,
    // and a folder whose name merely begins with the key is not touched.
    void vorhandeneOrdner_data()
    {
        QTest::addColumn<QStringList>("vorher");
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
        TFtpServer server(m_obZert, {});
        QVERIFY(server.Laeuft());
        for (const QString& ordner : vorher)
            server.Lege(ordner, kVorigerExport);
        Konfiguriere(home, server.Host(), "CaDatei=" + m_obZert.Cert() + "\n");

        TKwExportKonfigToOnline::Execute();

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        QStringList nachher = {"heim1"};
        if (vorher.contains("heim12"))
            nachher.append("heim12");
        QCOMPARE(server.Namen(QString()), nachher);
        QCOMPARE(server.Namen("heim1"), kNeuerExport);
        if (vorher.contains("heim12"))
            QCOMPARE(server.Namen("heim12"), kVorigerExport);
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
        QTest::newRow("Anmeldung abgewiesen") << true << "anders"
                                              << "" << ca << "530";
        QTest::newRow("Server bricht ab") << true << "geheim"
                                          << "mvdKinder_1.json" << ca << "mvdKinder_1.json";
        QTest::newRow("fremdes Zertifikat") << true << "geheim"
                                            << "" << m_obZert.Fremd() << "certificate";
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
        TFtpServer server(m_obZert, {tls, serverPasswort, abbruchBei});
        QVERIFY(server.Laeuft());
        server.Lege("heim1", kVorigerExport);
        server.Lege("heim12", {"mvdErfasser.json"});
        const QMap<QString, QByteArray> vorher = server.Stand();
        Konfiguriere(home, server.Host(), "CaDatei=" + caDatei + "\n");

        TKwExportKonfigToOnline::Execute();

        QCOMPARE(server.Stand(), vorher);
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
        TFtpServer::TArt ohneTls;
        ohneTls.fTls = false;
        TFtpServer server(m_obZert, ohneTls);
        QVERIFY(server.Laeuft());
        Konfiguriere(home, server.Host(), "FtpTls=aus\n");
        TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::error);

        TKwExportKonfigToOnline::Execute();

        QCOMPARE(prompt.Texts(), QStringList{kErfolg});
        QCOMPARE(server.Namen("heim1"), kNeuerExport);
        QVERIFY(home.LogText().contains(QStringLiteral("unverschlüsselt")));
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

        TKwExportKonfigToOnline::Execute();

        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Error);
        QVERIFY2(fall == "passwort" ? prompt.LastText() == meldung : prompt.LastText().contains(meldung),
                 qPrintable(prompt.LastText()));
        QVERIFY(!lauscher.waitForNewConnection(200));
    }
};

QTEST_GUILESS_MAIN(TstExport)
#include "tst_export.moc"
