#pragma once

#include <QHash>
#include <QString>

// A read-only INI file as the platform the configuration files come from
// reads them: section and key names are matched without regard to case,
// values are taken as written (trimmed, one pair of enclosing quotes
// removed), with no escapes and no lists. A value like "\\server\share" or a
// password with a comma or a percent sign arrives unchanged. The file is read
// as UTF-8 when it is valid UTF-8, else as Windows-1252.
class TOwnIniFile
{
public:
    explicit TOwnIniFile(const QString& sPfad);

    bool Exists() const { return m_fExists; }
    bool Contains(const QString& sSection, const QString& sKey) const;
    // The value, or sDefault when the file, the section or the key is missing.
    QString Value(const QString& sSection, const QString& sKey, const QString& sDefault = QString()) const;

    // The text of a configuration file: UTF-16 with its byte-order mark,
    // UTF-8 when valid, else Windows-1252; line ends as "\n".
    static QString Decode(const QByteArray& arBytes);

private:
    static QString Id(const QString& sSection, const QString& sKey);

    bool m_fExists = false;
    QHash<QString, QString> m_arValues; // "section\nkey" in lower case -> value
};
