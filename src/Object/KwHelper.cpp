/*
 * Static helpers: folders and file names derived from the program folder and the configuration
 * file, attachment database names, hashing, title lookups, the two-digit encoding of function id
 * lists, date ranges for filter ids and the logger level from the settings. Most paths are built
 * by appending to GetApplPfad; the configuration file is read anew on every call of
 * GetDBPfadKonfiguriert, so changes to it take effect without a restart of these helpers.
 */
#include "KwHelper.h"

#include "KwBoEinstellungen.h"
#include "KwBoJournal.h"
#include "KwBoNotizBasic.h"
#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnException.h"
#include "OwnIniFile.h"
#include "OwnLogger.h"
#include "OwnResource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString TKwHelper::GetApplName()
{
    return TOwnAppPaths::GetApplName();
}

QString TKwHelper::GetApplPfad()
{
    return TOwnAppPaths::GetApplPfad();
}

QString TKwHelper::GetConfigPfad()
{
    // Concatenated without a separator, so this depends on GetApplPfad ending in one.
    return GetApplPfad() + QStringLiteral("config/");
}

QString TKwHelper::GetConfigFileName()
{
    return GetConfigPfad() + GetApplName() + QStringLiteral(".ini");
}

QString TKwHelper::GetDBPfad()
{
    const QString konfiguriert = GetDBPfadKonfiguriert();
    // A missing or blank key (trimmed by GetDBPfadKonfiguriert) falls back to the Database folder
    // beside the program.
    if (konfiguriert.isEmpty())
        return GetApplPfad() + QStringLiteral("Database/");
    // A relative folder counts from the program folder.
    const QString pfad = QDir::isRelativePath(konfiguriert) ? GetApplPfad() + konfiguriert : konfiguriert;
    return TOwnAppPaths::WithDelimiter(pfad);
}

QString TKwHelper::GetDBPfadKonfiguriert()
{
    return TOwnIniFile(GetConfigFileName()).Value(QStringLiteral("Pfad"), QStringLiteral("DB")).trimmed();
}

QString TKwHelper::GetDBFileName()
{
    return GetDBPfad() + GetApplName() + QStringLiteral(".abs");
}

QString TKwHelper::GetEnvironmentPfad(const QString& sVariable)
{
    // qEnvironmentVariable takes a char pointer, so the name is converted with the local 8-bit
    // encoding.
    return TOwnAppPaths::WithDelimiter(qEnvironmentVariable(sVariable.toLocal8Bit().constData()));
}

QString TKwHelper::GetApplTempPfad()
{
    // Opened attachments and reports lie here decrypted: the folder belongs
    // to the user alone. XDG_RUNTIME_DIR is private already; elsewhere the
    // folder name carries the user id so users never share one.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString name = GetApplName();
    // A runtime directory that is set but is not an existing folder is treated as unset.
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        // Fallback order: TEMP, then TMPDIR, then Qt's temporary folder.
        base = qEnvironmentVariable("TEMP");
        if (base.isEmpty())
            base = qEnvironmentVariable("TMPDIR");
        if (base.isEmpty())
            base = QDir::tempPath();
        // For example, user id 1000 gives the application name followed by "-1000".
        name += QStringLiteral("-") + QString::number(TOwnAppPaths::GetUserId());
    }
    const QString pfad = TOwnAppPaths::WithDelimiter(base) + name + QLatin1Char('/');
    // Runs on every call, so the folder is made again if it was removed meanwhile.
    TOwnAppPaths::MakePrivateFolder(pfad);
    return pfad;
}

void TKwHelper::ClearApplTempPfad()
{
    const QString temp = GetApplTempPfad();
    // Only files directly in the folder, hidden ones included, are removed; subfolders stay, and a
    // file that cannot be removed is passed over silently.
    const QFileInfoList files = QDir(temp).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files)
        QFile::remove(file.absoluteFilePath());
}

QString TKwHelper::GetLogPfad()
{
    return GetApplPfad() + QStringLiteral("Logs/");
}

QString TKwHelper::GetUpdatePfad()
{
    return GetApplPfad() + QStringLiteral("WebUpdateFiles/");
}

