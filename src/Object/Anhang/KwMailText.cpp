#include "KwMailText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <cctype>

namespace {

QString DecodeUndeclared(const QByteArray& arDaten)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(arDaten);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    return cp1252.decode(arDaten);
}

QByteArray DecodeQ(const QByteArray& arText)
{
    QByteArray out;
    out.reserve(arText.size());
    for (qsizetype i = 0; i < arText.size(); ++i) {
        const char c = arText[i];
        if (c == '_') {
            out += ' ';
        } else if (c == '=' && i + 2 < arText.size() &&
                   std::isxdigit(static_cast<unsigned char>(arText[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(arText[i + 2]))) {
            out += QByteArray::fromHex(arText.mid(i + 1, 2));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

struct TWort
{
    bool fKodiert = false;
    QByteArray arCharset;
    QByteArray arBytes; // decoded bytes of an encoded word, raw text otherwise
};

} // namespace

QString KwMailText::DecodeCharset(const QByteArray& arDaten, const QByteArray& arCharset)
{
    QByteArray name = arCharset.trimmed().toLower();
    // RFC 2231 language suffix: "utf-8*de"
    if (const qsizetype star = name.indexOf('*'); star >= 0)
        name.truncate(star);
    if (name.isEmpty() || name == "us-ascii" || name == "ascii" || name == "unknown-8bit")
        return DecodeUndeclared(arDaten);
    // Mails declared ISO-8859-1 routinely use the Windows-1252 characters
    // (euro sign, typographic quotes) in the range ISO-8859-1 leaves to
    // control codes; Windows-1252 agrees with it everywhere else.
    const bool latin1 = name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "l1";
    QStringDecoder decoder(latin1 ? QByteArray("windows-1252") : name);
    if (!decoder.isValid())
        return DecodeUndeclared(arDaten);
    QString text = decoder.decode(arDaten);
    // The converters of some multibyte charsets put the control character
    // SUB where bytes cannot be decoded; it is a replacement, not content,
    // unless the bytes themselves held it.
    if (!arDaten.contains('\x1a'))
        text.replace(QChar(0x1a), QChar(QChar::ReplacementCharacter));
    return text;
}

QString KwMailText::DecodeHeader(const QByteArray& arRaw)
{
    // unfold: a line break followed by white space is that white space
    QByteArray raw = arRaw;
    raw.replace("\r\n", "\n");
    static const QRegularExpression fold(QStringLiteral("\n(?=[ \t])"));
    QString unfolded = QString::fromLatin1(raw);
    unfolded.remove(fold);
    unfolded.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray text = unfolded.toLatin1();

    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([bBqQ])\\?([^?\\s]*)\\?="));
    QList<TWort> teile;
    qsizetype pos = 0;
    QRegularExpressionMatchIterator it = word.globalMatch(QString::fromLatin1(text));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > pos)
            teile.append({false, QByteArray(), text.mid(pos, m.capturedStart() - pos)});
        TWort w;
        w.fKodiert = true;
        w.arCharset = m.captured(1).toLatin1();
        const QByteArray inhalt = m.captured(3).toLatin1();
        if (m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            // Each word is decoded alone: its padding ends it.
            w.arBytes = QByteArray::fromBase64(inhalt);
        } else {
            w.arBytes = DecodeQ(inhalt);
        }
        teile.append(w);
        pos = m.capturedEnd();
    }
    if (pos < text.size())
        teile.append({false, QByteArray(), text.mid(pos)});

    QString result;
    for (qsizetype i = 0; i < teile.size(); ++i) {
        const TWort& t = teile[i];
        if (!t.fKodiert) {
            // white space alone between two encoded words goes
            const bool zwischen = i > 0 && i + 1 < teile.size() && teile[i - 1].fKodiert &&
                                  teile[i + 1].fKodiert && t.arBytes.trimmed().isEmpty();
            if (!zwischen)
                result += DecodeUndeclared(t.arBytes);
            continue;
        }
        // the bytes of the following words of the same charset join
        QByteArray bytes = t.arBytes;
        qsizetype j = i;
        while (j + 2 < teile.size() && !teile[j + 1].fKodiert && teile[j + 1].arBytes.trimmed().isEmpty() &&
               teile[j + 2].fKodiert && teile[j + 2].arCharset.toLower() == t.arCharset.toLower()) {
            bytes += teile[j + 2].arBytes;
            j += 2;
        }
        result += DecodeCharset(bytes, t.arCharset);
        i = j;
    }
    return result.trimmed();
}

QString KwMailText::Unflow(const QString& sText, bool fDelSp)
{
    QString text = sText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    QString result;
    QString offen; // a flowed paragraph not yet ended
    int offenTiefe = -1;
    auto abschliessen = [&](bool fNeueZeile) {
        if (offenTiefe >= 0) {
            result += QString(offenTiefe, QLatin1Char('>')) +
                      (offenTiefe > 0 ? QStringLiteral(" ") : QString()) + offen;
            if (fNeueZeile)
                result += QLatin1Char('\n');
        }
        offen.clear();
        offenTiefe = -1;
    };
    for (qsizetype n = 0; n < zeilen.size(); ++n) {
        QString zeile = zeilen[n];
        int tiefe = 0;
        while (tiefe < zeile.size() && zeile[tiefe] == QLatin1Char('>'))
            ++tiefe;
        zeile = zeile.mid(tiefe);
        if (zeile.startsWith(QLatin1Char(' ')))
            zeile.remove(0, 1); // space-stuffing
        if (offenTiefe >= 0 && tiefe != offenTiefe)
            abschliessen(true);
        const bool signatur = zeile == QLatin1String("-- ");
        const bool weich = !signatur && zeile.endsWith(QLatin1Char(' '));
        if (weich && fDelSp)
            zeile.chop(1);
        offen += zeile;
        offenTiefe = tiefe;
        if (!weich)
            abschliessen(n + 1 < zeilen.size());
    }
    abschliessen(false);
    return result;
}
