#pragma once

#include "OwnDateTime.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The journal element that the homepage sends by mail:
//
//   <Journal><Erfassungsdatum>24.12.2024</Erfassungsdatum><Erfasser>7</Erfasser>...</Journal>
//
// Each child element holds text; the getters find a child by its name, so the
// order in the document does not matter (the first of two equal names wins).
// Text getters give an empty text for a missing element; integer getters
// raise EOwnException for a missing, empty or non-integer element.
class TXMLJournalType
{
public:
    // Parses the text (already characters: an encoding named in an XML
    // declaration plays no part) and binds its root. Raises EOwnException
    // when the text is not well-formed, contains a document type declaration
    // or an entity reference other than the five of XML, or its root is not
    // "Journal". Nothing outside the text is ever loaded.
    static TXMLJournalType GetJournal(const QString& sXml);

    QString GetErfassungsdatum() const;
    qint32 GetErfasser() const;
    QString GetJournaldatum() const;
    qint32 GetKind() const;
    qint32 GetBeziehungTyp() const;
    qint32 GetEinstufungTyp() const;
    qint32 GetJournalTyp() const;
    qint32 GetTitel() const;
    QString GetBeschreibung() const;

    // Day.month.year with a four-digit year, day and month with one or two
    // digits, surrounding white space ignored; EOwnException otherwise.
    static TDateTime ToDate(const QString& sDatum);

    // The clipboard text without leading and trailing white space and
    // control characters.
    static QString TrimJournalText(const QString& sText);
    // True when the trimmed text starts with "<Journal>" and ends with
    // "</Journal>" (case-sensitive); the trimmed text goes to psJournal.
    static bool IsJournalText(const QString& sText, QString* psJournal = nullptr);
    // Every pair of consecutive line feeds becomes one, from left to right:
    // two become one, three and four become two.
    static QString ReduceLineFeeds(const QString& sText);

    // The texts of the import, as the journal dialog shows them.
    static QString MailSubject();
    static QString TextNichtNeuesJournal();
    static QString TextFalschesMail();
    static QString TextFalscherMailtext();
    static QString TextErfassungsdatumFalsch();
    static QString TextErfasserUnbekannt();
    static QString TextJournaldatumLeer();
    static QString TextKindUnbekannt();
    static QString TextBeschreibungLeer();
    // The final error box: the heading, then every line ended by CR LF.
    static QString TextImportFehler(const QStringList& arZeilen);

private:
    TXMLJournalType() = default;

    QString ElementText(const QString& sName) const;
    qint32 ElementInteger(const QString& sName) const;

    QHash<QString, QString> m_mapElemente;
};