QString TKwHelper::GetSupportPfad()
{
    return GetApplPfad() + QStringLiteral("Support/");
}

QString TKwHelper::GetSupportExePfadName()
{
#ifdef Q_OS_WIN
    // On Windows the support tool carries the .exe extension.
    return GetSupportPfad() + QStringLiteral("AnyDesk.exe");
#else
    return GetSupportPfad() + QStringLiteral("AnyDesk");
#endif
}

QString TKwHelper::GetDatabaseAnhangBasicName()
{
    return GetApplName() + QStringLiteral("_anhang");
}

QString TKwHelper::GetDatabaseAnhangNameSpez(int iNummer, bool fMitExtension)
{
    // For example, number 3 with extension gives the application name followed by "_anhang3.abs".
    QString name = GetDatabaseAnhangBasicName() + QString::number(iNummer);
    if (fMitExtension)
        name += QStringLiteral(".abs");
    return name;
}

QString TKwHelper::GetHashSHA256(const QString& sText)
{
    // The 32-byte digest becomes 64 lower-case hex characters.
    return QString::fromLatin1(QCryptographicHash::hash(sText.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString TKwHelper::GetPasswortHash(const QString& sPasswort)
{
    // The salt follows the password before hashing, so a different salt in the configuration file
    // makes the stored digests no longer match.
    return GetHashSHA256(sPasswort + TKwInstallation::GetInstance().GetPasswortSalt());
}

QString TKwHelper::GetNotizTypTitel(const TKwBoNotizTitelListe& obTitel, qint32 iTypID)
{
    const TKwBoNotizTitel* titel = obTitel.GetObjectWithNr(iTypID);
    return titel ? titel->GetTitel() : QString();
}

QString TKwHelper::GetNotizTypTitelKurz(const TKwBoNotizTitelListe& obTitel, qint32 iTypID)
{
    // left(4) returns a shorter or empty title whole.
    return GetNotizTypTitel(obTitel, iTypID).left(4);
}

QString TKwHelper::GetVorlageTitel(const TKwBoNotizBasic* obNotiz,
                                   const TKwBoJournalVorlageListe& obJournalVorlagen,
                                   const TKwBoQualiVorlageListe& obQualiVorlagen)
{
    if (!obNotiz)
        return QString();
    // Entries that are not TKwBoNotiz carry no template id and yield an empty title.
    const auto* notiz = dynamic_cast<const TKwBoNotiz*>(obNotiz);
    if (!notiz)
        return QString();
    const TKwBoNotizBasic* vorlage = nullptr;
    // Journals look in the journal templates; every other TKwBoNotiz looks in the quali templates.
    if (dynamic_cast<const TKwBoJournal*>(obNotiz))
        vorlage = obJournalVorlagen.GetObjectWithNr(notiz->GetVorlageID());
    else
        vorlage = obQualiVorlagen.GetObjectWithNr(notiz->GetVorlageID());
    return vorlage ? vorlage->GetTitel() : QString();
}

QString TKwHelper::GetBeziehungTypAsString(qint32 iBeziehungTyp)
{
    // Resource texts are numbered from 130 on: type 0 is text 130, type 2 is text 132.
    return LoadResourceText(130 + iBeziehungTyp);
}

QList<qint32> TKwHelper::GetFunktionAllMitarbeiter()
{
    return {kwfLeitung,        kwfMitarbeiter, kwfVerwandt,  kwfVorstand,
            kwfKontaktfamilie, kwfTherapeut,   kwfLehrkraft, kwfPersonenAdmin};
}

QString TKwHelper::GetFunktionListAsDbStr(const TOwnIntList& arFunktionen)
{
    QString result;
    for (qint32 id : arFunktionen)
        result += QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0'));
    return result;
}

void TKwHelper::GetFunktionListFromDbStr(const QString& sDbStr, TOwnIntList& arFunktionen)
{
    TOwnIntList decoded;
    // The condition pos + 1 < size stops before a lone last character, e.g. "01115" decodes to [1,
    // 11].
    for (qsizetype pos = 0; pos + 1 < sDbStr.size(); pos += 2) {
        const QString pair = sDbStr.mid(pos, 2);
        bool ok = false;
        const int id = pair.toInt(&ok);
        // toInt accepts a sign or blanks; a stored function pair is two digits.
        if (!ok || !pair.at(0).isDigit() || !pair.at(1).isDigit())
            throw EOwnException(
                QStringLiteral("Ungültige Funktionsliste \"%1\": \"%2\" ist keine Zahl.").arg(sDbStr, pair));
        // Ids collect in a separate list, so a bad pair throws before arFunktionen is touched.
        decoded.Add(id);
    }
    decoded.Clone(&arFunktionen);
}

void TKwHelper::ConvertDatumIdsToVonBis(int iDatumId, TDateTime& dtVon, TDateTime& dtBis)
{
    using namespace OwnDateTime;
    const QDate today = TOwnClock::Today();
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday); on a Wednesday (3) this goes back two days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    switch (iDatumId) {
    case 1:
        // Unlike the week, month and year ranges, the end here is not widened with EndOfDay.
        dtVon = FromDate(today);
        dtBis = FromDate(today);
        break;
    case 2:
        dtVon = FromDate(monday);
        dtBis = EndOfDay(FromDate(monday.addDays(6)));
        break;
    case 3: {
        const QDate lastWeek = today.addDays(-7);
        // Last week's Monday comes from the day seven days back, whatever today's weekday.
        const QDate lastMonday = lastWeek.addDays(1 - lastWeek.dayOfWeek());
        dtVon = FromDate(lastMonday);
        dtBis = EndOfDay(FromDate(lastMonday.addDays(6)));
        break;
    }
    case 4: {
        const QDate first(today.year(), today.month(), 1);
        dtVon = FromDate(first);
        // The first of the next month minus one day is the month's last day, e.g. the 29th for
        // February in a leap year.
        dtBis = EndOfDay(FromDate(first.addMonths(1).addDays(-1)));
        break;
    }
    case 5: {
        // In January addMonths(-1) crosses into December of the previous year.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        dtVon = FromDate(first);
        dtBis = EndOfDay(FromDate(first.addMonths(1).addDays(-1)));
        break;
    }
    case 6:
        // QDate::addMonths clamps the day to the target month's length.
        dtVon = FromDate(today.addMonths(-6));
        dtBis = FromDate(today);
        break;
    case 7:
    // Ids 7 and 10 give the same range: twelve months back up to today.
    case 10:
        dtVon = FromDate(today.addMonths(-12));
        dtBis = FromDate(today);
        break;
    case 8:
        dtVon = FromDate(QDate(today.year(), 1, 1));
        dtBis = EndOfDay(FromDate(QDate(today.year(), 12, 31)));
        break;
    case 9:
        dtVon = FromDate(QDate(today.year() - 1, 1, 1));
        dtBis = EndOfDay(FromDate(QDate(today.year() - 1, 12, 31)));
        break;
    // Any other id leaves both dates as the caller passed them.
    default:
        break;
    }
}

void TKwHelper::SetLoggerConfig(const TKwBoEinstellungen& obEinstellungen)
{
    // Only the logger named "TKwHelper" gets the level set here.
    TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("TKwHelper"));
    switch (obEinstellungen.GetLoggerLevel()) {
    case 1:
        logger.SetLevel(TOwnLogLevel::off);
        break;
    case 2:
        logger.SetLevel(TOwnLogLevel::error);
        break;
    case 3:
        logger.SetLevel(TOwnLogLevel::info);
        break;
    case 4:
        logger.SetLevel(TOwnLogLevel::debug);
        break;
    default:
        // The settings never hold another level; should one slip through,
        // logging stays off rather than the program refusing to start.
        logger.SetLevel(TOwnLogLevel::off);
        break;
    }
}

void TKwHelper::LoadProfilBildAvatar(TKwBoPerson* obPerson)
{
    // A null person is ignored.
    if (obPerson)
        obPerson->SetProfilBild(TKwBoPerson::GetAvatar());
}
