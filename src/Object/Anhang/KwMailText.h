#pragma once

#include <QByteArray>
#include <QString>

// The text rules of mails the mail reader needs beyond what the MIME parser
// does: header words (RFC 2047), charsets, flowed text (RFC 3676).
namespace KwMailText {

// A raw header value, folded or not, with its encoded words decoded. Each
// encoded word is decoded on its own (a base64 word ends with its own
// padding); the bytes of adjacent words of one charset are joined before
// they become text, so a character split across two words comes out whole.
// White space between two encoded words goes, other white space stays.
QString DecodeHeader(const QByteArray& arRaw);

// Bytes in the named charset as text. Undeclared, ASCII or unknown charsets:
// UTF-8 when valid, else Windows-1252; ISO-8859-1 as Windows-1252. Bytes the
// charset cannot decode become U+FFFD, never a control character.
QString DecodeCharset(const QByteArray& arDaten, const QByteArray& arCharset);

// Text sent as format=flowed: soft line breaks (a line ending in a blank)
// joined, space-stuffing removed, quote depths kept apart; with fDelSp the
// blank before a soft break goes too.
QString Unflow(const QString& sText, bool fDelSp);

} // namespace KwMailText
