/*
 * Reads the journal XML that the homepage mails. GetJournal reads the text once as a stream,
 * checks the root's name, and stores the text of each direct child of the root under the child's
 * name. The getters look values up in that map, and the integer getters parse them and raise
 * EOwnException when that fails. The static helpers prepare clipboard text before parsing
 * (trimming, the Journal check, joining line feeds), convert a date, and supply the dialog and
 * error texts of the import.
 */
#include "XMLJournalType.h"

#include "OwnException.h"
#include "OwnText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
// The root name expected by the check, also quoted in its error text.
const QString kRoot = QStringLiteral("Journal");

bool IsTrimmed(QChar c)
{
    // White space and control characters as the text path removes them; the
    // byte-order mark comes along with texts copied from some programs.
    return c.isSpace() || c.category() == QChar::Other_Control || c == QChar(0xFEFF);
}
} // namespace

TXMLJournalType TXMLJournalType::GetJournal(const QString& sXml)
{
    TXMLJournalType journal;
    // XML allows no control characters but tab and line breaks; those a
    // copied or mailed text brings along (a zero character among them) are
    // removed, as from any text that enters the program, not read as an
    // error or an end.
    QXmlStreamReader reader(OwnText::OhneSteuerzeichen(sXml));
    // Nesting level: 1 is the root and 2 a child whose text is collected. Text at deeper levels is
    // added to the text of the enclosing child.
    int depth = 0;
    QString element;
    QString text;
    // Stops at the end of the text or at the first error; errors are checked after the loop.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // A document type declaration may declare entities that expand
            // without bound or name external files; a journal never has one.
            throw EOwnException(
                QStringLiteral("Das Journal im Mail enthält eine Dokumenttyp-Deklaration "
                               "(<!DOCTYPE>) und wird aus Sicherheitsgründen nicht gelesen!"));
        // Raised for a reference the reader did not resolve itself; the reference's name goes into
        // the message.
        case QXmlStreamReader::EntityReference:
            throw EOwnException(
                QStringLiteral("Das Journal im Mail enthält den Verweis \"&%1;\" und wird aus "
                               "Sicherheitsgründen nicht gelesen!")
                    .arg(reader.name()));
        case QXmlStreamReader::StartElement:
            ++depth;
            // Only the first start element reaches depth 1, so the root's name is checked once. A
            // second root element is a well-formedness error, caught after the loop.
            if (depth == 1 && reader.qualifiedName() != kRoot)
                throw EOwnException(
                    QStringLiteral(
                        "Das XML im Mail ist kein Journal: Das Wurzelelement heisst \"%1\" statt \"%2\"!")
                        .arg(reader.qualifiedName(), kRoot));
            // Starting a child restarts the collected text under its name. Elements at depth 3 or
            // deeper change neither, so their text joins the child's.
            if (depth == 2) {
                element = reader.qualifiedName().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            // The text content of a child element includes the text of
            // elements nested in it.
            if (depth >= 2)
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // Stores a child only at its own end tag, and only the first time its name occurs: two
            // Titel elements holding 3 and 5 keep 3.
            if (depth == 2 && !journal.m_mapElemente.contains(element))
                journal.m_mapElemente.insert(element, text);
            --depth;
            break;
        default:
            break;
        }
    }
    // A cut-off or broken text is reported with the reader's message and position. The map filled
    // so far is thrown away together with the journal.
    if (reader.hasError())
        throw EOwnException(
            QStringLiteral("Das Journal im Mail ist kein gültiges XML: %1 (Zeile %2, Spalte %3)")
                .arg(reader.errorString(), QString::number(reader.lineNumber()),
                     QString::number(reader.columnNumber())));
    return journal;
}

QString TXMLJournalType::GetErfassungsdatum() const
{
    return ElementText(QStringLiteral("Erfassungsdatum"));
}

qint32 TXMLJournalType::GetErfasser() const
{
    return ElementInteger(QStringLiteral("Erfasser"));
}

QString TXMLJournalType::GetJournaldatum() const
{
    return ElementText(QStringLiteral("Journaldatum"));
}

qint32 TXMLJournalType::GetKind() const
{
    return ElementInteger(QStringLiteral("Kind"));
}

qint32 TXMLJournalType::GetBeziehungTyp() const
{
    return ElementInteger(QStringLiteral("BeziehungTyp"));
}

qint32 TXMLJournalType::GetEinstufungTyp() const
{
    return ElementInteger(QStringLiteral("EinstufungTyp"));
}

qint32 TXMLJournalType::GetJournalTyp() const
{
    return ElementInteger(QStringLiteral("JournalTyp"));
}

