#pragma once

#include <QString>

#include <functional>

class TKwBoJournal;
class TKwBoQuali;

// Runs the journal and quali entry dialogs for the main window: creates new
// entries, saves them, tells the main window, and files a quali entry about
// the author after every saved staff–child incident.
class TKwDialogManager
{
public:
    // Shows the entry dialog for an entry; returns the modal result. The
    // flag: the entry holds input that a failed save could not store.
    using TJournalEditor = std::function<int(TKwBoJournal&, bool fUngespeichert)>;
    using TQualiEditor = std::function<int(TKwBoQuali&, bool fUngespeichert)>;

    // The entry dialogs it shows; a missing one leaves its entries alone.
    explicit TKwDialogManager(TJournalEditor fnJournalEditor = {}, TQualiEditor fnQualiEditor = {})
        : m_fnJournalEditor(std::move(fnJournalEditor)), m_fnQualiEditor(std::move(fnQualiEditor))
    {
    }

    bool HasJournalEditor() const { return bool(m_fnJournalEditor); }
    bool HasQualiEditor() const { return bool(m_fnQualiEditor); }

    // Each shows its dialog until the entry is stored or the user gives up:
    // a failed save opens the dialog again with everything entered.
    void CreateJournal();
    void EditJournal(TKwBoJournal* boJournal);
    void CreateQuali();
    void EditQuali(TKwBoQuali* boQuali);

    // The text of the quali filed automatically for a journal entry.
    static QString AutoQualiText(const TKwBoJournal& boJournal);

private:
    // The dialog until stored; fnSave stores (a new entry hands itself over).
    int EditJournalBisGespeichert(TKwBoJournal& boJournal, const std::function<void()>& fnSave);
    int EditQualiBisGespeichert(TKwBoQuali& boQuali, const std::function<void()>& fnSave);
    void NachJournalGespeichert(const TKwBoJournal& boJournal);
    void PrvCheckJournalAlsQualiBeiBeziehungMA_KL(const TKwBoJournal& boJournal);

    TJournalEditor m_fnJournalEditor;
    TQualiEditor m_fnQualiEditor;
};
