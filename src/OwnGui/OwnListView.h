#pragma once

#include "OwnBoBasic.h"
#include "OwnListViewModel.h"

#include <QIcon>
#include <QList>
#include <QSet>
#include <QTreeView>

enum TOwnListViewColumnType
{
    ownLV_ctText = 0,
    ownLV_ctZahl = 1,
    ownLV_ctDatum = 2
};

// A read-only report list over business objects (one per row, see
// TOwnListViewModel, which the view owns), sorted by a click on a column
// header according to the column's registered type.
//
// The view remembers the column last sorted by and the direction. A click on
// that column's header flips the direction, a click on another column sorts
// it ascending; the sorted column's header shows the ascending or descending
// image. A rebuild (BeginUpdate ... EndUpdate) puts the rows in the order they
// are added and keeps the remembered column and its image: the list is only
// sorted again by the next click.
class TOwnListView : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(int OwnSortedColumn READ GetOwnSortedColumn WRITE SetOwnSortedColumn)
    Q_PROPERTY(bool OwnCurrentSortAsc READ GetOwnCurrentSortAsc WRITE SetOwnCurrentSortAsc)

public:
    explicit TOwnListView(QWidget* parent = nullptr);

    TOwnListViewModel* Model() const { return m_obModel; }

    // Sets the columns of the model and their widths in the header.
    void SetColumns(const QList<TOwnListViewColumn>& arColumns);

    // The types of the columns from the first on; a column without a type
    // sorts as text. A value outside the enumeration raises EOwnException and
    // leaves the types as they were.
    void RegisterColumnType(const QList<TOwnListViewColumnType>& artColumnType);
    TOwnListViewColumnType ColumnType(int iColumn) const;

    // The header images of the sorted column; a null icon shows none.
    void SetSortImages(const QIcon& obAsc, const QIcon& obDesc);

    // The column sorted by (-1 = none). Setting it only chooses the column
    // that the next header click continues from; nothing is sorted.
    int GetOwnSortedColumn() const { return m_iLastSortIndex; }
    void SetOwnSortedColumn(int iColumn);
    bool GetOwnCurrentSortAsc() const { return m_fLastSortAsc; }
    void SetOwnCurrentSortAsc(bool fAsc);

    // What a click on a column header does (see the class comment).
    void ColClick(int iColumn);
    // Sorts the rows by the remembered column and direction.
    void CustomSort();

    void BeginUpdate() { m_obModel->BeginUpdate(); }
    // Ends the rebuild and widens columns whose content does not fit.
    void EndUpdate();

    // Columns given widths are minimums: a header, and the dates and numbers
    // of date and number columns (and of the columns named here), always show
    // whole in the platform's font. Only the rows on the screen are measured.
    void SetFitColumns(const QList<int>& arColumns) { m_arFitColumns = arColumns; }
    void AdjustColumnWidths();

    // The selected row and its object; -1 / null when none is selected.
    int SelectedRow() const;
    TOwnBoBasic* SelectedObject() const;
    // Selects the row, makes it current and scrolls it into view; a row
    // outside the list clears the selection.
    void SelectRow(int iRow);

    // How two cell texts of a column of that type compare: negative, zero or
    // positive in ascending order.
    //
    // Text: by German rules, ignoring case. Number: read as German
    // (Switzerland) number, else in the C locale, equal within 0.00001; an
    // empty cell counts as -2147483648, so it comes first. Date: read as
    // dd.MM.yyyy (optionally with hh:mm:ss); an empty cell counts as
    // 30.12.1899. A text that cannot be read as number or date (a foreign
    // postcode, say) comes after all readable values, and such texts compare
    // among themselves as text, so they still form a stable, readable block.
    static int CompareValues(TOwnListViewColumnType eType, const QString& sLeft, const QString& sRight);

Q_SIGNALS:
    // The selection changed; the newly selected object, null when none.
    void ObjectSelected(TOwnBoBasic* obObject);
    // A row was double-clicked.
    void ObjectActivated(TOwnBoBasic* obObject);
    // The Delete key was pressed in the list.
    void DeleteKeyPressed();

public:
    // The whole text of a cell too narrow to show it, as its hint; empty
    // when the cell shows it all.
    QString GekuerzterText(const QModelIndex& obIndex) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ShowSortImage();

    TOwnListViewModel* m_obModel;
    int m_iLastSortIndex = -1;
    bool m_fLastSortAsc = true;
    QList<TOwnListViewColumnType> m_artColumnType;
    QList<int> m_arBreiten;
    QList<int> m_arFitColumns;
    // columns the user sized: left as they are
    QSet<int> m_arVomBenutzer;
    bool m_fSetztBreiten = false;
    QIcon m_obImageAsc;
    QIcon m_obImageDes;
};
