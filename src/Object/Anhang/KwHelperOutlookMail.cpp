#include "KwHelperOutlookMail.h"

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

// Undeclared or plain ASCII text is often UTF-8 or Windows-1252 in practice:
// valid UTF-8 is taken as such, anything else as Windows-1252.
QString DecodeUndeclared(const QByteArray& arDaten)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(arDaten);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    return cp1252.decode(arDaten);
}

QString DecodeCharset(const QByteArray& arDaten, const QByteArray& arCharset)
{
    const QByteArray name = arCharset.trimmed().toLower();
    if (name.isEmpty() || name == "us-ascii" || name == "ascii" || name == "unknown-8bit")
        return DecodeUndeclared(arDaten);
    // Mails declared ISO-8859-1 routinely use the Windows-1252 characters
    // (euro sign, typographic quotes) in the range ISO-8859-1 leaves to
    // control codes; Windows-1252 agrees with it everywhere else.
    const bool latin1 = name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "l1";
    QStringDecoder decoder(latin1 ? QByteArray("windows-1252") : name);
    if (!decoder.isValid())
        return DecodeUndeclared(arDaten);
    return decoder.decode(arDaten);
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
    return DecodeCharset(
        daten, QByteArray(g_mime_object_get_content_type_parameter(GMIME_OBJECT(obPart), "charset")));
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
// until a read fails or brings nothing, no further block once 256 KiB are in.
QByteArray ReadBlocks(GsfInput* obInput)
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
            break;
        }
    }
    return daten;
}

// A string property by its property id: the Unicode stream (type 001F,
// UTF-16LE) when there is one, else the 8-bit stream (type 001E, taken as
// Windows-1252). Nothing when neither exists.
std::optional<QString> ReadMsgString(GsfInfile* obOle, quint16 iPropertyId)
{
    const QByteArray name =
        "__substg1.0_" + QByteArray::number(iPropertyId, 16).rightJustified(4, '0').toUpper();
    if (TGPtr<GsfInput> input = MsgChild(obOle, (name + "001F").constData())) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return TKwHelperOutlookMail::CutBody(decoder.decode(ReadBlocks(input.get())));
    }
    if (TGPtr<GsfInput> input = MsgChild(obOle, (name + "001E").constData())) {
        QStringDecoder decoder("windows-1252");
        return TKwHelperOutlookMail::CutBody(decoder.decode(ReadBlocks(input.get())));
    }
    return std::nullopt;
}

// MAPI property ids: PR_SUBJECT, PR_BODY, PR_SENDER_EMAIL_ADDRESS.
constexpr quint16 kIdSubject = 0x0037;
constexpr quint16 kIdBody = 0x1000;
constexpr quint16 kIdSenderEmail = 0x0C1F;

// Control characters other than the white-space ones mean the "text" is
// binary data.
bool IsBinary(const QString& sText)
{
    return std::any_of(sText.cbegin(), sText.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r') || u == 0x7F;
    });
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
    const QByteArray kopf = file.read(kKopfBytes);
    file.close();
    bool mbox = false;
    switch (Classify(kopf, &mbox)) {
    case TArt::Msg:
        return Report(ReadMsg(QByteArray(), sPfad), name);
    case TArt::Rfc822:
        return Report(ReadRfc822(QByteArray(), sPfad, mbox), name);
    case TArt::Unbekannt:
        break;
    }
    return Report(TFehler::KeinMail, name);
}

bool TKwHelperOutlookMail::ReadFromBytes(const QByteArray& arDaten)
{
    Clear();
    bool mbox = false;
    switch (Classify(arDaten.left(kKopfBytes), &mbox)) {
    case TArt::Msg:
        return Report(ReadMsg(arDaten, QString()), QString());
    case TArt::Rfc822:
        return Report(ReadRfc822(arDaten, QString(), mbox), QString());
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

QString TKwHelperOutlookMail::TextBinaererText()
{
    return QStringLiteral("Der Text des Mails enthält binäre Daten und kann nicht übernommen werden!");
}

QString TKwHelperOutlookMail::CutBody(const QString& sText)
{
    qsizetype length = sText.indexOf(QChar(u'\0'));
    if (length < 0)
        length = sText.size();
    length = std::min(length, kMaxBodyChars);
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
    }
    return false;
}

TKwHelperOutlookMail::TFehler TKwHelperOutlookMail::ReadRfc822(const QByteArray& arDaten,
                                                               const QString& sPfad, bool fMbox)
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

    GMimePart* part = FindPlainText(g_mime_message_get_mime_part(message.get()));
    if (!part)
        return TFehler::KeinText;
    const QString body = CutBody(DecodeTextPart(part));
    if (IsBinary(body))
        return TFehler::BinaererText;

    m_sMessage = body;
    m_sSubject = QString::fromUtf8(g_mime_message_get_subject(message.get()));
    // The sender proper (the Sender field) when the mail names one, else the
    // author: the Sender field is absent whenever both are the same.
    m_sSender = FirstAddress(g_mime_message_get_sender(message.get()));
    if (m_sSender.isEmpty())
        m_sSender = FirstAddress(g_mime_message_get_from(message.get()));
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
    // Every Outlook item has its property table; other compound documents
    // (Word, Excel) have not.
    if (!ole || !MsgChild(ole.get(), "__properties_version1.0"))
        return TFehler::KeinMail;

    const std::optional<QString> body = ReadMsgString(ole.get(), kIdBody);
    if (!body)
        return TFehler::KeinText;
    if (IsBinary(*body))
        return TFehler::BinaererText;
    m_sMessage = *body;
    m_sSubject = ReadMsgString(ole.get(), kIdSubject).value_or(QString());
    m_sSender = ReadMsgString(ole.get(), kIdSenderEmail).value_or(QString());
    return TFehler::Keiner;
}
