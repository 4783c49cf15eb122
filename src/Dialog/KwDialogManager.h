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
    // Shows the entry dialog for an entry; returns the modal result.
    using TJournalEditor = std::function<int(TKwBoJournal&)>;
    using TQualiEditor = std::function<int(TKwBoQuali&)>;

    static TKwDialogManager& GetInstance();
    static void DestroyInstance();

    // The entry dialogs register themselves here at start-up.
    void SetJournalEditor(TJournalEditor fn) { m_fnJournalEditor = std::move(fn); }
    void SetQualiEditor(TQualiEditor fn) { m_fnQualiEditor = std::move(fn); }
    bool HasJournalEditor() const { return bool(m_fnJournalEditor); }
    bool HasQualiEditor() const { return bool(m_fnQualiEditor); }

    void CreateJournal();
    // An entry not yet in the accessor's list belongs to the caller.
    void EditJournal(TKwBoJournal* boJournal);
    void CreateQuali();
    void EditQuali(TKwBoQuali* boQuali);

    // The text of the quali filed automatically for a journal entry.
    static QString AutoQualiText(const TKwBoJournal& boJournal);

    static QString RettungsMeldung();

private:
    TKwDialogManager() = default;
    void PrvCheckJournalAlsQualiBeiBeziehungMA_KL(const TKwBoJournal& boJournal);

    TJournalEditor m_fnJournalEditor;
    TQualiEditor m_fnQualiEditor;
};
