#include "KwHelperOutlookMail.h"

#include "KwMailText.h"
#include "OwnText.h"
#include "OwnUserPrompt.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

#include <fcntl.h>
#include <gmime/gmime.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

namespace {
const char* const kMimeRfc822 = "message/rfc822";
// The first bytes of every compound document (the .msg container).
const QByteArray kOleSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");
// Enough of the start of a file to tell the kinds apart.
constexpr qint64 kKopfBytes = 4096;
// No mail program writes a header of this size; parsing one takes long.
constexpr qsizetype kMaxKopfBytes = 1 << 20;
// Decoded bytes read from a MIME text part: enough for kMaxBodyChars
// characters in any charset (UTF-8 needs at most 4 bytes per 2 code units,
// 3 per single one), so that a huge part is never decoded in full.
constexpr qsizetype kMaxRohBytes = 4 * TKwHelperOutlookMail::kMaxBodyChars;
// Parts nested deeper than this are not searched for the text.
constexpr int kMaxTiefe = 32;

struct TGObjectUnref
{
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <class T> using TGPtr = std::unique_ptr<T, TGObjectUnref>;

struct TGErrorFree
{
    void operator()(GError* p) const { g_error_free(p); }
};
using TGErrorPtr = std::unique_ptr<GError, TGErrorFree>;

struct TParserOptionsFree
{
    void operator()(GMimeParserOptions* p) const { g_mime_parser_options_free(p); }
};

void InitLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        gsf_init();
    });
}

// File names as the C libraries expect them: UTF-8 on Windows (GLib), the
// local file-system encoding elsewhere.
QByteArray LibFileName(const QString& sPfad)
{
#ifdef Q_OS_WIN
    return sPfad.toUtf8();
#else
    return QFile::encodeName(sPfad);
#endif
}

enum class TArt
{
    Unbekannt,
    Rfc822,
    Msg
};

// An RFC 5322 message starts with a header field ("Name:"), possibly after
// the "From " line of an mbox file; a .msg file with the compound-document
// signature. The file name does not count: mail programs name saved mails
// freely.
TArt Classify(const QByteArray& arKopf, bool* pfMbox)
{
    *pfMbox = false;
    if (arKopf.startsWith(kOleSignature))
        return TArt::Msg;
    qsizetype i = 0;
    if (arKopf.startsWith("From ")) {
        i = arKopf.indexOf('\n');
        if (i < 0)
            return TArt::Unbekannt;
        ++i;
        *pfMbox = true;
    }
    const qsizetype nameStart = i;
    while (i < arKopf.size() && arKopf[i] >= 33 && arKopf[i] <= 126 && arKopf[i] != ':')
        ++i;
    if (i == nameStart)
        return TArt::Unbekannt;
    while (i < arKopf.size() && (arKopf[i] == ' ' || arKopf[i] == '\t'))
        ++i;
    return i < arKopf.size() && arKopf[i] == ':' ? TArt::Rfc822 : TArt::Unbekannt;
}

// A text of header fields alone (e.g. "Hinweis: ...") is no mail: at least
// one of the fields every mail program writes must be there.
bool HasMailHeader(GMimeMessage* obMessage)
{
    static const char* const kFelder[] = {"From", "Sender", "Subject", "Date", "Message-ID", "To"};
    return std::any_of(std::begin(kFelder), std::end(kFelder), [obMessage](const char* sFeld) {
        return g_mime_object_get_header(GMIME_OBJECT(obMessage), sFeld) != nullptr;
    });
}

QString FirstAddress(InternetAddressList* obListe, int iTiefe = 0)
{
    if (!obListe || iTiefe > 1)
        return QString();
    const int count = internet_address_list_length(obListe);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(obListe, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
            if (addr && *addr)
                return QString::fromUtf8(addr);
        } else if (INTERNET_ADDRESS_IS_GROUP(address)) {
            const QString member =
                FirstAddress(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), iTiefe + 1);
            if (!member.isEmpty())
                return member;
        }
    }
    return QString();
}

