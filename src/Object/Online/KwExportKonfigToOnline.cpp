/*
 * Publishes the home's lists to the homepage's FTP server as JSON files. Execute checks passwords
 * and settings, builds every file in memory through BuildDateien (builder lists turned into
 * Windows-1252 bytes by GetDateiInhalt), then runs Uebertragen on a worker through AufArbeiter.
 * Uebertragen works with three sibling folders under GetBasisOrdner: the key's folder, "<key>.neu"
 * and "<key>.alt". It first repairs what a broken-off export left, then uploads into ".neu" and
 * swaps the folders by renaming. Every prompt to the user is shown by Execute after the worker has
 * returned.
 */
#include "KwExportKonfigToOnline.h"

#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "KwFtpClient.h"
#include "KwGenerateJsonObjektFiles.h"
#include "KwHomepagePasswort.h"
#include "KwInstallation.h"
#include "OwnException.h"
#include "OwnLogger.h"
#include "OwnUserPrompt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>

#include <functional>

#include <memory>

namespace {

// Every message of the export goes to the "Homepage" logger.
void Log(const QString& sText, TOwnLogLevel eLevel)
{
    TOwnLogger::GetLogger(QStringLiteral("Homepage")).Log(sText, eLevel);
}

// Ends every line of the file contents and separates the names in the messages.
const QString kCrLf = QStringLiteral("\r\n");

// The characters 0x80 to 0x9F of Windows-1252; 0 where the code page has none.
constexpr char16_t kAnsi80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Runs fnArbeit on a worker while this thread keeps its window painted (no
// user input meanwhile); rethrows what the worker raised, here.
void AufArbeiter(const std::function<void()>& fnArbeit)
{
    // Holds what the worker raised; the lambda catches everything, so no exception leaves the
    // thread's function.
    std::exception_ptr fehler;
    auto geschuetzt = [&] {
        try {
            fnArbeit();
        } catch (...) {
            fehler = std::current_exception();
        }
    };
    // Without an application object there is no event loop to keep running, so the work runs right
    // here.
    if (!QCoreApplication::instance()) {
        geschuetzt();
    } else {
        std::unique_ptr<QThread> arbeiter(QThread::create(geschuetzt));
        QEventLoop warten;
        // Connected before start, so the finished signal cannot be missed; the isFinished check
        // skips the loop when the worker is already done.
        QObject::connect(arbeiter.get(), &QThread::finished, &warten, &QEventLoop::quit);
        arbeiter->start();
        if (!arbeiter->isFinished())
            warten.exec(QEventLoop::ExcludeUserInputEvents);
        // The thread must have ended completely before the unique_ptr destroys the QThread object.
        arbeiter->wait();
    }
    // Raised on the calling thread, so Execute's catch handles worker failures like local ones.
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace

// Lists one name per line between the two sentences; an empty list leaves just the blank lines.
QString TKwExportKonfigToOnline::PasswortFehltText(const QStringList& arNamen)
{
    QString namen;
    for (const QString& name : arNamen)
        namen += name + kCrLf;
    return QStringLiteral("Für alle Erfasser auf der Homepage muss zwingen ein Passwort gesetzt sein. Bei "
                          "folgenden Personen fehlt dies: ") +
           kCrLf + namen + kCrLf +
           QStringLiteral(
               "Die Daten können in diesem Zustand nicht übertragen werden. Bitte erfassen Sie für "
               "diese Person(en) ein Passwort.");
}

QString TKwExportKonfigToOnline::HomepagePasswortFehltText(const QStringList& arNamen)
{
    QString namen;
    for (const QString& name : arNamen)
        namen += name + kCrLf;
    return QStringLiteral("Folgende Erfasser können sich auf der Homepage erst anmelden, wenn sie sich "
                          "einmal im Programm mit ihrem Passwort angemeldet haben und danach wieder "
                          "übertragen wird:") +
           kCrLf + namen;
}

QString TKwExportKonfigToOnline::FehlerText(const QString& sDetails)
{
    return QStringLiteral(
               "Beim Übertragen der Dateien auf den Server ist ein Fehler aufgetreten. Stellen Sie "
               "sicher, dass sie mit dem Internet verbunden sind und versuchen Sie es nochmals.") +
           kCrLf + kCrLf + QStringLiteral("(Details :") + sDetails + QLatin1Char(')');
}

QString TKwExportKonfigToOnline::ErfolgText()
{
    return QStringLiteral("Die Daten konnten erfolgreich auf den Server übertragen werden. Die berechtigten "
                          "Personen können jetzt Online ihre Journals erfassen.");
}

// Replacements run one after another over the whole text, e.g. "Müller" becomes "Mueller". Letters
// not in the table, such as "ß", stay and reach ToAnsi unchanged.
QString TKwExportKonfigToOnline::ReplaceUmlaute(const QString& sText)
{
    // A letter typed or pasted as base letter plus accent is the same
    // letter to the reader: compose first, so it is replaced as well.
    QString text = sText.normalized(QString::NormalizationForm_C);
    // Built once, on the first call.
    static const std::pair<QChar, const char*> ersetzungen[] = {
        {u'ä', "ae"}, {u'Ä', "Ae"}, {u'ö', "oe"}, {u'Ö', "Oe"}, {u'Ü', "Ue"},
        {u'ü', "ue"}, {u'é', "e"},  {u'è', "e"},  {u'ç', "c"},  {u'à', "a"}};
    for (const auto& [zeichen, durch] : ersetzungen)
        text.replace(zeichen, QLatin1String(durch));
    return text;
}

// Below 0x80 and from 0xA0 to 0xFF, Windows-1252 and Unicode agree, so the code unit is the byte.
// Any other character is looked up in kAnsi80, where index k stands for byte 0x80 + k. The table's
// zero entries never match, because a code of 0 is already handled as below 0x80. Any character
// that is not found, e.g. a CJK letter, becomes "?".
QByteArray TKwExportKonfigToOnline::ToAnsi(const QString& sText)
{
    QByteArray result;
    // At most one byte per UTF-16 unit, since a surrogate pair yields a single byte.
    result.reserve(sText.size());
    for (qsizetype i = 0; i < sText.size(); ++i) {
        const char16_t c = sText[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            result += char(c);
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k) {
            if (kAnsi80[k] == c) {
                byte = char(0x80 + k);
                break;
            }
        }
        // a character outside the basic plane is one character: one "?"
        if (QChar::isHighSurrogate(c) && i + 1 < sText.size() && sText[i + 1].isLowSurrogate())
            ++i;
        result += byte;
    }
    return result;
}

// The last line also ends with CR LF; an empty list gives an empty file.
QByteArray TKwExportKonfigToOnline::GetDateiInhalt(const QStringList& obListe)
{
    QString text;
    for (const QString& zeile : obListe)
        text += zeile + kCrLf;
    return ToAnsi(ReplaceUmlaute(text));
}

// Exact and case-sensitive, so "ABC.neu" does not count as "abc.neu" and a name is never matched
// by one that merely contains it.
bool TKwExportKonfigToOnline::IsInListing(const QStringList& arNamen, const QString& sName)
{
    return arNamen.contains(sName, Qt::CaseSensitive);
}

// Only names this export writes are deleted, so any other file in a folder stays, and RemoveDir on
// that folder then fails with an exception.
bool TKwExportKonfigToOnline::IsExportDatei(const QString& sName)
{
    // "mvdKinder_12.json" matches; "mvdKinder_.json" and "mvdKinder_1.json.bak" do not.
    static const QRegularExpression kinder(QStringLiteral("^mvdKinder_[0-9]+\\.json$"));
    static const QStringList feste = {
        QStringLiteral("mvdBeziehungTyp.json"), QStringLiteral("mvdEinstufungTyp.json"),
        QStringLiteral("mvdJournalTitelTyp.json"), QStringLiteral("mvdJournalTyp.json"),
        QStringLiteral("mvdErfasser.json")};
    return feste.contains(sName) || kinder.match(sName).hasMatch();
}

// One builder and one list serve every file. add converts the list as it stands at that moment, so
// each file is captured before the next builder call fills the list again.
QList<TKwExportKonfigToOnline::TDatei> TKwExportKonfigToOnline::BuildDateien(TKwDataAccessor& obAccessor,
                                                                             const TOwnIntList& arErfasser)
{
    const TKwGenerateJsonObjektFiles builder(obAccessor);
    QList<TDatei> dateien;
    QStringList liste;
    auto add = [&](const QString& sName) { dateien.append({sName, GetDateiInhalt(liste)}); };
    builder.GetJournalTypAsList(liste);
    add(QStringLiteral("mvdJournalTyp.json"));
    builder.GetJournalTitelTypAsList(liste);
    add(QStringLiteral("mvdJournalTitelTyp.json"));
    builder.GetEinstufungAsList(liste);
    add(QStringLiteral("mvdEinstufungTyp.json"));
    builder.GetBeziehungsTypAsList(liste);
    add(QStringLiteral("mvdBeziehungTyp.json"));
    builder.GetErfasserAsList(arErfasser, liste);
    add(QStringLiteral("mvdErfasser.json"));
    const TKwBoGruppeListe& gruppen = obAccessor.GetGruppeListe();
    // The file is named by the position in arErfasser, not by the person's number: the first
    // author gives "mvdKinder_0.json". The order of arErfasser therefore decides which file
    // belongs to whom.
    for (int i = 0; i < arErfasser.Count(); ++i) {
        TOwnIntList kinder;
        gruppen.GetAllKinderIdFromAllGruppePerMitarbeiter(arErfasser[i], true, kinder);
        builder.GetKinderAsList(kinder, liste);
        add(QStringLiteral("mvdKinder_%1.json").arg(i));
    }
    return dateien;
}

// Returns empty when all three entries are usable, else one message naming every faulty entry.
QString TKwExportKonfigToOnline::CheckEinstellungen()
{
    const TKwInstallation& installation = TKwInstallation::GetInstance();
    QStringList fehlend;
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9.-]+(:[0-9]{1,5})?$"));
    if (!host.match(installation.GetFtpHost().trimmed()).hasMatch())
        fehlend.append(QStringLiteral("FtpHost (Name des Servers, allenfalls mit \":Port\")"));
    if (installation.GetFtpUser().isEmpty())
        fehlend.append(QStringLiteral("FtpUser (Benutzername)"));
    // The key is appended to the base folder as one path segment.
    if (!TKwFtpClient::IsValidName(installation.GetKundenKey()))
        fehlend.append(QStringLiteral("KundenKey (Kundenschlüssel, ohne \"/\" und \"\\\")"));
    if (fehlend.isEmpty())
        return QString();
    return QStringLiteral(
               "Die Daten können nicht auf die Homepage übertragen werden: In der Konfigurationsdatei "
               "fehlt im Abschnitt [Installation] ein gültiger Eintrag für:") +
           kCrLf + fehlend.join(kCrLf);
}

// Order: missing passwords stop the export, missing homepage passwords only warn, faulty settings
// stop it. All of this happens before any data is built or any connection is made.
void TKwExportKonfigToOnline::Execute(TKwDataAccessor& obAccessor)
{
    TOwnIntList erfasser;
    obAccessor.GetGruppeListe().GetAllMitarbeiterIdFromAllGruppen(erfasser, true);

    // Everybody in the list needs a password, also who has left: the
    // homepage must not learn an author without one.
    QStringList ohnePasswort;
    // Numbers without a person in the list are skipped.
    for (const qint32 id : erfasser) {
        const TKwBoPerson* person = obAccessor.GetPersonListe().GetPersonWithNr(id);
        if (person && person->GetPasswort().isEmpty())
            ohnePasswort.append(person->GetFullName());
    }
    if (!ohnePasswort.isEmpty()) {
        TOwnUserPrompt::Error(PasswortFehltText(ohnePasswort));
        return;
    }
    // Who has not typed his password since it is kept in the slow form
    // goes to the homepage without one it could check; he is told to log in
    // once, the others are not held up.
    QStringList ohneHomepage;
    for (const qint32 id : erfasser) {
        const TKwBoPerson* person = obAccessor.GetPersonListe().GetPersonWithNr(id);
        // Unlike the first check, only persons for whom CanShow(false) holds are reported here.
        if (person && person->CanShow(false) && TKwHomepagePasswort::FehltFuerExport(*person))
            ohneHomepage.append(person->GetFullName());
    }
    if (!ohneHomepage.isEmpty()) {
        // Logged and shown, but the export continues.
        Log(HomepagePasswortFehltText(ohneHomepage), TOwnLogLevel::info);
        TOwnUserPrompt::Warning(HomepagePasswortFehltText(ohneHomepage));
    }
    const QString einstellungen = CheckEinstellungen();
    if (!einstellungen.isEmpty()) {
        TOwnUserPrompt::Error(einstellungen);
        return;
    }

    const TKwInstallation& installation = TKwInstallation::GetInstance();
    const QString kundenKey = installation.GetKundenKey();
    // Every file is complete before the connection opens, so a failure in the builder stops the
    // export before the server is touched.
    const QList<TDatei> dateien = BuildDateien(obAccessor, erfasser);
    TKwFtpClient::TSettings settings;
    settings.sHost = installation.GetFtpHost().trimmed();
    settings.sUser = installation.GetFtpUser();
    settings.sPasswort = installation.GetFtpPasswort();
    settings.fTls = installation.IsFtpTls();
    // Base folder and key together give the key folder's full path.
    Log(QStringLiteral("Export auf %1, Ordner %2%3, %4 Dateien")
            .arg(settings.sHost, GetBasisOrdner(), kundenKey)
            .arg(dateien.size()),
        TOwnLogLevel::info);
    if (!settings.fTls)
        Log(QStringLiteral("Die Übertragung auf die Homepage ist unverschlüsselt (FtpTls=aus): Passwort und "
                           "Daten gehen im Klartext über das Netz."),
            TOwnLogLevel::error);

    QStringList hinweise;
    try {
        // Created inside the try, so a client that cannot be prepared is reported like a failed
        // transfer; the connection closes when the block ends.
        TKwFtpClient ftp(settings);
        // hinweise is filled on the worker and read only after AufArbeiter has waited for the
        // thread's end.
        AufArbeiter([&] { Uebertragen(ftp, kundenKey, dateien, hinweise); });
        if (!ftp.GetTlsVerbindung().isEmpty())
            Log(QStringLiteral("Verschlüsselung: ") + ftp.GetTlsVerbindung(), TOwnLogLevel::info);
    } catch (...) {
        // Gives a text for any kind of exception caught here.
        const QString details = EOwnException::MessageOf(std::current_exception());
        Log(QStringLiteral("Export fehlgeschlagen: ") + details, TOwnLogLevel::error);
        TOwnUserPrompt::Error(FehlerText(details));
        return;
    }
    // Only cleanup problems arrive here; the homepage already reads the new export, so the export
    // still counts as a success.
    for (const QString& hinweis : hinweise)
        Log(hinweis, TOwnLogLevel::error);
    Log(QStringLiteral("Export abgeschlossen"), TOwnLogLevel::info);
    TOwnUserPrompt::Info(ErfolgText());
}

// The folder's listing is read once; the folder itself is removed after its files.
void TKwExportKonfigToOnline::DeleteOnlineFolder(TKwFtpClient& obFtp, const QString& sOrdner)
{
    for (const QString& name : obFtp.ListNames(sOrdner)) {
        if (IsExportDatei(name))
            obFtp.Delete(sOrdner + QLatin1Char('/') + name);
    }
    obFtp.RemoveDir(sOrdner);
}

void TKwExportKonfigToOnline::Uebertragen(TKwFtpClient& obFtp, const QString& sKundenKey,
                                          const QList<TDatei>& arDateien, QStringList& arHinweise)
{
    const QString basis = GetBasisOrdner();
    const QString ziel = basis + sKundenKey;
    const QString neu = basis + GetNeuOrdnerName(sKundenKey);
    const QString alt = basis + GetAltOrdnerName(sKundenKey);

    // One listing of the base folder decides every case below.
    QStringList namen = obFtp.ListNames(basis);
    // What an export that broke off left behind: an old folder without the
    // key's folder is the export the homepage had, so it goes back first.
    if (IsInListing(namen, GetAltOrdnerName(sKundenKey))) {
        if (IsInListing(namen, sKundenKey)) {
            DeleteOnlineFolder(obFtp, alt);
        } else {
            obFtp.Rename(alt, ziel);
            namen.append(sKundenKey);
        }
    }
    // A leftover new folder is an unfinished upload and is discarded.
    if (IsInListing(namen, GetNeuOrdnerName(sKundenKey)))
        DeleteOnlineFolder(obFtp, neu);
    const bool vorhanden = IsInListing(namen, sKundenKey);

    // Outside the try: if the folder cannot be made, there is nothing to clean up, and the
    // exception goes straight to Execute.
    obFtp.MakeDir(neu);
    try {
        for (const TDatei& datei : arDateien)
            obFtp.Upload(neu + QLatin1Char('/') + datei.sName, datei.arInhalt);
        // Between this rename and the next, the homepage finds no key folder for a moment.
        if (vorhanden)
            obFtp.Rename(ziel, alt);
        try {
            obFtp.Rename(neu, ziel);
        } catch (...) {
            // If the new folder cannot take the key's place, the previous export is put back under
            // the key.
            if (vorhanden) {
                try {
                    obFtp.Rename(alt, ziel);
                } catch (...) {
                    // the next export puts it back
                }
            }
            // Passes on to the outer catch, which removes the new folder and then raises the error
            // again.
            throw;
        }
    } catch (...) {
        try {
            // A failure while cleaning up is swallowed, so the caller sees the error that caused
            // the cleanup.
            DeleteOnlineFolder(obFtp, neu);
        } catch (...) {
            // the connection is gone; the next export removes it
        }
        throw;
    }
    // The homepage reads the new export now; what is left of the old one
    // is removed by the next export if it cannot be removed now.
    if (vorhanden) {
        try {
            DeleteOnlineFolder(obFtp, alt);
        } catch (...) {
            arHinweise.append(
                QStringLiteral("Der Ordner des vorigen Exports konnte nicht entfernt werden: ") +
                EOwnException::MessageOf(std::current_exception()));
        }
    }
}
