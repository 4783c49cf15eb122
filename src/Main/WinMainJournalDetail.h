#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class TKwBoJournal;
class TKwBoNotizTitelListe;

// "Detail zum Journal": the pane beside the journal list with the selected
// entry's children, date, type, title and text, read only.
class TWinMainJournalDetail : public QWidget
{
    Q_OBJECT
public:
    // fnKinder: the names of an entry's children as the pane shows them;
    // obTitel: the journal types, whose names the pane shows.
    TWinMainJournalDetail(std::function<QString(const TKwBoJournal&)> fnKinder,
                          const TKwBoNotizTitelListe& obTitel, QWidget* obParent = nullptr);

    // Shows the entry; null empties the pane.
    void Show(const TKwBoJournal* boJournal);

    QLabel* LblJournalKind() const { return m_LblJournalKind; }

private:
    std::function<QString(const TKwBoJournal&)> m_fnKinder;
    const TKwBoNotizTitelListe& m_obTitel;
    QLabel* m_LblJournalKind;
    QLabel* m_LblJournaldatum;
    QLabel* m_LblJournaltyp;
    QLabel* m_LblJournalTitel;
    QPlainTextEdit* m_MemJournalNotiz;
};