// The first text/plain part that is not an attachment. Attached mails are
// not entered: their text is not this mail's.
GMimePart* FindPlainText(GMimeObject* obObjekt, int iTiefe = 0)
{
    if (!obObjekt || iTiefe > kMaxTiefe)
        return nullptr;
    if (GMIME_IS_MULTIPART(obObjekt)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(obObjekt);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i) {
            if (GMimePart* part = FindPlainText(g_mime_multipart_get_part(multipart, i), iTiefe + 1))
                return part;
        }
        return nullptr;
    }
    if (!GMIME_IS_PART(obObjekt))
        return nullptr;
    GMimePart* part = GMIME_PART(obObjekt);
    GMimeContentType* type = g_mime_object_get_content_type(obObjekt);
    if (type && g_mime_content_type_is_type(type, "text", "plain") && !g_mime_part_is_attachment(part))
        return part;
    return nullptr;
}

// The part's content with its transfer encoding (base64, quoted-printable,
// uuencode) removed, converted from its charset; only the start of a huge
// part is read.
QString DecodeTextPart(GMimePart* obPart)
{
    GMimeDataWrapper* content = g_mime_part_get_content(obPart);
    if (!content)
        return QString();
    GMimeStream* raw = g_mime_data_wrapper_get_stream(content);
    if (!raw)
        return QString();
    g_mime_stream_reset(raw);
    TGPtr<GMimeStream> filtered(g_mime_stream_filter_new(raw));
    switch (g_mime_data_wrapper_get_encoding(content)) {
    case GMIME_CONTENT_ENCODING_BASE64:
    case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
    case GMIME_CONTENT_ENCODING_UUENCODE: {
        TGPtr<GMimeFilter> decoder(g_mime_filter_basic_new(g_mime_data_wrapper_get_encoding(content), FALSE));
        g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), decoder.get());
        break;
    }
    default:
        break;
    }
    QByteArray daten;
    QByteArray block(TKwHelperOutlookMail::kBlockBytes, Qt::Uninitialized);
    while (daten.size() < kMaxRohBytes) {
        const ssize_t read = g_mime_stream_read(filtered.get(), block.data(), size_t(block.size()));
        if (read <= 0)
            break;
        daten.append(block.constData(), qsizetype(read));
    }
    QString text = KwMailText::DecodeCharset(
        daten, QByteArray(g_mime_object_get_content_type_parameter(GMIME_OBJECT(obPart), "charset")));
    // Flowed text: the sender's soft line breaks are no line breaks.
    const QByteArray format = g_mime_object_get_content_type_parameter(GMIME_OBJECT(obPart), "format");
    if (format.trimmed().toLower() == "flowed") {
        const QByteArray delsp = g_mime_object_get_content_type_parameter(GMIME_OBJECT(obPart), "delsp");
        text = KwMailText::Unflow(text, delsp.trimmed().toLower() == "yes");
    }
    return text;
}

// The raw values of the header fields of that name, in their order.
QList<QByteArray> RawHeaders(GMimeObject* obObjekt, const char* sName)
{
    QList<QByteArray> werte;
    GMimeHeaderList* liste = g_mime_object_get_header_list(obObjekt);
    const int count = liste ? g_mime_header_list_get_count(liste) : 0;
    for (int i = 0; i < count; ++i) {
        GMimeHeader* header = g_mime_header_list_get_header_at(liste, i);
        if (qstricmp(g_mime_header_get_name(header), sName) == 0)
            werte.append(QByteArray(g_mime_header_get_raw_value(header)));
    }
    return werte;
}

// What a Content-Type field names, without its parameters, for comparing.
QByteArray MediaType(const QByteArray& arRaw)
{
    return arRaw.left(arRaw.indexOf(';')).simplified().toLower();
}

