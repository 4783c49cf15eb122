#pragma once

#include "OwnIntList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TKwDataAccessor;
class TKwFtpClient;

// Publishes the home's journal types and titles, ratings, relationship kinds,
// online authors and their children to the homepage's FTP server, as the
// JSON files the homepage reads from /httpdocs/mvdDaten/<KundenKey>/.
//
// The homepage must never read a half-written export: the files go into a
// new folder beside the key's folder, and only when all of them are there
// does the new folder take the key's place. Whatever fails before leaves the
// previous export as it was. The local data are only read.
class TKwExportKonfigToOnline
{
public:
    TKwExportKonfigToOnline() = delete;

    // Runs the whole export and tells the user how it went. Called on the
    // window thread; the transfer itself runs on a worker while the window
    // keeps painting, and every message is shown on the window thread. The
    // export is built from the lists and settings of obAccessor.
    static void Execute(TKwDataAccessor& obAccessor);

    // The bytes of one file from the builder's list: the lines, each ended
    // by CR LF, with the umlauts written out, in Windows-1252.
    static QByteArray GetDateiInhalt(const QStringList& obListe);
    // "ä" -> "ae" and the other replacements the homepage relies on.
    static QString ReplaceUmlaute(const QString& sText);
    // Windows-1252; a character the code page lacks becomes "?".
    static QByteArray ToAnsi(const QString& sText);

    static QString GetBasisOrdner() { return QStringLiteral("/httpdocs/mvdDaten/"); }
    // The folders beside the key's folder that an export works with.
    static QString GetNeuOrdnerName(const QString& sKundenKey) { return sKundenKey + QStringLiteral(".neu"); }
    static QString GetAltOrdnerName(const QString& sKundenKey) { return sKundenKey + QStringLiteral(".alt"); }

    static QString PasswortFehltText(const QStringList& arNamen);
    static QString HomepagePasswortFehltText(const QStringList& arNamen);
    static QString FehlerText(const QString& sDetails);
    static QString ErfolgText();

private:
    struct TDatei
    {
        QString sName;
        QByteArray arInhalt;
    };

    // Every file of the export, built from the in-memory lists.
    static QList<TDatei> BuildDateien(TKwDataAccessor& obAccessor, const TOwnIntList& arErfasser);
    // What is wrong with the export settings, or empty.
    static QString CheckEinstellungen();
    // The transfer; raises EOwnException on a failure that leaves the
    // homepage's export unchanged. Problems after the switch that the
    // homepage does not see are added to arHinweise.
    static void Uebertragen(TKwFtpClient& obFtp, const QString& sKundenKey, const QList<TDatei>& arDateien,
                            QStringList& arHinweise);
    // Removes an export folder: the export's files in it, then the folder.
    static void DeleteOnlineFolder(TKwFtpClient& obFtp, const QString& sOrdner);
    // Whether the listing holds an entry of exactly that name.
    static bool IsInListing(const QStringList& arNamen, const QString& sName);
    static bool IsExportDatei(const QString& sName);
};
