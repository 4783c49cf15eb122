#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QMimeData;

// Reads one e-mail message that the user dropped on the program or pasted
// from the clipboard: the sender's address, the subject and the plain-text
// body. Mails come as .eml files or message/rfc822 data (RFC 5322/MIME) or as
// Outlook .msg files (compound documents with one stream per property); the
// kind is recognised by the content, not by the file name.
//
// Every failure is told to the user here and leaves all three texts empty:
// several mails at once, something that is not a mail, a mail without a
// plain-text part (an HTML-only mail included: its markup is not turned into
// text, so nothing is imported that the homepage did not send as text) and a
// body that holds binary data rather than text.
class TKwHelperOutlookMail
{
public:
    // A body is cut after this many UTF-16 code units: the platform mail
    // client's body stream is read in blocks of 64 KiB until 256 KiB are in
    // the buffer, i.e. 128 Ki characters.
    static constexpr qsizetype kMaxBodyBytes = 262144;
    static constexpr qsizetype kMaxBodyChars = kMaxBodyBytes / 2;
    static constexpr qsizetype kBlockBytes = 65536;

    TKwHelperOutlookMail() = default;

    // True when the data may hold a mail: message/rfc822 data or file urls.
    // Lets a drop target accept a drag before anything is read.
    static bool ContainsMail(const QMimeData& obData);

    // Reads the one mail the data holds; false (after telling the user)
    // when it holds several or none is readable. Data without urls and
    // without message/rfc822 is not a mail drop: false, and nothing is shown.
    bool ReadFromMimeData(const QMimeData& obData);
    bool ReadFromFile(const QString& sPfad);
    // The content of a mail file (.eml or .msg) already in memory.
    bool ReadFromBytes(const QByteArray& arDaten);

    QString GetSender() const { return m_sSender; }
    QString GetSubject() const { return m_sSubject; }
    // The plain-text body (m_sMessage).
    QString GetBody() const { return m_sMessage; }

    // The messages shown to the user.
    static QString TextNurEinMail();
    static QString TextKeinMail(const QString& sDateiname);
    static QString TextNichtLesbar(const QString& sDateiname);
    static QString TextKeinText();
    static QString TextBinaererText();
    static QString TextBeschaedigt(const QString& sDateiname);
    static QString TextKopfZuGross();
    static QString TextZweiInhaltsarten();

    // Takes at most kMaxBodyChars of a text, never ending in half a
    // surrogate pair. A zero character does not end it.
    static QString CutBody(const QString& sText);

private:
    enum class TFehler
    {
        Keiner,
        MehrereMails,
        NichtLesbar,
        KeinMail,
        KeinText,
        BinaererText,
        Beschaedigt,
        KopfZuGross,
        ZweiInhaltsarten
    };

    void Clear();
    // Tells the user about a failure and empties the texts; true for none.
    bool Report(TFehler eFehler, const QString& sDateiname);
    // Read from the file when sPfad is given, else from arDaten.
    // iStart: where the mail begins in the file (after blank lines).
    TFehler ReadRfc822(const QByteArray& arDaten, const QString& sPfad, bool fMbox, qint64 iStart);
    TFehler ReadMsg(const QByteArray& arDaten, const QString& sPfad);

    QString m_sSender;
    QString m_sMessage;
    QString m_sSubject;
};