// Whether the part's header names two different media types.
bool ZweiInhaltsarten(GMimeObject* obObjekt)
{
    QList<QByteArray> typen;
    for (const QByteArray& typ : RawHeaders(obObjekt, "Content-Type"))
        if (!typen.contains(MediaType(typ)))
            typen.append(MediaType(typ));
    return typen.size() > 1;
}

// Leading blank lines and a UTF-8 byte-order mark are no part of the mail.
qsizetype LeadingJunk(const QByteArray& arKopf)
{
    qsizetype i = arKopf.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        qsizetype j = i;
        while (j < arKopf.size() && (arKopf[j] == ' ' || arKopf[j] == '\t'))
            ++j;
        if (j < arKopf.size() && (arKopf[j] == '\n' || arKopf[j] == '\r')) {
            i = j + 1;
            continue;
        }
        return i;
    }
}

// Where the header ends (the empty line), within the first iMax bytes; -1
// when it does not end there.
qsizetype HeaderEnd(const QByteArray& arDaten, qsizetype iMax)
{
    const QByteArray anfang = arDaten.left(iMax);
    const qsizetype lf = anfang.indexOf("\n\n");
    const qsizetype crlf = anfang.indexOf("\r\n\r\n");
    if (lf < 0)
        return crlf;
    return crlf < 0 ? lf : qMin(lf, crlf);
}

// A .msg property stream by name; the names of compound documents are
// compared without regard to case.
TGPtr<GsfInput> MsgChild(GsfInfile* obOle, const char* sName)
{
    const int count = gsf_infile_num_children(obOle);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(obOle, i);
        if (name && qstricmp(name, sName) == 0)
            return TGPtr<GsfInput>(gsf_infile_child_by_index(obOle, i));
    }
    return nullptr;
}

// Reads as the platform mail client's body stream is read: blocks of 64 KiB
// until the stream ends, no further block once 256 KiB are in. A stream
// that cannot be read to its stated end is damaged: *pfBeschaedigt.
QByteArray ReadBlocks(GsfInput* obInput, bool* pfBeschaedigt)
{
    QByteArray daten;
    while (daten.size() < TKwHelperOutlookMail::kMaxBodyBytes) {
        const gsf_off_t remaining = gsf_input_remaining(obInput);
        if (remaining <= 0)
            break;
        const qsizetype count = qsizetype(std::min<gsf_off_t>(TKwHelperOutlookMail::kBlockBytes, remaining));
        const qsizetype old = daten.size();
        daten.resize(old + count);
        if (!gsf_input_read(obInput, size_t(count), reinterpret_cast<guint8*>(daten.data()) + old)) {
            daten.resize(old);
            *pfBeschaedigt = true;
            break;
        }
    }
    return daten;
}

// A property of type PT_LONG from the property table of the message, or 0.
quint32 MsgLong(GsfInfile* obOle, quint16 iPropertyId, bool* pfBeschaedigt)
{
    TGPtr<GsfInput> tabelle = MsgChild(obOle, "__properties_version1.0");
    if (!tabelle)
        return 0;
    const QByteArray daten = ReadBlocks(tabelle.get(), pfBeschaedigt);
    // the message's own table: a 32-byte head, then 16 bytes a property
    // (tag: type in the low, id in the high half; flags; value)
    for (qsizetype i = 32; i + 16 <= daten.size(); i += 16) {
        const auto* p = reinterpret_cast<const uchar*>(daten.constData() + i);
        const quint32 tag = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        if (tag == (quint32(iPropertyId) << 16 | 0x0003u))
            return quint32(p[8]) | quint32(p[9]) << 8 | quint32(p[10]) << 16 | quint32(p[11]) << 24;
    }
    return 0;
}