qint32 TXMLJournalType::GetTitel() const
{
    return ElementInteger(QStringLiteral("Titel"));
}

QString TXMLJournalType::GetBeschreibung() const
{
    return ElementText(QStringLiteral("Beschreibung"));
}

TDateTime TXMLJournalType::ToDate(const QString& sDatum)
{
    // The pattern is compiled once for all calls. Its anchors demand that the whole trimmed text
    // match, so 1.2.2024 and 01.02.2024 pass while 1.2.24 and 2024-02-01 fail.
    static const QRegularExpression kFormat(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    const QRegularExpressionMatch match = kFormat.match(sDatum.trimmed());
    if (match.hasMatch()) {
        // QDate refuses impossible days, so 31.02.2024 fits the pattern but still reaches the
        // exception below.
        const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
        if (date.isValid())
            return OwnDateTime::FromDate(date);
    }
    throw EOwnException(QStringLiteral("\"%1\" ist kein gültiges Datum").arg(sDatum));
}

QString TXMLJournalType::TrimJournalText(const QString& sText)
{
    // Two indices close in from both ends, so the byte-order mark and control characters go along
    // with white space. A text made only of such characters gives the empty text.
    qsizetype begin = 0;
    qsizetype end = sText.size();
    while (begin < end && IsTrimmed(sText[begin]))
        ++begin;
    while (end > begin && IsTrimmed(sText[end - 1]))
        --end;
    return sText.mid(begin, end - begin);
}

bool TXMLJournalType::IsJournalText(const QString& sText, QString* psJournal)
{
    const QString text = TrimJournalText(sText);
    if (psJournal)
        *psJournal = text;
    return text.startsWith(QStringLiteral("<Journal>")) && text.endsWith(QStringLiteral("</Journal>"));
}

QString TXMLJournalType::ReduceLineFeeds(const QString& sText)
{
    QString text = sText;
    // replace scans left to right and never rescans what it has written, which is why three line
    // feeds give two.
    return text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
}

QString TXMLJournalType::MailSubject()
{
    return QStringLiteral("morvendo: Neues Journal aus der Homepage");
}

QString TXMLJournalType::TextNichtNeuesJournal()
{
    return QStringLiteral(
        "Um ein Journal aus einem Mail zu erstellen, müssen Sie ein neues leeres Journal öffnen!");
}

QString TXMLJournalType::TextFalschesMail()
{
    return QStringLiteral(
        "Falsches Mail!\r\n\r\nEs dürfen nur Mails, die von der Homepage verschickt werden, "
        "hineingezogen werden!");
}

QString TXMLJournalType::TextFalscherMailtext()
{
    return QStringLiteral("Falscher Mailtext!\r\n\r\nEs muss der ganze Mailinhalt des original Mails aus der "
                          "Homepage kopiert werden!");
}

QString TXMLJournalType::TextErfassungsdatumFalsch()
{
    return QStringLiteral("-Das Erfassungsdatum aus dem Mail ist falsch!");
}

QString TXMLJournalType::TextErfasserUnbekannt()
{
    return QStringLiteral("-Name der Kontaktperson aus der Homepage ist nicht bekannt!");
}

QString TXMLJournalType::TextJournaldatumLeer()
{
    return QStringLiteral("-Das Journaldatum ist leer!");
}

QString TXMLJournalType::TextKindUnbekannt()
{
    return QStringLiteral("-Name des Kindes aus der Homepage ist nicht bekannt!");
}

QString TXMLJournalType::TextBeschreibungLeer()
{
    return QStringLiteral("-Es wurde keine Journalbeschreibung erfasst!");
}

QString TXMLJournalType::TextImportFehler(const QStringList& arZeilen)
{
    QString text = QStringLiteral(
        "Folgende Fehler sind beim Import des Journal Mails aus der Homepage aufgetreten:\r\n\r\n");
    for (const QString& zeile : arZeilen)
        text += zeile + QStringLiteral("\r\n");
    return text;
}

QString TXMLJournalType::ElementText(const QString& sName) const
{
    // value() gives an empty text for a name that is not in the map.
    return m_mapElemente.value(sName);
}

qint32 TXMLJournalType::ElementInteger(const QString& sName) const
{
    const QString wert = ElementText(sName);
    bool ok = false;
    // The text is trimmed first and read as decimal. " 7 " gives 7, while "7a", an empty text or a
    // missing element throws.
    const qint32 value = wert.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EOwnException(
            QStringLiteral("\"%1\" ist kein gültiger ganzzahliger Wert (Element \"%2\")").arg(wert, sName));
    return value;
}
