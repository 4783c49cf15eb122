// The journal dialog's import of an entry recorded on the homepage, which
// arrives as a mail: dropped, pasted, or its text copied to the clipboard.
#include "DlgJournal.h"

#include "DlgEinstufungStrip.h"
#include "KwBoJournal.h"
#include "KwBoNotizTitel.h"
#include "KwHelperOutlookMail.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnException.h"
#include "OwnListBox.h"
#include "OwnUserPrompt.h"
#include "XMLJournalType.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>

// Refuses when the dialog's journal already has a database ID, and tells the user why in an info
// prompt. A missing journal object or ID 0 lets the import go ahead.
bool TDlgJournal::ImportErlaubt()
{
    // Only a new, empty entry takes an import: a stored one keeps its data.
    const TKwBoJournal* journal = Journal();
    if (journal && journal->GetID() != 0) {
        TOwnUserPrompt::Info(TXMLJournalType::TextNichtNeuesJournal());
        return false;
    }
    return true;
}

// The drag is accepted only when the helper finds a mail in the data, so a drop is offered only
// for such data.
void TDlgJournal::dragEnterEvent(QDragEnterEvent* event)
{
    if (TKwHelperOutlookMail::ContainsMail(*event->mimeData()))
        event->acceptProposedAction();
}

void TDlgJournal::dropEvent(QDropEvent* event)
{
    // The drop is taken even when ImportMail then refuses it with a message.
    event->acceptProposedAction();
    ImportMail(*event->mimeData());
}

void TDlgJournal::ImportMail(const QMimeData& obDaten)
{
    if (!ImportErlaubt())
        return;
    TKwHelperOutlookMail mail;
    // A mail that cannot be read has been reported by the reader.
    if (!mail.ReadFromMimeData(obDaten))
        return;
    // Only a mail whose subject equals the journal subject exactly is read; any other gets an
    // error and leaves the dialog as it was.
    if (mail.GetSubject() != TXMLJournalType::MailSubject()) {
        TOwnUserPrompt::Error(TXMLJournalType::TextFalschesMail());
        return;
    }
    // The whole mail body goes on as the XML text.
    FillFromXml(mail.GetBody());
}

void TDlgJournal::ImportMailInhalt(const QString& sText)
{
    if (!ImportErlaubt())
        return;
    QString journal;
    // On success IsJournalText puts the journal part of the text into journal, and only that part
    // is filled in.
    if (!TXMLJournalType::IsJournalText(sText, &journal)) {
        TOwnUserPrompt::Error(TXMLJournalType::TextFalscherMailtext());
        return;
    }
    FillFromXml(journal);
}

void TDlgJournal::FillFromXml(const QString& sXml)
{
    // Collects one message for each element that came empty or zero. The remaining elements are
    // still applied, and all the messages are shown together at the end.
    QStringList fehler;
    try {
        const TXMLJournalType xml = TXMLJournalType::GetJournal(sXml);
        // Clears "all children" and refreshes the control states before the single child from the
        // mail is selected.
        m_CbxAlleKinder->setChecked(false);
        UpdateControlStates();

        const QString erfasst = xml.GetErfassungsdatum();
        if (!erfasst.isEmpty())
            Journal()->SetErfassungsDatum(TXMLJournalType::ToDate(erfasst));
        else
            fehler.append(TXMLJournalType::TextErfassungsdatumFalsch());

        const qint32 erfasser = xml.GetErfasser();
        // An author of 0 counts as unknown, and the combo keeps its current choice.
        if (erfasser != 0)
            m_CbxErfasser->SetItemIndexID(erfasser);
        else
            fehler.append(TXMLJournalType::TextErfasserUnbekannt());

        const QString datum = xml.GetJournaldatum();
        if (!datum.isEmpty())
            m_DtNotizdatum->setDate(OwnDateTime::ToDate(TXMLJournalType::ToDate(datum)));
        else
            fehler.append(TXMLJournalType::TextJournaldatumLeer());

        const qint32 kind = xml.GetKind();
        if (kind != 0) {
            // Clearing first leaves only the mail's child selected.
            m_LbxKinder->clearSelection();
            m_LbxKinder->SetSelectItemID(kind);
        } else {
            fehler.append(TXMLJournalType::TextKindUnbekannt());
        }

        // Unlike the fields above, these values are set without a check for empty or zero.
        SelectEinstufung(xml.GetEinstufungTyp());
        m_CbxBeziehungTyp->SetItemIndexID(xml.GetBeziehungTyp());
        m_CbxTyp->SetItemIndexID(xml.GetJournalTyp());
        const qint32 titel = xml.GetTitel();
        // The title ID is looked up in the title list when there is one; without a list, FillTitel
        // gets an empty string.
        FillTitel(m_BoNotizTitelListe ? m_BoNotizTitelListe->GetNotizTitelFromID(titel) : QString());

        const QString beschreibung = xml.GetBeschreibung();
        // Line feeds are reduced before the text goes into the notes field.
        if (!beschreibung.isEmpty())
            m_RtfNotizen->setPlainText(TXMLJournalType::ReduceLineFeeds(beschreibung));
        else
            fehler.append(TXMLJournalType::TextBeschreibungLeer());
    } catch (const EOwnException& e) {
        // stops at the element that does not convert; what came before stays
        TOwnUserPrompt::Error(QString::fromUtf8(e.what()));
        // Returning here skips the collected messages, so only the exception's message is shown.
        return;
    }
    // A mail with neither author nor description, for example, gives one prompt that names both.
    if (!fehler.isEmpty())
        TOwnUserPrompt::Error(TXMLJournalType::TextImportFehler(fehler));
}