// The charset of a Windows code page number; empty for one not known here.
QByteArray CodePageCharset(quint32 iCodePage)
{
    switch (iCodePage) {
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 1200:
        return "UTF-16LE";
    case 20127:
        return "US-ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 50220:
    case 50221:
    case 50222:
        return "ISO-2022-JP";
    case 51932:
        return "EUC-JP";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    if (iCodePage >= 1250 && iCodePage <= 1258)
        return "windows-" + QByteArray::number(iCodePage);
    if (iCodePage >= 28591 && iCodePage <= 28605)
        return "ISO-8859-" + QByteArray::number(iCodePage - 28590);
    return QByteArray();
}

// A string property by its property id: the Unicode stream (type 001F,
// UTF-16LE) when there is one, else the 8-bit stream (type 001E) in the
// message's code page, Windows-1252 when it names none. Nothing when
// neither exists.
std::optional<QString> ReadMsgString(GsfInfile* obOle, quint16 iPropertyId, const QByteArray& arCharset,
                                     bool* pfBeschaedigt)
{
    const QByteArray name =
        "__substg1.0_" + QByteArray::number(iPropertyId, 16).rightJustified(4, '0').toUpper();
    // The format ends a string property with a zero character: that one is
    // a terminator, any other zero inside is removed with the text's other
    // control characters.
    auto ohneEnde = [](QString sText) {
        while (sText.endsWith(QChar(u'\0')))
            sText.chop(1);
        return TKwHelperOutlookMail::CutBody(sText);
    };
    if (TGPtr<GsfInput> input = MsgChild(obOle, (name + "001F").constData())) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return ohneEnde(decoder.decode(ReadBlocks(input.get(), pfBeschaedigt)));
    }
    if (TGPtr<GsfInput> input = MsgChild(obOle, (name + "001E").constData())) {
        return ohneEnde(
            KwMailText::DecodeCharset(ReadBlocks(input.get(), pfBeschaedigt),
                                      arCharset.isEmpty() ? QByteArray("windows-1252") : arCharset));
    }
    return std::nullopt;
}

// MAPI property ids: PR_SUBJECT, PR_BODY, PR_SENDER_EMAIL_ADDRESS,
// PR_INTERNET_CPID, PR_MESSAGE_CODEPAGE.
constexpr quint16 kIdSubject = 0x0037;
constexpr quint16 kIdBody = 0x1000;
constexpr quint16 kIdSenderEmail = 0x0C1F;
constexpr quint16 kIdInternetCpid = 0x3FDE;
constexpr quint16 kIdMessageCodepage = 0x3FFD;

// Control characters other than the white-space ones mean the "text" is
// binary data. Zero characters alone do not: mail programs leave them in
// texts, and they are removed with the other control characters.
bool IsBinary(const QString& sText)
{
    return std::any_of(sText.cbegin(), sText.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u > 0 && u < 0x20 && u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r') ||
               u == 0x7F;
    });
}

// What enters the program from a mail: without control characters other
// than tab and line breaks (a text is never cut at a zero character).
QString Sauber(const QString& sText)
{
    return OwnText::OhneSteuerzeichen(sText);
}
} // namespace

bool TKwHelperOutlookMail::ContainsMail(const QMimeData& obData)
{
    return obData.hasFormat(QLatin1String(kMimeRfc822)) || obData.hasUrls();
}

bool TKwHelperOutlookMail::ReadFromMimeData(const QMimeData& obData)
{
    Clear();
    const QList<QUrl> urls = obData.urls();
    const bool hasRfc822 = obData.hasFormat(QLatin1String(kMimeRfc822));
    // Each url is one dropped message; message/rfc822 data is the one mail
    // itself (mail programs may offer both for the same mail).
    const qsizetype count = urls.isEmpty() ? (hasRfc822 ? 1 : 0) : urls.size();
    if (count == 0)
        return false;
    if (count > 1)
        return Report(TFehler::MehrereMails, QString());
    if (hasRfc822)
        return ReadFromBytes(obData.data(QLatin1String(kMimeRfc822)));
    const QUrl& url = urls.first();
    if (!url.isLocalFile())
        return Report(TFehler::KeinMail, url.fileName());
    return ReadFromFile(url.toLocalFile());
}

