/*
 * Tests TKwHelperOutlookMail, which reads subject, sender and body from saved .eml text mails,
 * from .msg compound files built in memory by MsgWriter::MsgFile, from byte arrays and from
 * QMimeData. It also tests TXMLJournalType, which parses the journal element carried in a homepage
 * mail body and its text-path helpers. Each case is written into the fixture's QTemporaryDir, read
 * by a fresh reader and collected into a TMailResult. TTestPrompt records the messages the reader
 * would show: success must show none, and each failure exactly one. initTestCase runs before every
 * other slot, checks the temporary directory and initialises libgsf.
 */
#include "KwHelperOutlookMail.h"
#include "MsgWriter.h"
#include "OwnException.h"
#include "TestPrompt.h"
#include "XMLJournalType.h"

#include <QFile>
#include <QMimeData>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gsf/gsf-utils.h>

#include <functional>

using namespace OwnDateTime;

namespace {
// Serves both as the subject written into mails and as the expected result when reading them.
const QString kSubject = QStringLiteral("morvendo: Neues Journal aus der Homepage");

// Wraps base64 into lines of at most 76 characters, each ending in '\n', as in MIME bodies. For
// example, 100 input bytes give 136 characters, which become one line of 76 and one of 60.
QByteArray Base64Lines(const QByteArray& arDaten)
{
    const QByteArray encoded = arDaten.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + '\n';
    return lines;
}

QByteArray Cp1252(const QString& sText)
{
    // Windows-1252 encoding for the 8-bit string properties of .msg files.
    QStringEncoder encoder("windows-1252");
    return encoder.encode(sText);
}

using MsgWriter::MsgFile;
using MsgWriter::Utf16Le;

// A property-table stream of 32 zero bytes: only the header, with no property entries.
const QPair<QByteArray, QByteArray> kPropertyTable{"__properties_version1.0", QByteArray(32, '\0')};

// A property table naming a code page (PT_LONG) under that property id.
QPair<QByteArray, QByteArray> PropertyTableWithCodePage(quint16 iId, quint32 iCodePage)
{
    // The layout is a 32-byte header followed by one 16-byte entry: the 4-byte tag, 4 zero bytes,
    // the 4-byte value and 4 more zero bytes, all little-endian.
    QByteArray table(32, '\0');
    // The property id fills the upper 16 bits and the type the lower ones. Id 0x3FFD gives
    // 0x3FFD0003, written as the bytes 03 00 FD 3F.
    const quint32 tag = quint32(iId) << 16 | 0x0003u;
    for (int i = 0; i < 4; ++i)
        table += char((tag >> (8 * i)) & 0xFF);
    table += QByteArray(4, '\0');
    // The code page is written low byte first: 1251 is 0x04E3, so the bytes are E3 04 00 00.
    for (int i = 0; i < 4; ++i)
        table += char((iCodePage >> (8 * i)) & 0xFF);
    table += QByteArray(4, '\0');
    return {"__properties_version1.0", table};
}

QByteArray Encode(const char* sCharset, const QString& sText)
{
    // Like Cp1252, but for any charset name QStringEncoder knows; it is used for the Cyrillic and
    // Japanese code-page rows.
    QStringEncoder encoder(sCharset);
    return encoder.encode(sText);
}

// The journal element as the homepage sends it. It holds an escaped '&', UTF-8 umlauts and a blank
// line in Beschreibung, and it is reused by the base64, quoted-printable, text-path and clipboard
// tests.
const QByteArray kJournalXml = "<Journal><Erfassungsdatum>24.12.2024</Erfassungsdatum><Erfasser>7</Erfasser>"
                               "<Journaldatum>23.12.2024</Journaldatum><Kind>12</Kind>"
                               "<BeziehungTyp>2</BeziehungTyp><EinstufungTyp>3</EinstufungTyp>"
                               "<JournalTyp>4</JournalTyp><Titel>15</Titel>"
                               "<Beschreibung>Ausflug an den See.\n\nAlle zurück &amp; müde.</Beschreibung>"
                               "</Journal>";

// A mail as the homepage sends it, except for the parts a row changes.
QByteArray PlainMail(const QByteArray& arHeaders, const QByteArray& arBody)
{
    // arHeaders must end with '\n'. The added "\n" then makes the blank line that separates the
    // header from the body, and the expected sender of most rows is this From address.
    return "From: Homepage <journal@heim-sonnenberg.ch>\n"
           "To: kind@heim-sonnenberg.ch\n"
           "Date: Tue, 24 Dec 2024 10:00:00 +0100\n"
           "MIME-Version: 1.0\n" +
           arHeaders + "\n" + arBody;
}

// Holds the reader's getters after one read, next to its return value.
struct TMailResult
{
    bool fOk;
    QString sSubject;
    QString sSender;
    QString sBody;
};
} // namespace

class TstKwMail : public QObject
{
    Q_OBJECT

    QTemporaryDir m_obDir;

    QString WriteFile(const QString& sName, const QByteArray& arDaten)
    {
        // Returns an empty path when the file cannot be opened or fully written, so the read that
        // follows fails instead of reading stale data.
        const QString path = m_obDir.filePath(sName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(arDaten) != arDaten.size())
            return QString();
        return path;
    }

