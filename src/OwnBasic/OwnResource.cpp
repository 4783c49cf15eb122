/*
 * Serves texts and custom resources from the Qt resource tree under ":/res/". The string table is
 * parsed once into a hash on the first lookup and kept for the life of the process. Custom
 * resources are opened on each call from a path built from their type and id. A missing custom
 * resource raises EOwnException, while a missing text comes back empty, and
 * FillStringsFromResource relies on that empty value to skip an entry or stop.
 */
#include "OwnResource.h"

#include "OwnException.h"

#include <QFile>
#include <QHash>

namespace {

QString CustomPath(int iId, const QString& sType)
{
    // The type comes before the id in the path: id 5 of type "IMG" gives ":/res/IMG/5".
    return QStringLiteral(":/res/%1/%2").arg(sType).arg(iId);
}

// The string table: one line per text, "<id><TAB><text>", UTF-8. "\n" and
// "\r" inside a text stand for the line-break characters.
QHash<int, QString> LoadStringTable()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/res/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    // Splitting on '\n' leaves the '\r' of CRLF lines, which is chopped below; a final newline
    // yields an empty last line, which is skipped.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // A line with no tab, or with the tab first (an empty id), is skipped.
        if (tab <= 0)
            continue;
        bool ok = false;
        // A non-numeric id such as "abc" skips the line; a repeated id replaces the earlier text,
        // because insert overwrites.
        const int id = line.left(tab).toInt(&ok);
        if (!ok)
            continue;
        QString text = line.mid(tab + 1);
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        text.replace(QLatin1String("\\r"), QLatin1String("\r"));
        table.insert(id, text);
    }
    return table;
}

} // namespace

QString LoadResourceText(int iId)
{
    // A function-local static, so the table is built on the first call only (thread-safe under
    // C++11) and is never reloaded; if the file cannot be opened, every lookup stays empty.
    static const QHash<int, QString> table = LoadStringTable();
    return table.value(iId);
}

bool HasCustomResource(int iId, const QString& sType)
{
    return QFile::exists(CustomPath(iId, sType));
}

QByteArray LoadCustomResource(int iId, const QString& sType)
{
    QFile file(CustomPath(iId, sType));
    if (!file.open(QIODevice::ReadOnly))
        throw EOwnException(
            QStringLiteral("Die Ressource %1 vom Typ %2 wurde nicht gefunden.").arg(iId).arg(sType));
    return file.readAll();
}

void CopyResourceToStream(int iId, const QString& sType, QIODevice& obStream)
{
    QFile file(CustomPath(iId, sType));
    if (!file.open(QIODevice::ReadOnly))
        throw EOwnException(
            QStringLiteral("Die Ressource %1 vom Typ %2 wurde nicht gefunden.").arg(iId).arg(sType));
    constexpr qint64 kBlock = 1048576;
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlock);
        // An empty read ends the copy even when atEnd is still false, as after a read error.
        if (block.isEmpty())
            break;
        // A short write throws, and whatever was written before it stays in the stream.
        if (obStream.write(block) != block.size())
            throw EOwnException(QStringLiteral("Die Ressource %1 konnte nicht kopiert werden.").arg(iId));
    }
}

void FillStringsFromResource(QStringList& obListe, int iBase, const QList<int>& arIds, bool fSkipMissing)
{
    obListe.clear();
    for (int id : arIds) {
        const QString text = LoadResourceText(iBase + id);
        // An existing but empty text counts as missing. Example: ids {1,2,3} with text 2 missing
        // gives [t1, t3] when skipping and only [t1] otherwise.
        if (text.isEmpty()) {
            if (fSkipMissing)
                continue;
            break;
        }
        obListe.append(text);
    }
}

QString RemoveChars(const QString& sText, const QString& sChars)
{
    QString result;
    result.reserve(sText.size());
    // Each UTF-16 code unit is tested on its own against sChars.
    for (QChar c : sText) {
        if (!sChars.contains(c))
            result.append(c);
    }
    return result;
}