bool TKwHelperOutlookMail::ReadFromFile(const QString& sPfad)
{
    Clear();
    const QString name = QFileInfo(sPfad).fileName();
    QFile file(sPfad);
    if (!QFileInfo(sPfad).isFile() || !file.open(QIODevice::ReadOnly))
        return Report(TFehler::NichtLesbar, name);
    // enough to find the end of a header of the greatest size taken
    const QByteArray anfang = file.read(kMaxKopfBytes + 4);
    const qint64 groesse = file.size();
    file.close();
    const qsizetype junk = LeadingJunk(anfang);
    bool mbox = false;
    switch (Classify(anfang.mid(junk, kKopfBytes), &mbox)) {
    case TArt::Msg:
        return Report(ReadMsg(QByteArray(), sPfad), name);
    case TArt::Rfc822:
        if (HeaderEnd(anfang.mid(junk), kMaxKopfBytes) < 0 && groesse - junk > kMaxKopfBytes)
            return Report(TFehler::KopfZuGross, name);
        return Report(ReadRfc822(QByteArray(), sPfad, mbox, junk), name);
    case TArt::Unbekannt:
        break;
    }
    return Report(TFehler::KeinMail, name);
}

bool TKwHelperOutlookMail::ReadFromBytes(const QByteArray& arDaten)
{
    Clear();
    const qsizetype junk = LeadingJunk(arDaten.left(kMaxKopfBytes));
    bool mbox = false;
    switch (Classify(arDaten.mid(junk, kKopfBytes), &mbox)) {
    case TArt::Msg:
        return Report(ReadMsg(arDaten, QString()), QString());
    case TArt::Rfc822:
        // Refused before parsing: a huge header would keep the window frozen.
        if (HeaderEnd(arDaten.mid(junk, kMaxKopfBytes + 4), kMaxKopfBytes) < 0 &&
            arDaten.size() - junk > kMaxKopfBytes)
            return Report(TFehler::KopfZuGross, QString());
        return Report(ReadRfc822(arDaten.mid(junk), QString(), mbox, 0), QString());
    case TArt::Unbekannt:
        break;
    }
    return Report(TFehler::KeinMail, QString());
}

QString TKwHelperOutlookMail::TextNurEinMail()
{
    return QStringLiteral("Bitte ziehen Sie gleichzeitig nur ein Mail ins Programm!");
}

QString TKwHelperOutlookMail::TextKeinMail(const QString& sDateiname)
{
    const QString was = sDateiname.isEmpty() ? QStringLiteral("Der Inhalt")
                                             : QStringLiteral("Die Datei \"%1\"").arg(sDateiname);
    return was + QStringLiteral(" ist kein Mail!\r\n\r\nEs können nur Mails (.eml oder .msg) ins Programm "
                                "gezogen werden!");
}

QString TKwHelperOutlookMail::TextNichtLesbar(const QString& sDateiname)
{
    return QStringLiteral(
               "Auf die Datei \"%1\" kann nicht zugegriffen werden. Entweder ist sie soeben gelöscht "
               "worden oder ein anderes Programm blockiert sie!")
        .arg(sDateiname);
}

QString TKwHelperOutlookMail::TextKeinText()
{
    return QStringLiteral(
        "Das Mail enthält keinen Text!\r\n\r\nEs können nur Mails mit einem reinen Textteil "
        "(kein HTML-Mail) übernommen werden!");
}

QString TKwHelperOutlookMail::TextBeschaedigt(const QString& sDateiname)
{
    if (sDateiname.isEmpty())
        return QStringLiteral("Das Mail ist beschädigt und kann nicht gelesen werden.");
    return QStringLiteral("Die Datei \"%1\" ist beschädigt und kann nicht gelesen werden.").arg(sDateiname);
}

QString TKwHelperOutlookMail::TextKopfZuGross()
{
    return QStringLiteral("Der Kopf des Mails ist grösser als 1 MB. Ein solches Mail kann nicht übernommen "
                          "werden.");
}