    TMailResult ReadFile(const QString& sName, const QByteArray& arDaten)
    {
        // A fresh reader per call, so no row can see state left by another.
        TKwHelperOutlookMail mail;
        const bool ok = mail.ReadFromFile(WriteFile(sName, arDaten));
        return {ok, mail.GetSubject(), mail.GetSender(), mail.GetBody()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every slot writes into this directory, so an invalid one stops the run before any case.
        QVERIFY(m_obDir.isValid());
        gsf_init();
    }

    // ---- .eml files --------------------------------------------------------

    void emlFile_data()
    {
        // Each row gives a complete mail and the subject, sender and body the reader must return.
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("body");

        // With an 8-bit UTF-8 body the text is taken byte for byte, including the final line
        // break.
        QTest::newRow("utf-8, 8bit") << PlainMail("Subject: " + kSubject.toUtf8() +
                                                      "\nContent-Type: text/plain; charset=utf-8\n"
                                                      "Content-Transfer-Encoding: 8bit\n",
                                                  "Grüezi mitenand\nZweite Zeile\n")
                                     << kSubject << QStringLiteral("journal@heim-sonnenberg.ch")
                                     << QStringLiteral("Grüezi mitenand\nZweite Zeile\n");
        // ISO-8859-1 mails carry Windows-1252 characters in practice (=80 is
        // the euro sign); soft line breaks join the lines.
        QTest::newRow("quoted-printable, iso-8859-1")
            << PlainMail("Subject: Spesen\nContent-Type: text/plain; charset=iso-8859-1\n"
                         "Content-Transfer-Encoding: quoted-printable\n",
                         "Gr=FCezi, Betrag =80 12.50 f=FCr den Aus=\nflug\n")
            << QStringLiteral("Spesen") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Grüezi, Betrag € 12.50 für den Ausflug\n");
        // A base64 body split over several lines must decode to the whole journal XML.
        QTest::newRow("base64, utf-8, journal xml")
            << PlainMail(
                   "Subject: " + kSubject.toUtf8() +
                       "\nContent-Type: text/plain; charset=\"UTF-8\"\nContent-Transfer-Encoding: base64\n",
                   Base64Lines(kJournalXml))
            << kSubject << QStringLiteral("journal@heim-sonnenberg.ch") << QString::fromUtf8(kJournalXml);
        // White space between two encoded words is no part of the text.
        QTest::newRow("rfc 2047 subject, mixed charsets")
            << PlainMail(
                   "Subject: =?UTF-8?B?R3LDvGV6aQ==?= =?ISO-8859-1?Q?_aus_?= =?ISO-8859-1?Q?M=FCnchen?=\n"
                   "Content-Type: text/plain; charset=us-ascii\n",
                   "Text\n")
            << QStringLiteral("Grüezi aus München") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Text\n");
        // Checking the subject is the journal dialog's task, not the reader's.
        QTest::newRow("other subject is read as it is")
            << PlainMail("Subject: AW: MORVENDO: neues journal aus der homepage\n", "Hallo\n")
            << QStringLiteral("AW: MORVENDO: neues journal aus der homepage")
            << QStringLiteral("journal@heim-sonnenberg.ch") << QStringLiteral("Hallo\n");
        // The plain-text part is taken even though the HTML part comes first, and its
        // quoted-printable "=C3=A4" decodes to "ä".
        QTest::newRow("multipart/alternative, html first")
            << PlainMail("Subject: Beides\nContent-Type: multipart/alternative; boundary=\"b1\"\n",
                         "--b1\nContent-Type: text/html; charset=utf-8\n\n<p>HTML</p>\n"
                         "--b1\nContent-Type: text/plain; charset=utf-8\n"
                         "Content-Transfer-Encoding: quoted-printable\n\nNur der Text=C3=A4\n"
                         "--b1--\n")
            << QStringLiteral("Beides") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Nur der Textä"); // the line break belongs to the boundary
        // Inside a nested multipart the first text/plain alternative becomes the body. The
        // text/plain part marked as an attachment is ignored.
        QTest::newRow("mixed: body, then a text attachment")
            << PlainMail("Subject: Anhang\nContent-Type: multipart/mixed; boundary=\"m\"\n",
                         "--m\nContent-Type: multipart/alternative; boundary=\"a\"\n\n"
                         "--a\nContent-Type: text/plain; charset=utf-8\n\nDer Text\n"
                         "--a\nContent-Type: text/html\n\n<b>Der Text</b>\n--a--\n"
                         "--m\nContent-Type: text/plain; name=liste.txt\n"
                         "Content-Disposition: attachment; filename=liste.txt\n\nDie Liste\n--m--\n")
            << QStringLiteral("Anhang") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Der Text");
        // "\x65" is the letter 'e', written as an escape because "\xfce" would be read as one hex
        // escape. The single Latin-1 byte must come out as "ü".
        QTest::newRow("undeclared charset, latin-1 bytes")
            << PlainMail("Subject: Alt\n", "Gr\xfc\x65zi\n") << QStringLiteral("Alt")
            << QStringLiteral("journal@heim-sonnenberg.ch") << QStringLiteral("Grüezi\n");
        // A Sender field takes precedence over From. This mail has no Date or MIME-Version, and it
        // still reads.
        QTest::newRow("sender field before author")
            << QByteArray("From: Leitung <leitung@heim.ch>\nSender: Sekretariat <sekretariat@heim.ch>\n"
                          "Subject: Im Auftrag\n\nText\n")
            << QStringLiteral("Im Auftrag") << QStringLiteral("sekretariat@heim.ch")
            << QStringLiteral("Text\n");
        // each base64 word decoded alone: GMime joined them and stopped at
        // the first word's padding
        QTest::newRow("subject in three base64 words, folded")
            << PlainMail("Subject: =?UTF-8?B?bW9ydmVuZG86IE5ldWU=?=\n =?UTF-8?B?cyBKb3VybmFsIGF1cyBk?=\n"
                         "\t=?UTF-8?B?ZXIgSG9tZXBhZ2U=?=\n",
                         "Text\n")
            << kSubject << QStringLiteral("journal@heim-sonnenberg.ch") << QStringLiteral("Text\n");
        // Neither word has base64 padding, and the bytes of one UTF-8 character are split between
        // them. The bytes must be joined before the character set is applied.
        QTest::newRow("unpadded words, a character split across two")
            << PlainMail("Subject: =?utf-8?b?R3LD?= =?utf-8?b?vGV6aQ?=\n", "Text\n")
            << QStringLiteral("Grüezi") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Text\n");
        // The character set name is unknown, yet the bytes still come out as the UTF-8 text, and
        // the plain word after the encoded one is kept.
        QTest::newRow("unknown charset name")
            << PlainMail("Subject: =?x-unbekannt?Q?Gr=C3=BCezi?= zusammen\n", "Text\n")
            << QStringLiteral("Grüezi zusammen") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Text\n");
        // When a field occurs twice, the first occurrence wins.
        QTest::newRow("two subject fields: the first")
            << PlainMail("Subject: Erster\nSubject: Zweiter\n", "Text\n") << QStringLiteral("Erster")
            << QStringLiteral("journal@heim-sonnenberg.ch") << QStringLiteral("Text\n");
        // one byte GB2312 cannot decode: a replacement character, not binary
        QTest::newRow("gb2312 with an invalid byte")
            << PlainMail("Subject: GB\nContent-Type: text/plain; charset=gb2312\n",
                         QByteArray("\xc4\xe3\xba\xc3 \xff\xfe ok\n"))
            << QStringLiteral("GB") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("你好 \ufffd\ufffd ok\n");
        // A UTF-8 byte-order mark and lines holding only white space are skipped before the first
        // header field.
        QTest::newRow("blank lines and a byte-order mark before it")
            << QByteArray("\xEF\xBB\xBF\n  \r\n") + PlainMail("Subject: Vorne leer\n", "Text\n")
            << QStringLiteral("Vorne leer") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Text\n");
        // A line ending in a space is joined to the next one and keeps the space. A line holding
        // only a space closes the paragraph, which gives the blank line. Quoted lines join only
        // with quoted lines, and the "> " of the continuation is dropped.
        QTest::newRow("format=flowed")
            << PlainMail("Subject: Fliesstext\nContent-Type: text/plain; charset=utf-8; format=flowed\n",
                         "Ein langer Satz, den das \nMailprogramm umbrach.\n \nNeuer Absatz\n> zitiert \n> "
                         "weiter\n")
            << QStringLiteral("Fliesstext") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral(
                   "Ein langer Satz, den das Mailprogramm umbrach.\n\nNeuer Absatz\n> zitiert weiter\n");
        // With delsp=yes the trailing space is removed when lines are joined, so the two halves of
        // the word meet directly.
        QTest::newRow("format=flowed, delsp=yes")
            << PlainMail("Subject: Fliesstext\nContent-Type: text/plain; format=flowed; delsp=yes\n",
                         "Donau\xc3\xa4 \nschifffahrt\n")
            << QStringLiteral("Fliesstext") << QStringLiteral("journal@heim-sonnenberg.ch")
            << QStringLiteral("Donauäschifffahrt\n");
        // The "From " envelope line has no colon and is skipped; the mail that follows is read as
        // a single mail.
        QTest::newRow("mbox envelope line")
            << QByteArray("From journal@heim.ch Tue Dec 24 10:00:00 2024\nFrom: journal@heim.ch\n"
                          "Subject: Aus dem Postfach\n\nText\n")
            << QStringLiteral("Aus dem Postfach") << QStringLiteral("journal@heim.ch")
            << QStringLiteral("Text\n");
    }
    void emlFile()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, subject);
        QFETCH(QString, sender);
        QFETCH(QString, body);
        TTestPrompt prompt;
        // Saved mails are named freely: the content decides, not ".eml".
        const TMailResult result = ReadFile(QStringLiteral("gespeichert.txt"), mail);
        // A successful read must not show any message.
        QVERIFY(prompt.Shown().isEmpty());
        QVERIFY(result.fOk);
        QCOMPARE(result.sSubject, subject);
        QCOMPARE(result.sSender, sender);
        QCOMPARE(result.sBody, body);
    }

    // The mail path of the journal import end to end: the body of the
    // homepage's mail is the journal element.
    void homepageMailFeedsTheJournal()
    {
        // Sends the journal quoted-printable and checks that TXMLJournalType can read the result.
        TTestPrompt prompt;
        QByteArray qp = kJournalXml;
        // "=" must be escaped first. Escaping "ü" first would add "=" signs that the second step
        // would then wrongly turn into "=3D".
        qp.replace("=", "=3D").replace("ü", "=C3=BC");
        // The soft line break lands inside a tag, so the XML parses only if the reader joins the
        // two lines.
        qp.insert(60, "=\n"); // a soft line break inside a tag
        TKwHelperOutlookMail mail;
        QVERIFY(mail.ReadFromFile(WriteFile(
            QStringLiteral("journal.eml"),
            PlainMail(
                "Subject: =?UTF-8?Q?morvendo:_Neues_Journal_aus_der_Homepage?=\n"
                "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: quoted-printable\n",
                qp))));
        // The Q-encoded subject, with '_' standing for a space, must equal the subject
        // TXMLJournalType expects.
        QCOMPARE(mail.GetSubject(), TXMLJournalType::MailSubject());
        const TXMLJournalType journal = TXMLJournalType::GetJournal(mail.GetBody());
        QCOMPARE(journal.GetErfasser(), 7);
        QCOMPARE(journal.GetTitel(), 15);
        QCOMPARE(TXMLJournalType::ToDate(journal.GetJournaldatum()), EncodeDate(2024, 12, 23));
        // ReduceLineFeeds turns the blank line in Beschreibung into a single line break.
        QCOMPARE(TXMLJournalType::ReduceLineFeeds(journal.GetBeschreibung()),
                 QStringLiteral("Ausflug an den See.\nAlle zurück & müde."));
        QVERIFY(prompt.Shown().isEmpty());
    }

    void bodyIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        // The limit counts UTF-16 units of the resulting QString, not bytes of the mail.
        const qsizetype max = TKwHelperOutlookMail::kMaxBodyChars;
        QTest::newRow("exactly the maximum") << QString(max, u'a') << QString(max, u'a');
        QTest::newRow("one more") << QString(max + 1, u'a') << QString(max, u'a');
        // Two bytes per character in UTF-8: the part is read far enough.
        QTest::newRow("umlauts, far beyond") << QString(3 * max, u'ä') << QString(max, u'ä');
        // The emoji needs two UTF-16 units, at positions max-1 and max. Cutting at max would keep
        // only half of it, so the body ends after the max-1 'a's.
        QTest::newRow("no half surrogate pair")
            << QString(max - 1, u'a') + QStringLiteral("😀b") << QString(max - 1, u'a');
        // An embedded NUL character is removed and the text after it is kept.
        QTest::newRow("a zero character removed, not an end")
            << QStringLiteral("Text") + QChar(u'\0') + QStringLiteral("Rest") << QStringLiteral("TextRest");
    }
    void bodyIsCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        TTestPrompt prompt;
        const TMailResult result = ReadFile(
            QStringLiteral("gross.eml"),
            PlainMail("Subject: Gross\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: "
                      "base64\n",
                      Base64Lines(text.toUtf8())));
        QVERIFY(result.fOk);
        // The sizes are compared first, so a failure reports two lengths instead of two huge
        // strings.
        QCOMPARE(result.sBody.size(), body.size());
        QCOMPARE(result.sBody, body);
        QCOMPARE(result.sSubject, QStringLiteral("Gross"));
    }

    // Whatever goes wrong: one message, false, and no text of an earlier
    // mail left behind.
    void notReadable_data()
    {
        // "kind" is the TOwnPromptKind value as an int, and "message" the full text expected in
        // the single message.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Appended after "Die Datei" and the quoted file name, which is the name the data was
        // written under.
        const QString kein = QStringLiteral(" ist kein Mail!\r\n\r\nEs können nur Mails (.eml oder .msg) ins "
                                            "Programm gezogen werden!");
        const QString keinText =
            QStringLiteral("Das Mail enthält keinen Text!\r\n\r\nEs können nur Mails mit "
                           "einem reinen Textteil (kein HTML-Mail) übernommen werden!");
        const int error = int(TOwnPromptKind::Error);

        // Text without header fields is not taken for a mail, even with an ".eml" name.
        QTest::newRow("text file") << QStringLiteral("notiz.eml") << QByteArray("Hallo zusammen\n\nText\n")
                                   << error << QStringLiteral("Die Datei \"notiz.eml\"") + kein;
        // Lines that look like "Name: value" but are not mail header fields are refused too.
        QTest::newRow("fields but no mail")
            << QStringLiteral("liste.eml") << QByteArray("Hinweis: bitte lesen\nDatum: heute\n\nText\n")
            << error << QStringLiteral("Die Datei \"liste.eml\"") + kein;
        QTest::newRow("empty file") << QStringLiteral("leer.eml") << QByteArray() << error
                                    << QStringLiteral("Die Datei \"leer.eml\"") + kein;
        // The name ends in ".msg", but the content is not a compound file, so it is refused as not
        // a mail.
        QTest::newRow("picture") << QStringLiteral("bild.msg")
                                 << QByteArray::fromHex("89504E470D0A1A0A0000000D49484452") +
                                        QByteArray(5000, '\x7f')
                                 << error << QStringLiteral("Die Datei \"bild.msg\"") + kein;
        // A compound file without any mail streams is refused just like any other non-mail.
        QTest::newRow("compound document, no mail")
            << QStringLiteral("bericht.msg") << MsgFile({{"WordDocument", QByteArray(600, 'x')}}) << error
            << QStringLiteral("Die Datei \"bericht.msg\"") + kein;
        // A mail with only an HTML part gets the "no text" message rather than "not a mail".
        QTest::newRow("html only") << QStringLiteral("html.eml")
                                   << PlainMail("Subject: " + kSubject.toUtf8() +
                                                    "\nContent-Type: text/html; charset=utf-8\n",
                                                "<p>&lt;Journal&gt;</p>\n")
                                   << error << keinText;
        // An image and a text attachment leave no text body, so this mail is refused.
        QTest::newRow("only a text attachment")
            << QStringLiteral("anhang.eml")
            << PlainMail("Subject: x\nContent-Type: multipart/mixed; boundary=\"m\"\n",
                         "--m\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\niVBORw0KGgo=\n"
                         "--m\nContent-Type: text/plain\nContent-Disposition: attachment; filename=a.txt\n\n"
                         "Anhang\n--m--\n")
            << error << keinText;
        // The text inside an attached mail (message/rfc822) is not used as the outer mail's body.
        QTest::newRow("text attached as a mail")
            << QStringLiteral("weiter.eml")
            << PlainMail("Subject: WG: x\nContent-Type: multipart/mixed; boundary=\"m\"\n",
                         "--m\nContent-Type: message/rfc822\n\nFrom: a@b.ch\nSubject: innen\n\nInnerer Text\n"
                         "--m--\n")
            << error << keinText;
        // The base64 body decodes to bytes that are not text, which gives the binary-data message.
        QTest::newRow("binary body")
            << QStringLiteral("binaer.eml")
            << PlainMail("Subject: x\nContent-Type: text/plain\nContent-Transfer-Encoding: base64\n",
                         Base64Lines(QByteArray("PK\x03\x04\x14\x00", 6) + QByteArray(100, 'z')))
            << error
            << QStringLiteral("Der Text des Mails enthält binäre Daten und kann nicht übernommen werden!");
        // Two envelope lines mean two mails. This case shows a plain message instead of an error.
        QTest::newRow("mbox of two mails")
            << QStringLiteral("zwei.mbox")
            << QByteArray("From a@b.ch Tue Dec 24 10:00:00 2024\nFrom: a@b.ch\nSubject: eins\n\nEins\n\n"
                          "From a@b.ch Tue Dec 24 10:01:00 2024\nFrom: a@b.ch\nSubject: zwei\n\nZwei\n")
            << int(TOwnPromptKind::Plain)
            << QStringLiteral("Bitte ziehen Sie gleichzeitig nur ein Mail ins Programm!");
        // The header declares two Content-Types; even with plain text last, this is refused with
        // its own message.
        QTest::newRow("two content types, the last plain text")
            << QStringLiteral("zwei.eml")
            << PlainMail("Subject: Zwei\nContent-Type: multipart/alternative; boundary=\"z\"\n"
                         "Content-Type: text/plain\n",
                         "--z\nContent-Type: text/html\n\n<p>x</p>\n--z--\n")
            << error << TKwHelperOutlookMail::TextZweiInhaltsarten();
        // Control bytes in a shift_jis body count as binary too.
        QTest::newRow("binary body in a legacy charset")
            << QStringLiteral("binaer.eml")
            << PlainMail("Subject: B\nContent-Type: text/plain; charset=shift_jis\n",
                         QByteArray("ab\x01\x02\x03"
                                    "cd\n"))
            << error << TKwHelperOutlookMail::TextBinaererText();
        // A .msg file with a subject but no body stream gives the "no text" message.
        QTest::newRow("msg without body")
            << QStringLiteral("ohne.msg")
            << MsgFile({kPropertyTable, {"__substg1.0_0037001F", Utf16Le(kSubject)}}) << error << keinText;
    }
    void notReadable()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(QString, message);
        TTestPrompt prompt;
        TKwHelperOutlookMail mail;
        // A good mail is read first so that the checks after the failed read prove the old values
        // were cleared.
        QVERIFY(
            mail.ReadFromFile(WriteFile(QStringLiteral("gut.eml"), PlainMail("Subject: gut\n", "gut\n"))));
        QCOMPARE(mail.GetSubject(), QStringLiteral("gut"));

        QVERIFY(!mail.ReadFromFile(WriteFile(name, content)));
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(int(prompt.Shown()[0].eKind), kind);
        // Every failure message offers only the OK button.
        QCOMPARE(prompt.Shown()[0].eButtons, TOwnPromptButtons::Ok);
        QCOMPARE(prompt.Shown()[0].sText, message);
        QVERIFY(mail.GetSubject().isEmpty());
        QVERIFY(mail.GetSender().isEmpty());
        QVERIFY(mail.GetBody().isEmpty());
    }

    void missingFile()
    {
        TTestPrompt prompt;
        TKwHelperOutlookMail mail;
        // The file was never written, which produces the access message with just the file name.
        QVERIFY(!mail.ReadFromFile(m_obDir.filePath(QStringLiteral("weg.eml"))));
        QCOMPARE(prompt.LastText(), QStringLiteral("Auf die Datei \"weg.eml\" kann nicht zugegriffen werden. "
                                                   "Entweder ist sie soeben gelöscht worden oder ein anderes "
                                                   "Programm blockiert sie!"));
    }

    // ---- .msg files --------------------------------------------------------

    void msgFile_data()
    {
        // Stream names are "__substg1.0_" plus the property id and type in hex. The rows use 001F
        // for UTF-16 strings and 001E for 8-bit ones; 0037 carries the subject, 1000 the body and
        // 0C1F the sender.
        QTest::addColumn<QByteArray>("msg");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("body");
        // The two trailing zero bytes of the UTF-16 body are dropped, while the surrogate pair and
        // the "\r\n" are kept.
        QTest::newRow("unicode properties, 8-bit sender")
            << MsgFile({kPropertyTable,
                        {"__substg1.0_0037001F", Utf16Le(kSubject)},
                        {"__substg1.0_1000001F",
                         Utf16Le(QStringLiteral("Grüezi 😀\r\nZeile 2")) + QByteArray(2, 0)},
                        {"__substg1.0_0C1F001E", QByteArray("journal@heim.ch")}})
            << kSubject << QStringLiteral("journal@heim.ch") << QStringLiteral("Grüezi 😀\r\nZeile 2");
        // 8-bit properties without a code-page entry are read as Windows-1252, so "€" comes
        // through; the single zero terminator is dropped.
        QTest::newRow("8-bit properties are Windows-1252")
            << MsgFile({kPropertyTable,
                        {"__substg1.0_0037001E", Cp1252(QStringLiteral("Spesen für Ausflug"))},
                        {"__substg1.0_1000001E", Cp1252(QStringLiteral("Betrag € 12.50")) + QByteArray(1, 0)},
                        {"__substg1.0_0C1F001F", Utf16Le(QStringLiteral("leitung@heim.ch"))}})
            << QStringLiteral("Spesen für Ausflug") << QStringLiteral("leitung@heim.ch")
            << QStringLiteral("Betrag € 12.50");
        // When both forms of the subject exist, the UTF-16 one is used. With no sender property
        // the sender is empty.
        QTest::newRow("unicode wins over 8-bit")
            << MsgFile({kPropertyTable,
                        {"__substg1.0_0037001E", QByteArray("alt")},
                        {"__substg1.0_0037001F", Utf16Le(QStringLiteral("neu"))},
                        {"__substg1.0_1000001F", Utf16Le(QStringLiteral("Text"))}})
            << QStringLiteral("neu") << QString() << QStringLiteral("Text");
        const qsizetype max = TKwHelperOutlookMail::kMaxBodyChars;
        // The body stream exceeds the limit by 70000 characters and is cut to exactly
        // kMaxBodyChars.
        QTest::newRow("body read in blocks up to 256 KiB")
            << MsgFile({kPropertyTable, {"__substg1.0_1000001F", Utf16Le(QString(max + 70000, u'x'))}})
            << QString() << QString() << QString(max, u'x');
        // 8-bit strings in the message's code page
        QTest::newRow("8-bit strings in the message code page")
            << MsgFile({PropertyTableWithCodePage(0x3FFD, 1251),
                        {"__substg1.0_0037001E", Encode("windows-1251", QStringLiteral("Отчёт"))},
                        {"__substg1.0_1000001E", Encode("windows-1251", QStringLiteral("Текст"))}})
            << QStringLiteral("Отчёт") << QString() << QStringLiteral("Текст");
        // With no 0x3FFD entry, entry 0x3FDE supplies the code page, here for Shift_JIS bytes.
        QTest::newRow("8-bit strings in the internet code page")
            << MsgFile({PropertyTableWithCodePage(0x3FDE, 932),
                        {"__substg1.0_1000001E", Encode("Shift_JIS", QStringLiteral("こんにちは"))}})
            << QString() << QString() << QStringLiteral("こんにちは");
        // 8-bit bodies are cut to the same character limit as UTF-16 ones.
        QTest::newRow("8-bit body cut as well")
            << MsgFile({kPropertyTable, {"__substg1.0_1000001E", QByteArray(3 * max, 'y')}}) << QString()
            << QString() << QString(max, u'y');
    }
    void msgFile()
    {
        QFETCH(QByteArray, msg);
        QFETCH(QString, subject);
        QFETCH(QString, sender);
        QFETCH(QString, body);
        TTestPrompt prompt;
        const TMailResult fromFile = ReadFile(QStringLiteral("outlook.msg"), msg);
        QVERIFY(prompt.Shown().isEmpty());
        QVERIFY(fromFile.fOk);
        QCOMPARE(fromFile.sSubject, subject);
        QCOMPARE(fromFile.sSender, sender);
        QCOMPARE(fromFile.sBody.size(), body.size());
        QCOMPARE(fromFile.sBody, body);

        TKwHelperOutlookMail fromMemory;
        // Reading the same bytes from memory must give the same subject and body as reading the
        // file.
        QVERIFY(fromMemory.ReadFromBytes(msg));
        QCOMPARE(fromMemory.GetSubject(), subject);
        QCOMPARE(fromMemory.GetBody(), body);
    }

    void damagedMsgIsNamed_data()
    {
        QTest::addColumn<QByteArray>("datei");
        // The 9000-character body makes the file large enough that cutting it leaves streams
        // pointing past its end.
        const QByteArray ganz = MsgFile({kPropertyTable,
                                         {"__substg1.0_0037001F", Utf16Le(kSubject)},
                                         {"__substg1.0_1000001F", Utf16Le(QString(9000, u'x'))}});
        QTest::newRow("streams beyond the end of the file") << ganz.left(ganz.size() / 2);
        QTest::newRow("only the header left") << ganz.left(600);
    }
    void damagedMsgIsNamed()
    {
        QFETCH(QByteArray, datei);
        TTestPrompt prompt;
        const TMailResult result = ReadFile(QStringLiteral("kaputt.msg"), datei);
        QVERIFY(!result.fOk);
        // The damage message names the file the data was read from.
        QCOMPARE(prompt.LastText(), TKwHelperOutlookMail::TextBeschaedigt(QStringLiteral("kaputt.msg")));
        QVERIFY(result.sBody.isEmpty());
    }

    void hugeHeaderIsRefusedBeforeParsing()
    {
        TTestPrompt prompt;
        QByteArray mail = "From: a@b.ch\nSubject: Gross\n";
        // Each filler line is 1000 bytes: 9 for "X-Fuell: ", 990 'x' and the line break. About
        // 3150 lines are added before the loop ends at 3 MiB.
        const QByteArray zeile = "X-Fuell: " + QByteArray(990, 'x') + "\n";
        while (mail.size() < 3 * 1024 * 1024)
            mail += zeile;
        mail += "\nText\n";
        const TMailResult result = ReadFile(QStringLiteral("gross.eml"), mail);
        QVERIFY(!result.fOk);
        QCOMPARE(prompt.LastText(), TKwHelperOutlookMail::TextKopfZuGross());
        TKwHelperOutlookMail ausSpeicher;
        // Reading from memory refuses the same header, so the size check applies to both entry
        // points.
        QVERIFY(!ausSpeicher.ReadFromBytes(mail));
        // a header just under the limit is read
        QByteArray klein = "From: a@b.ch\nSubject: Noch gut\n" + zeile.repeated(900) + "\nText\n";
        QVERIFY(ReadFile(QStringLiteral("klein.eml"), klein).fOk);
    }

    // ---- drops and the clipboard --------------------------------------------

    void mimeData()
    {
        TTestPrompt prompt;
        const QString eml =
            WriteFile(QStringLiteral("a.eml"), PlainMail("Subject: Datei\n", "Aus der Datei\n"));
        const QString msg =
            WriteFile(QStringLiteral("b.msg"),
                      MsgFile({kPropertyTable,
                               {"__substg1.0_0037001F", Utf16Le(QStringLiteral("Outlook"))},
                               {"__substg1.0_1000001F", Utf16Le(QStringLiteral("Aus Outlook"))}}));
        TKwHelperOutlookMail mail;

        // Data with the MIME type message/rfc822 is read as a mail directly, and its Latin-1
        // encoded subject is decoded.
        QMimeData rfc822;
        rfc822.setData(QStringLiteral("message/rfc822"),
                       PlainMail("Subject: =?ISO-8859-1?Q?Eingef=FCgt?=\n", "Aus der Zwischenablage\n"));
        QVERIFY(TKwHelperOutlookMail::ContainsMail(rfc822));
        QVERIFY(mail.ReadFromMimeData(rfc822));
        QCOMPARE(mail.GetSubject(), QStringLiteral("Eingefügt"));
        QCOMPARE(mail.GetBody(), QStringLiteral("Aus der Zwischenablage\n"));

        QMimeData oneUrl;
        oneUrl.setUrls({QUrl::fromLocalFile(msg)});
        // The same reader is reused, so the values of the mail read before are replaced.
        QVERIFY(mail.ReadFromMimeData(oneUrl));
        QCOMPARE(mail.GetSubject(), QStringLiteral("Outlook"));
        QCOMPARE(mail.GetBody(), QStringLiteral("Aus Outlook"));
        QVERIFY(prompt.Shown().isEmpty());

        QMimeData twoUrls;
        twoUrls.setUrls({QUrl::fromLocalFile(eml), QUrl::fromLocalFile(msg)});
        // Two URLs are refused with a plain message, and the values read before are cleared.
        QVERIFY(!mail.ReadFromMimeData(twoUrls));
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown()[0].eKind, TOwnPromptKind::Plain);
        QCOMPARE(prompt.Shown()[0].sText,
                 QStringLiteral("Bitte ziehen Sie gleichzeitig nur ein Mail ins Programm!"));
        QVERIFY(mail.GetSubject().isEmpty());
        QVERIFY(mail.GetBody().isEmpty());

        // Plain clipboard text is the text path's, not a mail drop.
        prompt.Clear();
        QMimeData text;
        text.setText(QString::fromUtf8(kJournalXml));
        // Plain text, even journal XML, is not a mail drop; it is refused without any message.
        QVERIFY(!TKwHelperOutlookMail::ContainsMail(text));
        QVERIFY(!mail.ReadFromMimeData(text));
        QVERIFY(prompt.Shown().isEmpty());

        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.org/mail.eml"))});
        // A URL that is not a local file is refused with the "not a mail" message, naming the last
        // segment of its path.
        QVERIFY(!mail.ReadFromMimeData(remote));
        QCOMPARE(prompt.Shown().size(), 1);
        QVERIFY(prompt.LastText().startsWith(QStringLiteral("Die Datei \"mail.eml\" ist kein Mail!")));
    }

    // ---- the journal element ----------------------------------------------

    void journalGetters()
    {
        // Any order, an XML declaration whose encoding plays no part, CDATA,
        // white space around numbers, a second element of a name.
        const TXMLJournalType journal = TXMLJournalType::GetJournal(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Journal>\n"
            "  <Titel>15</Titel><Kind>\n 12 \n</Kind><Kind>99</Kind>\n"
            "  <Beschreibung><![CDATA[a<b]]> &lt;&amp;&#228;\n\nEnde</Beschreibung>\n"
            "  <JournalTyp>-4</JournalTyp><EinstufungTyp>0</EinstufungTyp><BeziehungTyp>5</BeziehungTyp>\n"
            "  <Erfasser>2147483647</Erfasser><Journaldatum>1.2.2025</Journaldatum>\n"
            "  <!-- Kommentar --><Erfassungsdatum>24.12.2024</Erfassungsdatum>\n</Journal>\n"));
        // Elements are found in any order. Of the two Kind elements the first one wins, and the
        // white space around its number is ignored.
        QCOMPARE(journal.GetErfassungsdatum(), QStringLiteral("24.12.2024"));
        // The largest signed 32-bit value is accepted.
        QCOMPARE(journal.GetErfasser(), 2147483647);
        QCOMPARE(journal.GetJournaldatum(), QStringLiteral("1.2.2025"));
        QCOMPARE(journal.GetKind(), 12);
        QCOMPARE(journal.GetBeziehungTyp(), 5);
        QCOMPARE(journal.GetEinstufungTyp(), 0);
        QCOMPARE(journal.GetJournalTyp(), -4);
        QCOMPARE(journal.GetTitel(), 15);
        // The text is returned with CDATA and character references resolved and its blank line
        // kept; reducing line breaks is left to ReduceLineFeeds.
        QCOMPARE(journal.GetBeschreibung(), QStringLiteral("a<b <&ä\n\nEnde"));
    }

    void journalRefused_data()
    {
        QTest::addColumn<QString>("xml");
        // The expected start of the exception message.
        QTest::addColumn<QString>("message"); // the start of it
        const QString kein = QStringLiteral("Das Journal im Mail ist kein gültiges XML: ");
        const QString dtd =
            QStringLiteral("Das Journal im Mail enthält eine Dokumenttyp-Deklaration (<!DOCTYPE>) "
                           "und wird aus Sicherheitsgründen nicht gelesen!");
        // These rows fail as XML, so their messages start with "kein" and end with a position.
        QTest::newRow("tags do not match") << QStringLiteral("<Journal>\n<Kind>1</Titel></Journal>") << kein;
        QTest::newRow("not closed") << QStringLiteral("<Journal><Kind>1</Kind>") << kein;
        QTest::newRow("empty") << QString() << kein;
        QTest::newRow("mail text, not xml") << QStringLiteral("Hallo zusammen") << kein;
        QTest::newRow("undeclared entity")
            << QStringLiteral("<Journal><Beschreibung>&nbsp;</Beschreibung></Journal>") << kein;
        // Any DOCTYPE is refused with the same message, whether it declares entities or not.
        QTest::newRow("internal entity")
            << QStringLiteral("<!DOCTYPE Journal [<!ENTITY a \"x\">]>"
                              "<Journal><Beschreibung>&a;</Beschreibung></Journal>")
            << dtd;
        QTest::newRow("entity expansion bomb")
            << QStringLiteral(
                   "<!DOCTYPE Journal [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                   "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                   "<Journal><Beschreibung>&d;&d;&d;&d;&d;&d;&d;</Beschreibung></Journal>")
            << dtd;
        QTest::newRow("external entity")
            << QStringLiteral("<!DOCTYPE Journal [<!ENTITY x SYSTEM \"%1\">]>"
                              "<Journal><Beschreibung>&x;</Beschreibung></Journal>")
            << dtd;
        // A DOCTYPE without an internal subset is refused as well.
        QTest::newRow("doctype alone") << QStringLiteral("<!DOCTYPE Journal><Journal/>") << dtd;
        // Well-formed XML with another root element gets a message naming both element names.
        QTest::newRow("other root") << QStringLiteral("<Notiz><Kind>1</Kind></Notiz>")
                                    << QStringLiteral(
                                           "Das XML im Mail ist kein Journal: Das Wurzelelement heisst "
                                           "\"Notiz\" statt \"Journal\"!");
    }
    void journalRefused()
    {
        QFETCH(QString, xml);
        QFETCH(QString, message);
        // A file the external entity names: its content must never show up.
        const QString secret = WriteFile(QStringLiteral("geheim.txt"), "GEHEIM-123");
        if (xml.contains(QStringLiteral("%1")))
            xml = xml.arg(QUrl::fromLocalFile(secret).toString());
        try {
            TXMLJournalType::GetJournal(xml);
            QFAIL("no exception");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().startsWith(message), qPrintable(e.Message()));
            QVERIFY(!e.Message().contains(QStringLiteral("GEHEIM")));
            // Messages about malformed XML must end with the line and column of the fault.
            if (message.endsWith(QStringLiteral("XML: ")))
                QVERIFY2(e.Message().contains(
                             QRegularExpression(QStringLiteral("\\(Zeile \\d+, Spalte \\d+\\)$"))),
                         qPrintable(e.Message()));
        }
    }

    void malformedPosition()
    {
        try {
            TXMLJournalType::GetJournal(QStringLiteral("<Journal>\n<Kind>1</Titel></Journal>"));
            QFAIL("no exception");
        } catch (const EOwnException& e) {
            // The second line, "<Kind>1</Titel>", has 15 characters, so the error is reported at
            // its last character.
            QVERIFY2(e.Message().endsWith(QStringLiteral("(Zeile 2, Spalte 15)")), qPrintable(e.Message()));
        }
    }

    void integerElement_data()
    {
        // "missing" leaves out the element, so the template holds only Kind and Beschreibung.
        QTest::addColumn<QString>("element"); // the whole <Erfasser> element, or nothing
        QTest::addColumn<QString>("message");
        const QString format =
            QStringLiteral("\"%1\" ist kein gültiger ganzzahliger Wert (Element \"Erfasser\")");
        // A missing element and an empty one both give the message with an empty value between the
        // quotes.
        QTest::newRow("missing") << QString() << format.arg(QString());
        QTest::newRow("empty") << QStringLiteral("<Erfasser/>") << format.arg(QString());
        QTest::newRow("text") << QStringLiteral("<Erfasser>abc</Erfasser>")
                              << format.arg(QStringLiteral("abc"));
        QTest::newRow("fraction") << QStringLiteral("<Erfasser>1.5</Erfasser>")
                                  << format.arg(QStringLiteral("1.5"));
        QTest::newRow("hexadecimal") << QStringLiteral("<Erfasser>0x10</Erfasser>")
                                     << format.arg(QStringLiteral("0x10"));
        // One more than the largest signed 32-bit value is refused.
        QTest::newRow("beyond 32 bits")
            << QStringLiteral("<Erfasser>2147483648</Erfasser>") << format.arg(QStringLiteral("2147483648"));
    }
    void integerElement()
    {
        QFETCH(QString, element);
        QFETCH(QString, message);
        const TXMLJournalType journal = TXMLJournalType::GetJournal(
            QStringLiteral("<Journal><Kind>3</Kind>%1<Beschreibung>x</Beschreibung></Journal>").arg(element));
        // GetJournal succeeds and the other getters work; the bad value is reported only when
        // GetErfasser is called.
        QCOMPARE(journal.GetKind(), 3);
        QCOMPARE(journal.GetBeschreibung(), QStringLiteral("x"));
        try {
            journal.GetErfasser();
            QFAIL("no exception");
        } catch (const EOwnException& e) {
            QCOMPARE(e.Message(), message);
        }
    }

    void toDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TDateTime>("date"); // 0: refused
        // Day and month may have one or two digits, while the year must have four.
        QTest::newRow("dd.MM.yyyy") << QStringLiteral("24.12.2024") << EncodeDate(2024, 12, 24);
        QTest::newRow("d.M.yyyy") << QStringLiteral("1.2.2025") << EncodeDate(2025, 2, 1);
        QTest::newRow("leap day") << QStringLiteral("29.02.2024") << EncodeDate(2024, 2, 29);
        // White space around the date is ignored.
        QTest::newRow("white space") << QStringLiteral(" 05.03.2025\n") << EncodeDate(2025, 3, 5);
        // Dates that do not exist, like a leap day in a non-leap year or month 13, are refused
        // instead of rolling over.
        QTest::newRow("no such day") << QStringLiteral("29.02.2025") << 0.0;
        QTest::newRow("month 13") << QStringLiteral("01.13.2025") << 0.0;
        QTest::newRow("iso") << QStringLiteral("2024-12-24") << 0.0;
        QTest::newRow("two-digit year") << QStringLiteral("24.12.24") << 0.0;
        QTest::newRow("with time") << QStringLiteral("24.12.2024 10:00") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("text") << QStringLiteral("gestern") << 0.0;
    }
    void toDate()
    {
        QFETCH(QString, text);
        QFETCH(TDateTime, date);
        // A zero date marks a refused row, so the comparison is run only for the others.
        if (date != 0.0) {
            QCOMPARE(TXMLJournalType::ToDate(text), date);
            return;
        }
        try {
            TXMLJournalType::ToDate(text);
            QFAIL("no exception");
        } catch (const EOwnException& e) {
            // The message quotes the text exactly as passed in.
            QCOMPARE(e.Message(), QStringLiteral("\"%1\" ist kein gültiges Datum").arg(text));
        }
    }

    // ---- the text path ----------------------------------------------------

    void journalText_data()
    {
        // "accepted" is the result of IsJournalText and "trimmed" the text it returns, which
        // TrimJournalText must return as well.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("trimmed");
        const QString xml = QString::fromUtf8(kJournalXml);
        QTest::newRow("as sent") << xml << true << xml;
        // Line breaks, tabs and spaces around the element are removed.
        QTest::newRow("blank lines around")
            << QStringLiteral("\r\n\r\n  \t") + xml + QStringLiteral("\r\n\r\n \n") << true << xml;
        // A byte-order mark, control characters, no-break spaces and DEL are removed at both ends
        // as well.
        QTest::newRow("control characters and no-break spaces")
            << QChar(0xFEFF) + QStringLiteral("\x01\x1f\u00a0") + xml + QStringLiteral("\u00a0\x7f\0") << true
            << xml;
        // The trimmed text must start with "<Journal>" exactly: an XML declaration, an attribute
        // on the root or other capitals make it fail.
        QTest::newRow("xml declaration") << QStringLiteral("<?xml version=\"1.0\"?>") + xml << false
                                         << QStringLiteral("<?xml version=\"1.0\"?>") + xml;
        QTest::newRow("root with attribute") << QStringLiteral("<Journal id=\"1\"></Journal>") << false
                                             << QStringLiteral("<Journal id=\"1\"></Journal>");
        QTest::newRow("other capitalisation")
            << QStringLiteral("<journal></journal>") << false << QStringLiteral("<journal></journal>");
        // Any text after the closing tag makes the check fail.
        QTest::newRow("mail signature after it") << xml + QStringLiteral("\n--\nHeim Sonnenberg") << false
                                                 << xml + QStringLiteral("\n--\nHeim Sonnenberg");
        // Text that is only white space trims to an empty string and is refused.
        QTest::newRow("empty") << QStringLiteral(" \n") << false << QString();
    }
    void journalText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, trimmed);
        QString journal;
        QCOMPARE(TXMLJournalType::IsJournalText(text, &journal), accepted);
        QCOMPARE(journal, trimmed);
        QCOMPARE(TXMLJournalType::TrimJournalText(text), trimmed);
    }

    void reduceLineFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reduced");
        // A run of n line breaks becomes (n+1)/2 of them, rounded down: 2 gives 1, 3 gives 2, 4
        // gives 2 and 5 gives 3.
        QTest::newRow("one") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
        QTest::newRow("two") << QStringLiteral("a\n\nb") << QStringLiteral("a\nb");
        QTest::newRow("three") << QStringLiteral("a\n\n\nb") << QStringLiteral("a\n\nb");
        QTest::newRow("four") << QStringLiteral("a\n\n\n\nb") << QStringLiteral("a\n\nb");
        QTest::newRow("five") << QStringLiteral("a\n\n\n\n\nb") << QStringLiteral("a\n\n\nb");
        QTest::newRow("paragraphs") << QStringLiteral("Eins\n\nZwei\n\nDrei\n\n")
                                    << QStringLiteral("Eins\nZwei\nDrei\n");
        // A carriage return between two breaks interrupts the run, so nothing is reduced.
        QTest::newRow("carriage returns between")
            << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a\r\n\r\nb");
    }
    void reduceLineFeeds()
    {
        QFETCH(QString, text);
        QFETCH(QString, reduced);
        QCOMPARE(TXMLJournalType::ReduceLineFeeds(text), reduced);
    }

    void importErrorText()
    {
        // The header ends in a blank line, and each error follows as a line of its own starting
        // with "-" and ending in CRLF.
        QCOMPARE(
            TXMLJournalType::TextImportFehler(
                {TXMLJournalType::TextErfasserUnbekannt(), TXMLJournalType::TextKindUnbekannt()}),
            QStringLiteral("Folgende Fehler sind beim Import des Journal Mails aus der Homepage aufgetreten:"
                           "\r\n\r\n-Name der Kontaktperson aus der Homepage ist nicht bekannt!\r\n"
                           "-Name des Kindes aus der Homepage ist nicht bekannt!\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstKwMail)
#include "tst_kwmail.moc"
