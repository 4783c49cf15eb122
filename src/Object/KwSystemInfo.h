#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One library or icon set the program uses, with the version found in the
// running process where the library tells it.
struct TKwFramework
{
    QString sName;
    QString sVersion;
    QString sAutor;
    QString sAdresse;
    QString sLizenz;
};

// What the information dialogs show: the program's version, the change
// history, the system report that support asks for and the list of the
// libraries used. No widgets here: the dialogs only display these texts.
//
// The report keeps the layout of the program's Windows original, so that
// support reads reports of both the same way: sections framed by dashed
// lines, one "label | value" row per fact. Rows the platform has no source
// for say so instead of disappearing. The configuration file is part of the
// report and the report is sent to support, so every secret in it is masked.
class TKwSystemInfo
{
public:
    // sRoot is where /etc, /proc and /sys are read from; tests give a folder
    // of their own. The other facts come from the running system.
    explicit TKwSystemInfo(const QString& sRoot = QStringLiteral("/"));

    // The whole report, lines separated by "\n".
    QString GetReport() const;

    // Layout of the report.
    static constexpr int kLabelBreite = 24;
    // "%-24s| %s": a longer label is never cut, the bar moves right.
    static QString Zeile(const QString& sLabel, const QString& sWert);
    static QString Trennlinie();     // 24 "-", "+", 55 "-"
    static QString Abschlusslinie(); // 24 "=", "+", 55 "="
    static QString NichtVerfuegbar();

    // The text of a configuration file with the value of every secret key
    // masked, also where the line is commented out. Further, each secret the
    // installation uses now is masked wherever it stands in the text.
    static QString MaskiereGeheimnisse(const QString& sKonfiguration);
    // Whether a key of the configuration file names a secret (passwords,
    // keys, the salt), whatever its case.
    static bool IstGeheimerSchluessel(const QString& sKey);

    // KEY=VALUE pairs of an os-release file, quotes and escapes resolved.
    static QHash<QString, QString> ParseOsRelease(const QString& sText);

    // The running program's version: four numbers ("1.0.0.0") and the
    // short form of the first three ("1.0.0"); see TOwnFileVersionInfoQuickAccess.
    static QString GetVersionLong();
    static QString GetVersion();

    // The change history carried as text resource 10 (Windows-1252).
    static QString GetHistoryText();

    // The libraries and the icon set, each with the version the running
    // process uses, its authors, address and licence.
    static QList<TKwFramework> GetFrameworks();
    static QString GetFrameworkText();

private:
    QString Datei(const QString& sRelativ) const;
    QString LiesWert(const QString& sRelativ) const;

    QString m_sRoot;
};