QString TKwHelperOutlookMail::TextZweiInhaltsarten()
{
    return QStringLiteral("Das Mail nennt zwei verschiedene Inhaltsarten (Content-Type) und kann darum nicht "
                          "sicher gelesen werden. Bitte lassen Sie es sich noch einmal senden.");
}

QString TKwHelperOutlookMail::TextBinaererText()
{
    return QStringLiteral("Der Text des Mails enthält binäre Daten und kann nicht übernommen werden!");
}

QString TKwHelperOutlookMail::CutBody(const QString& sText)
{
    qsizetype length = std::min(sText.size(), kMaxBodyChars);
    if (length > 0 && length < sText.size() && sText[length - 1].isHighSurrogate())
        --length;
    return sText.left(length);
}

void TKwHelperOutlookMail::Clear()
{
    m_sSender.clear();
    m_sMessage.clear();
    m_sSubject.clear();
}

bool TKwHelperOutlookMail::Report(TFehler eFehler, const QString& sDateiname)
{
    if (eFehler == TFehler::Keiner)
        return true;
    Clear();
    switch (eFehler) {
    case TFehler::Keiner:
        break;
    case TFehler::MehrereMails:
        // A plain message box, as the platform mail reader shows it.
        TOwnUserPrompt::Get().Show(TOwnPromptKind::Plain, TextNurEinMail(), TOwnPromptButtons::Ok);
        break;
    case TFehler::NichtLesbar:
        TOwnUserPrompt::Error(TextNichtLesbar(sDateiname));
        break;
    case TFehler::KeinMail:
        TOwnUserPrompt::Error(TextKeinMail(sDateiname));
        break;
    case TFehler::KeinText:
        TOwnUserPrompt::Error(TextKeinText());
        break;
    case TFehler::BinaererText:
        TOwnUserPrompt::Error(TextBinaererText());
        break;
    case TFehler::Beschaedigt:
        TOwnUserPrompt::Error(TextBeschaedigt(sDateiname));
        break;
    case TFehler::KopfZuGross:
        TOwnUserPrompt::Error(TextKopfZuGross());
        break;
    case TFehler::ZweiInhaltsarten:
        TOwnUserPrompt::Error(TextZweiInhaltsarten());
        break;
    }
    return false;
}

