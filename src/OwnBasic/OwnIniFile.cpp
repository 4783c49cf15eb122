/*
 * Parses an INI file once, in the constructor, into a hash keyed by lower-cased section and key,
 * after Decode has turned the raw bytes into text. Contains and Value only look up that hash, so
 * later changes to the file are not seen.
 */
#include "OwnIniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {
QString Unquote(const QString& sValue)
{
    if (sValue.size() >= 2) {
        const QChar first = sValue.front();
        // A pair of the same quote at both ends is removed, so 'x' gives x; a lone quote or
        // mismatched quotes stay as written.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && sValue.back() == first)
            return sValue.mid(1, sValue.size() - 2);
    }
    return sValue;
}
} // namespace

QString TOwnIniFile::Decode(const QByteArray& arBytes)
{
    QByteArray bytes = arBytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Editors on the platform the files come from also save "Unicode".
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence anywhere makes the whole text be decoded again as Windows-1252.
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(bytes);
    // Every line end counts, a lone CR too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TOwnIniFile::TOwnIniFile(const QString& sPfad)
{
    QFile file(sPfad);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Set as soon as the file opens, so an empty or comment-only file still counts as existing.
    m_fExists = true;
    // A configuration file is a few lines; anything huge is not one.
    const QString text = Decode(file.read(1 << 20));
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // A missing ']' takes the rest of the line, so "[Main" gives Main; pairs before any
            // section header go under the empty section name.
            section = (end > 0 ? line.mid(1, end - 1) : line.mid(1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines with an empty key, such as "=x".
        if (eq <= 0)
            continue;
        const QString id = Id(section, line.left(eq).trimmed());
        // The first occurrence counts, as on the platform the files come from.
        if (!m_arValues.contains(id))
            m_arValues.insert(id, Unquote(line.mid(eq + 1).trimmed()));
    }
}

// No name can hold '\n', since the text was split on it, so different section and key pairs never
// share an id; section A with key Pfad gives "a\npfad".
QString TOwnIniFile::Id(const QString& sSection, const QString& sKey)
{
    return sSection.toLower() + QLatin1Char('\n') + sKey.toLower();
}

bool TOwnIniFile::Contains(const QString& sSection, const QString& sKey) const
{
    return m_arValues.contains(Id(sSection, sKey));
}

QString TOwnIniFile::Value(const QString& sSection, const QString& sKey, const QString& sDefault) const
{
    const auto it = m_arValues.constFind(Id(sSection, sKey));
    return it == m_arValues.constEnd() ? sDefault : it.value();
}
