#pragma once

#include "OwnDateTime.h"
#include "OwnIntList.h"

#include <QList>
#include <QString>

class TKwBoJournalVorlageListe;
class TKwBoNotizBasic;
class TKwBoNotizTitelListe;
class TKwBoQualiVorlageListe;
class TKwBoPerson;
class TKwBoEinstellungen;

// Where things live on disk, id-to-text conversions and date ranges. Every
// folder returned ends with a delimiter and lies relative to the program
// folder unless the configuration file says otherwise.
class TKwHelper
{
public:
    TKwHelper() = delete;

    static QString GetApplName();
    static QString GetApplPfad();
    static QString GetConfigPfad();
    static QString GetConfigFileName();
    // From the configuration file (section "Pfad", key "DB"); not created here.
    static QString GetDBPfad();
    // The folder as the configuration file names it; empty when it names none
    // (the default folder beside the program applies then).
    static QString GetDBPfadKonfiguriert();
    static QString GetDBFileName();
    // A folder of the user's own (mode 0700), created when missing.
    static QString GetApplTempPfad();
    // Removes the files left in it (on close, and at the next start after a crash).
    static void ClearApplTempPfad();
    static QString GetEnvironmentPfad(const QString& sVariable);
    static QString GetLogPfad();
    static QString GetUpdatePfad();
    static QString GetSupportPfad();
    static QString GetSupportExePfadName();
    static QString GetDatabaseAnhangBasicName();
    static QString GetDatabaseAnhangNameSpez(int iNummer, bool fMitExtension);

    // SHA-256 of the UTF-8 bytes, 64 lower-case hex digits.
    static QString GetHashSHA256(const QString& sText);
    // How older databases kept a password: the digest of the password
    // followed by the installation's salt. Only checked (and replaced at the
    // next login), never written any more (TKwPasswortHasher).
    static QString GetPasswortHash(const QString& sPasswort);

    // The title of the journal or quali type iTypID in obTitel (empty when
    // there is none), and its first four characters.
    static QString GetNotizTypTitel(const TKwBoNotizTitelListe& obTitel, qint32 iTypID);
    static QString GetNotizTypTitelKurz(const TKwBoNotizTitelListe& obTitel, qint32 iTypID);
    // The title of the template an entry was made from, looked up in the
    // template list of its kind; empty when there is none.
    static QString GetVorlageTitel(const TKwBoNotizBasic* obNotiz,
                                   const TKwBoJournalVorlageListe& obJournalVorlagen,
                                   const TKwBoQualiVorlageListe& obQualiVorlagen);
    static QString GetBeziehungTypAsString(qint32 iBeziehungTyp);
    static QList<qint32> GetFunktionAllMitarbeiter();

    // Function ids as two-digit numbers, concatenated: [1, 11] -> "0111".
    static QString GetFunktionListAsDbStr(const TOwnIntList& arFunktionen);
    // The reverse; a pair that is not a number raises EOwnException and
    // leaves the list unchanged. A trailing single character is ignored.
    static void GetFunktionListFromDbStr(const QString& sDbStr, TOwnIntList& arFunktionen);

    // Date range by id (1-10); other ids leave both dates unchanged.
    static void ConvertDatumIdsToVonBis(int iDatumId, TDateTime& dtVon, TDateTime& dtBis);

    // Logger level from the settings: 1 off, 2 error, 3 info, 4 debug.
    static void SetLoggerConfig(const TKwBoEinstellungen& obEinstellungen);

    static void LoadProfilBildAvatar(TKwBoPerson* obPerson);
};