TKwHelperOutlookMail::TFehler
TKwHelperOutlookMail::ReadRfc822(const QByteArray& arDaten, const QString& sPfad, bool fMbox, qint64 iStart)
{
    InitLibraries();
    TGPtr<GMimeStream> stream;
    if (sPfad.isEmpty()) {
        stream.reset(g_mime_stream_mem_new_with_buffer(arDaten.constData(), size_t(arDaten.size())));
    } else {
        int flags = O_RDONLY;
#ifdef O_BINARY
        flags |= O_BINARY;
#endif
        GError* error = nullptr;
        stream.reset(g_mime_stream_fs_open(LibFileName(sPfad).constData(), flags, 0, &error));
        TGErrorPtr guard(error);
        if (!stream)
            return TFehler::NichtLesbar;
        // blank lines or a byte-order mark before the mail
        if (iStart > 0) {
            g_mime_stream_set_bounds(stream.get(), iStart, -1);
            g_mime_stream_reset(stream.get());
        }
    }
    TGPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    if (fMbox)
        g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
    std::unique_ptr<GMimeParserOptions, TParserOptionsFree> options(g_mime_parser_options_new());
    // Header text with raw 8-bit bytes: UTF-8 when valid, else Windows-1252.
    const char* fallback[] = {"UTF-8", "windows-1252", nullptr};
    g_mime_parser_options_set_fallback_charsets(options.get(), fallback);

    TGPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (!message || !HasMailHeader(message.get()))
        return TFehler::KeinMail;
    // An mbox of several mails is several dropped mails.
    if (fMbox && !g_mime_parser_eos(parser.get())) {
        TGPtr<GMimeMessage> next(g_mime_parser_construct_message(parser.get(), options.get()));
        if (next)
            return TFehler::MehrereMails;
    }

    // Two different Content-Type fields: which one the parser followed is
    // not certain, and the wrong one would import the MIME structure as text.
    GMimeObject* top = g_mime_message_get_mime_part(message.get());
    if (top && ZweiInhaltsarten(top))
        return TFehler::ZweiInhaltsarten;
    GMimePart* part = FindPlainText(top);
    if (!part)
        return TFehler::KeinText;
    if (ZweiInhaltsarten(GMIME_OBJECT(part)))
        return TFehler::ZweiInhaltsarten;
    const QString body = CutBody(DecodeTextPart(part));
    if (IsBinary(body))
        return TFehler::BinaererText;

    m_sMessage = Sauber(body);
    // the first Subject field, each encoded word decoded on its own
    const QList<QByteArray> subjects = RawHeaders(GMIME_OBJECT(message.get()), "Subject");
    m_sSubject = subjects.isEmpty() ? QString() : Sauber(KwMailText::DecodeHeader(subjects.first()));
    // The sender proper (the Sender field) when the mail names one, else the
    // author: the Sender field is absent whenever both are the same.
    m_sSender = Sauber(FirstAddress(g_mime_message_get_sender(message.get())));
    if (m_sSender.isEmpty())
        m_sSender = Sauber(FirstAddress(g_mime_message_get_from(message.get())));
    return TFehler::Keiner;
}

TKwHelperOutlookMail::TFehler TKwHelperOutlookMail::ReadMsg(const QByteArray& arDaten, const QString& sPfad)
{
    InitLibraries();
    TGPtr<GsfInput> input;
    if (sPfad.isEmpty()) {
        // Not copied: arDaten outlives the input.
        input.reset(gsf_input_memory_new(reinterpret_cast<const guint8*>(arDaten.constData()),
                                         gsf_off_t(arDaten.size()), FALSE));
    } else {
        GError* error = nullptr;
        input.reset(gsf_input_stdio_new(LibFileName(sPfad).constData(), &error));
        TGErrorPtr guard(error);
        if (!input)
            return TFehler::NichtLesbar;
    }
    GError* error = nullptr;
    TGPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    TGErrorPtr guard(error);
    // It starts like a compound document, but its structure cannot be read.
    if (!ole)
        return TFehler::Beschaedigt;
    // Every Outlook item has its property table; other compound documents
    // (Word, Excel) have not.
    if (!MsgChild(ole.get(), "__properties_version1.0"))
        return TFehler::KeinMail;

    bool beschaedigt = false;
    // 8-bit strings are in the message's code page; the body may name its own.
    const QByteArray codepage = CodePageCharset(MsgLong(ole.get(), kIdMessageCodepage, &beschaedigt));
    QByteArray bodyCodepage = CodePageCharset(MsgLong(ole.get(), kIdInternetCpid, &beschaedigt));
    if (bodyCodepage.isEmpty())
        bodyCodepage = codepage;
    const std::optional<QString> body = ReadMsgString(ole.get(), kIdBody, bodyCodepage, &beschaedigt);
    if (beschaedigt)
        return TFehler::Beschaedigt;
    if (!body)
        return TFehler::KeinText;
    if (IsBinary(*body))
        return TFehler::BinaererText;
    const QString subject = ReadMsgString(ole.get(), kIdSubject, codepage, &beschaedigt).value_or(QString());
    const QString sender =
        ReadMsgString(ole.get(), kIdSenderEmail, codepage, &beschaedigt).value_or(QString());
    if (beschaedigt)
        return TFehler::Beschaedigt;
    m_sMessage = Sauber(*body);
    m_sSubject = Sauber(subject);
    m_sSender = Sauber(sender);
    return TFehler::Keiner;
}
