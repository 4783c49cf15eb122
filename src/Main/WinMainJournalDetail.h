#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class TKwBoJournal;

// "Detail zum Journal": the pane beside the journal list with the selected
// entry's children, date, type, title and text, read only.
class TWinMainJournalDetail : public QWidget
{
    Q_OBJECT
public:
    explicit TWinMainJournalDetail(QWidget* obParent = nullptr);

    // Shows the entry; null empties the pane.
    void Show(const TKwBoJournal* boJournal);

    QLabel* LblJournalKind() const { return m_LblJournalKind; }

private:
    QLabel* m_LblJournalKind;
    QLabel* m_LblJournaldatum;
    QLabel* m_LblJournaltyp;
    QLabel* m_LblJournalTitel;
    QPlainTextEdit* m_MemJournalNotiz;
};
