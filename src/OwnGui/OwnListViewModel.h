#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QIcon>
#include <QList>
#include <QStringList>

class TOwnBoBasic;

// One column of a list: its caption and its initial width in pixels.
struct TOwnListViewColumn
{
    QString sCaption;
    int iWidth = 100;
};

// The rows of a TOwnListView: each row carries its business object (not
// owned), one text per column, an optional image shown in column 0 and
// optional text and background colours.
//
// A rebuild runs between BeginUpdate and EndUpdate, which reset the model
// once, so that views repaint once however many rows are added.
class TOwnListViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TOwnListViewModel(QObject* parent = nullptr);

    void SetColumns(const QList<TOwnListViewColumn>& arColumns);
    const QList<TOwnListViewColumn>& Columns() const { return m_arColumns; }

    // Nest; the model is reset when the outermost EndUpdate runs.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_iUpdateCount > 0; }

    // Appends a row and returns its index; texts missing at the end are
    // empty cells.
    int AddRow(TOwnBoBasic* obObject, const QStringList& arTexts, const QIcon& obIcon = QIcon());
    // Colours of one row's text and background; an empty brush means the
    // view's own.
    void SetRowForeground(int iRow, const QBrush& obBrush);
    void SetRowBackground(int iRow, const QBrush& obBrush);
    void Clear();
    // One row at a time, without resetting the view: the selection, the
    // current row and the scroll position stay where they are. SetRow
    // returns whether anything changed.
    void InsertRow(int iRow, TOwnBoBasic* obObject, const QStringList& arTexts,
                   const QIcon& obIcon = QIcon());
    bool SetRow(int iRow, const QStringList& arTexts, const QIcon& obIcon = QIcon());
    void RemoveRow(int iRow);

    int RowCount() const { return static_cast<int>(m_arRows.size()); }
    // Null outside the rows.
    TOwnBoBasic* ObjectAt(int iRow) const;
    // The row carrying that object; -1 when none does.
    int RowOf(const TOwnBoBasic* obObject) const;
    // The text as given, line breaks included; empty outside the rows.
    QString Text(int iRow, int iColumn) const;

    // The column whose header shows obIcon; -1 (or a null icon) shows none.
    // Any previously shown header image disappears.
    void SetHeaderImage(int iColumn, const QIcon& obIcon);
    int HeaderImageColumn() const { return m_iHeaderImageColumn; }

    // Puts the rows into a new order: row i becomes the row that was at
    // arOldRows[i]. arOldRows must be a permutation of all rows. Persistent
    // indexes, and with them the selection, follow their rows.
    void ReorderRows(const QList<int>& arOldRows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TRow
    {
        TOwnBoBasic* obObject = nullptr;
        QStringList arTexts;
        QIcon obIcon;
        QBrush obForeground;
        QBrush obBackground;
    };

    bool IsRow(int iRow) const { return iRow >= 0 && iRow < RowCount(); }
    void RowChanged(int iRow, int iRole);

    QList<TOwnListViewColumn> m_arColumns;
    QList<TRow> m_arRows;
    int m_iUpdateCount = 0;
    int m_iHeaderImageColumn = -1;
    QIcon m_obHeaderImage;
};
