#include "OwnIniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {
QString Decode(const QByteArray& arBytes)
{
    QByteArray bytes = arBytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}

QString Unquote(const QString& sValue)
{
    if (sValue.size() >= 2) {
        const QChar first = sValue.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && sValue.back() == first)
            return sValue.mid(1, sValue.size() - 2);
    }
    return sValue;
}
} // namespace

TOwnIniFile::TOwnIniFile(const QString& sPfad)
{
    QFile file(sPfad);
    if (!file.open(QIODevice::ReadOnly))
        return;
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
            section = (end > 0 ? line.mid(1, end - 1) : line.mid(1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString id = Id(section, line.left(eq).trimmed());
        // The first occurrence counts, as on the platform the files come from.
        if (!m_arValues.contains(id))
            m_arValues.insert(id, Unquote(line.mid(eq + 1).trimmed()));
    }
}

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
