// Writes the seed corpora of the fuzz targets: mails as the homepage sends
// them and as mail programs write them, Outlook .msg files written with
// libgsf, and journal elements. Everything is made here; no mail is copied.
//   fuzz_seeds <folder>   (creates <folder>/mail and <folder>/xml)
#include "MsgWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringEncoder>
#include <QtEndian>

#include <gsf/gsf-utils.h>

namespace {
const QByteArray kXml = "<Journal><Erfassungsdatum>24.12.2024</Erfassungsdatum><Erfasser>7</Erfasser>"
                        "<Journaldatum>23.12.2024</Journaldatum><Kind>12</Kind><BeziehungTyp>2</BeziehungTyp>"
                        "<EinstufungTyp>3</EinstufungTyp><JournalTyp>4</JournalTyp><Titel>15</Titel>"
                        "<Beschreibung>Ausflug an den See.\n\nAlle zur\xc3\xbc"
                        "ck &amp; m\xc3\xbc"
                        "de.</Beschreibung></Journal>";

using MsgWriter::Utf16Le;

QByteArray Msg(const QList<QPair<QByteArray, QByteArray>>& arStreams)
{
    return MsgWriter::MsgFile(arStreams);
}

// The .msg with one 32-bit field of its directory changed: entry iEintrag
// (0 the root), at byte iStelle of the 128-byte record. The directory
// starts at the block the header names at 0x30; blocks are 512 bytes,
// after the 512-byte header.
QByteArray MitBeschaedigtemVerzeichnis(QByteArray arMsg, int iEintrag, int iStelle, quint32 iWert)
{
    const auto block = qFromLittleEndian<quint32>(arMsg.constData() + 0x30);
    const qsizetype stelle = 512 * (qsizetype(block) + 1) + 128 * iEintrag + iStelle;
    if (stelle + 4 <= arMsg.size())
        qToLittleEndian(iWert, arMsg.data() + stelle);
    return arMsg;
}

bool Write(const QString& sPfad, const QByteArray& arDaten)
{
    QFile file(sPfad);
    return file.open(QIODevice::WriteOnly) && file.write(arDaten) == arDaten.size();
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    gsf_init();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString mail = dir + QStringLiteral("/mail/");
    const QString xml = dir + QStringLiteral("/xml/");
    QDir().mkpath(mail);
    QDir().mkpath(xml);
    const QByteArray kopf = "From: Homepage <journal@heim.example>\nTo: heim@heim.example\n"
                            "Date: Tue, 24 Dec 2024 10:00:00 +0100\nMIME-Version: 1.0\n";
    const QList<QPair<const char*, QByteArray>> mails = {
        {"homepage.eml", kopf +
                             "Subject: =?UTF-8?B?bW9ydmVuZG86IE5ldWU=?=\n =?UTF-8?B?cyBKb3VybmFsIGF1cyBk?=\n"
                             " =?UTF-8?B?ZXIgSG9tZXBhZ2U=?=\nContent-Type: text/plain; charset=utf-8\n"
                             "Content-Transfer-Encoding: base64\n\n" +
                             kXml.toBase64() + "\n"},
        {"qp.eml", kopf + "Subject: =?ISO-8859-1?Q?Gr=FCezi?=\nContent-Type: text/plain; charset=iso-8859-1\n"
                          "Content-Transfer-Encoding: quoted-printable\n\nGr=FCezi mitenand=\n weiter\n"},
        {"multipart.eml", kopf + "Subject: Beides\nContent-Type: multipart/alternative; boundary=\"b\"\n\n"
                                 "--b\nContent-Type: text/html\n\n<p>x</p>\n--b\nContent-Type: text/plain; "
                                 "format=flowed; delsp=yes\n\nEin \nSatz\n--b--\n"},
        {"mixed.eml",
         kopf + "Subject: Anhang\nContent-Type: multipart/mixed; boundary=\"m\"\n\n--m\n"
                "Content-Type: text/plain; charset=gb2312\n\n\xc4\xe3\xba\xc3\n--m\n"
                "Content-Type: message/rfc822\n\nFrom: a@b.example\nSubject: innen\n\nInnen\n--m--\n"},
        {"mbox.eml",
         "From journal@heim.example Tue Dec 24 10:00:00 2024\n" + kopf + "Subject: Postfach\n\nText\n"},
        {"bom.eml", "\xEF\xBB\xBF\n" + kopf +
                        "Subject: BOM\nContent-Type: text/plain\n"
                        "Content-Type: multipart/mixed\n\nText\n"},
    };
    for (const auto& [name, daten] : mails)
        if (!Write(mail + QLatin1String(name), daten))
            return 1;
    const QPair<QByteArray, QByteArray> tabelle{"__properties_version1.0",
                                                QByteArray(32, '\0') +
                                                    QByteArray::fromHex("0300FD3F00000000E404000000000000")};
    QList<QPair<const char*, QByteArray>> msgs = {
        {"unicode.msg",
         Msg({tabelle,
              {"__substg1.0_0037001F", Utf16Le(QStringLiteral("morvendo: Neues Journal aus der Homepage"))},
              {"__substg1.0_1000001F", Utf16Le(QString::fromUtf8(kXml))},
              {"__substg1.0_0C1F001F", Utf16Le(QStringLiteral("journal@heim.example"))}})},
        {"achtbit.msg", Msg({tabelle,
                             {"__substg1.0_0037001E", QByteArray("Betreff")},
                             {"__substg1.0_1000001E", QByteArray("Text in 1252 \x80")}})},
    };
    // A damaged directory: the root entry names a sibling (the root has
    // none), the first stream, which the root also names as its child.
    // libgsf reads the sibling into a directory record that belongs to no
    // parent and leaks it (suppressed in fuzz/lsan.supp). The seed keeps
    // that path in every run's reach, so that the suppression is proven
    // each time instead of by luck.
    constexpr int kNaechster = 72; // the entry's right sibling
    msgs.append({"verzeichnis-wurzel-mit-geschwister.msg",
                 MitBeschaedigtemVerzeichnis(msgs.first().second, 0, kNaechster, 1)});
    for (const auto& [name, daten] : msgs)
        if (!Write(mail + QLatin1String(name), daten))
            return 1;
    if (!Write(xml + QStringLiteral("journal.xml"), kXml) ||
        !Write(xml + QStringLiteral("entity.xml"),
               "<!DOCTYPE Journal [<!ENTITY a \"aa\">]><Journal><Kind>&a;</Kind></Journal>") ||
        !Write(xml + QStringLiteral("leer.xml"), "<Journal/>"))
        return 1;
    return 0;
}
