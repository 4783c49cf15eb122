/*
 * A tree view set up as a flat, read-only list over TOwnListViewModel, one object per row. A
 * header click goes to ColClick, which flips or resets the direction, puts the sort image in the
 * model's header and calls CustomSort; CustomSort works out a permutation of the rows with
 * std::stable_sort and hands it to the model's ReorderRows. Widths from SetColumns are minimums
 * that AdjustColumnWidths widens after EndUpdate, except in columns the user resized, which the
 * sectionResized handler records whenever m_fSetztBreiten is false. The helpers in the anonymous
 * namespace read number and date cells into values for comparing, and tooltips show a cell's full
 * text only when the cell cuts it.
 */
#include "OwnListView.h"

#include "OwnDateTime.h"
#include "OwnException.h"
#include "OwnTextOrder.h"

#include <QCollator>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {
constexpr double kZahlTolerance = 0.00001;

// A cell of a number or date column as the sort sees it.
struct TSortValue
{
    // fReadable false means the text could not be read as a number or date; dValue is then 0 and
    // never used.
    bool fReadable = true;
    double dValue = 0.0;
};

TSortValue ReadZahl(const QString& sText)
{
    const QString text = sText.trimmed();
    if (text.isEmpty())
        return {true, static_cast<double>(std::numeric_limits<qint32>::min())};
    static const QLocale swiss(QLocale::German, QLocale::Switzerland);
    // Swiss thousands are separated by a typographic apostrophe; people type
    // the plain one.
    QString swissText = text;
    // Example: "1'234.50" becomes "1’234.50", which the Swiss locale reads with a group separator.
    swissText.replace(QLatin1Char('\''), swiss.groupSeparator());
    bool ok = false;
    double value = swiss.toDouble(swissText, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? TSortValue{true, value} : TSortValue{false, 0.0};
}

TSortValue ReadDatum(const QString& sText)
{
    const QString text = sText.trimmed();
    if (text.isEmpty())
        return {true, OwnDateTime::kNotSet};
    // The format with time is tried first; a text holding only a date fails it and falls through
    // to the date format, which takes "1.3.1985" as well as "01.03.1985".
    const QDateTime dateTime = QDateTime::fromString(text, QStringLiteral("d.M.yyyy H:mm:ss"));
    if (dateTime.isValid())
        return {true, OwnDateTime::FromDateTime(dateTime)};
    const QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (date.isValid())
        return {true, OwnDateTime::FromDate(date)};
    return {false, 0.0};
}

TSortValue ReadValue(TOwnListViewColumnType eType, const QString& sText)
{
    // Every type other than number is read as a date; callers handle text columns before this
    // point.
    return eType == ownLV_ctZahl ? ReadZahl(sText) : ReadDatum(sText);
}

int Sign(double dValue)
{
    // Gives -1, 0 or 1 from the two bool comparisons.
    return (dValue > 0) - (dValue < 0);
}

// Compares two cells of a number or date column.
int CompareRead(TOwnListViewColumnType eType, const QCollator& obCollator, const QString& sLeft,
                const TSortValue& left, const QString& sRight, const TSortValue& right)
{
    if (left.fReadable && right.fReadable) {
        const double difference = left.dValue - right.dValue;
        // The tolerance applies only to numbers; date values compare exactly.
        if (eType == ownLV_ctZahl && qAbs(difference) < kZahlTolerance)
            return 0;
        return Sign(difference);
    }
    if (left.fReadable != right.fReadable)
        return left.fReadable ? -1 : 1;
    // Two unreadable texts compare through the collator.
    return Sign(obCollator.compare(sLeft, sRight));
}

bool IsColumnType(int iValue)
{
    return iValue == ownLV_ctText || iValue == ownLV_ctZahl || iValue == ownLV_ctDatum;
}
} // namespace

TOwnListView::TOwnListView(QWidget* parent) : QTreeView(parent), m_obModel(new TOwnListViewModel(this))
{
    setModel(m_obModel);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setAllColumnsShowFocus(true);
    // Qt's own sorting stays off: CustomSort reorders the model, and the sort image comes from the
    // model's header instead of the indicator.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setHighlightSections(false);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);

    connect(header(), &QHeaderView::sectionClicked, this, &TOwnListView::ColClick);
    // Resizes made by this class set m_fSetztBreiten around themselves, so only the user's resizes
    // are recorded here.
    connect(header(), &QHeaderView::sectionResized, this, [this](int iColumn) {
        if (!m_fSetztBreiten)
            m_arVomBenutzer.insert(iColumn);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT ObjectActivated(m_obModel->ObjectAt(index.row()));
    });
    // After the selection changed, not when the current row moves: the
    // current row changes first, and whoever asks for the selected object
    // then must already get the new one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT ObjectSelected(SelectedObject()); });
}

void TOwnListView::SetColumns(const QList<TOwnListViewColumn>& arColumns)
{
    m_obModel->SetColumns(arColumns);
    m_arBreiten.clear();
    m_arVomBenutzer.clear();
    // Set so that the resizes below do not count as the user's sizing.
    m_fSetztBreiten = true;
    for (int column = 0; column < arColumns.size(); ++column) {
        header()->resizeSection(column, arColumns[column].iWidth);
        m_arBreiten.append(arColumns[column].iWidth);
    }
    m_fSetztBreiten = false;
}

void TOwnListView::EndUpdate()
{
    m_obModel->EndUpdate();
    AdjustColumnWidths();
}

void TOwnListView::AdjustColumnWidths()
{
    m_fSetztBreiten = true;
    for (int column = 0; column < m_arBreiten.size(); ++column) {
        if (m_arVomBenutzer.contains(column))
            continue;
        // At least the given width and the header's hint; number and date columns, and the columns
        // named in SetFitColumns, also take the width of their content.
        int width = qMax(m_arBreiten[column], header()->sectionSizeHint(column));
        if (ColumnType(column) != ownLV_ctText || m_arFitColumns.contains(column))
            width = qMax(width, sizeHintForColumn(column));
        // Columns are only widened, never narrowed.
        if (header()->sectionSize(column) < width)
            header()->resizeSection(column, width);
    }
    m_fSetztBreiten = false;
}

void TOwnListView::RegisterColumnType(const QList<TOwnListViewColumnType>& artColumnType)
{
    // All types are checked before any is taken, so a bad value leaves the old list in place.
    for (const TOwnListViewColumnType type : artColumnType)
        if (!IsColumnType(static_cast<int>(type)))
            throw EOwnException(QStringLiteral("Ungültiger \"TOwnListViewColumnType\" Typ!"));
    m_artColumnType = artColumnType;
}

TOwnListViewColumnType TOwnListView::ColumnType(int iColumn) const
{
    // A column beyond the registered list sorts as text.
    return m_artColumnType.value(iColumn, ownLV_ctText);
}

void TOwnListView::SetSortImages(const QIcon& obAsc, const QIcon& obDesc)
{
    m_obImageAsc = obAsc;
    m_obImageDes = obDesc;
    // The image is redrawn only when the model already shows one in some column.
    if (m_obModel->HeaderImageColumn() >= 0)
        ShowSortImage();
}

void TOwnListView::SetOwnSortedColumn(int iColumn)
{
    m_iLastSortIndex = iColumn;
    if (m_obModel->HeaderImageColumn() >= 0)
        ShowSortImage();
}

void TOwnListView::SetOwnCurrentSortAsc(bool fAsc)
{
    m_fLastSortAsc = fAsc;
    if (m_obModel->HeaderImageColumn() >= 0)
        ShowSortImage();
}

void TOwnListView::ColClick(int iColumn)
{
    // Example: sorted by column 2 ascending, a click on 2 gives descending; a click on 3 then
    // gives ascending.
    m_fLastSortAsc = iColumn == m_iLastSortIndex ? !m_fLastSortAsc : true;
    m_iLastSortIndex = iColumn;
    ShowSortImage();
    CustomSort();
}

void TOwnListView::CustomSort()
{
    const int rows = m_obModel->RowCount();
    // With no sorted column (-1), column 0 is sorted as text.
    const int column = std::max(m_iLastSortIndex, 0);
    const TOwnListViewColumnType type = m_iLastSortIndex < 0 ? ownLV_ctText : ColumnType(m_iLastSortIndex);
    // The factor reverses each comparison for descending; stable_sort keeps equal rows in their
    // previous order in both directions.
    const int factor = m_fLastSortAsc ? 1 : -1;
    const QCollator collator = OwnTextOrder::MakeCollator();

    // order starts as 0, 1, 2 ...; the texts are read once up front so that no comparison asks the
    // model.
    QList<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    std::vector<QString> texts;
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        texts.push_back(m_obModel->Text(row, column));

    if (type == ownLV_ctText) {
        // Sort keys make each comparison a plain byte comparison, which
        // matters for lists of many thousand rows.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows);
        for (const QString& text : texts)
            keys.push_back(collator.sortKey(text));
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return factor * keys[a].compare(keys[b]) < 0; });
    } else {
        std::vector<TSortValue> values;
        values.reserve(rows);
        for (const QString& text : texts)
            values.push_back(ReadValue(type, text));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return factor * CompareRead(type, collator, texts[a], values[a], texts[b], values[b]) < 0;
        });
    }
    // order lists, position by position, the old row index that goes there.
    m_obModel->ReorderRows(order);
}

int TOwnListView::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The first row the selection model lists; -1 when nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

TOwnBoBasic* TOwnListView::SelectedObject() const
{
    return m_obModel->ObjectAt(SelectedRow());
}

void TOwnListView::SelectRow(int iRow)
{
    if (iRow < 0 || iRow >= m_obModel->RowCount()) {
        // When a row was selected, clearing reports a null object through the selectionChanged
        // connection.
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_obModel->index(iRow, 0);
    // Rows makes the whole row selected, not just its first cell.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int TOwnListView::CompareValues(TOwnListViewColumnType eType, const QString& sLeft, const QString& sRight)
{
    // Each call builds its own collator, so every compare uses the same rules as CustomSort.
    const QCollator collator = OwnTextOrder::MakeCollator();
    if (eType == ownLV_ctText)
        return Sign(collator.compare(sLeft, sRight));
    return CompareRead(eType, collator, sLeft, ReadValue(eType, sLeft), sRight, ReadValue(eType, sRight));
}

void TOwnListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // Delete is consumed and does not reach QTreeView.
        Q_EMIT DeleteKeyPressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TOwnListView::ShowSortImage()
{
    // The model is given the column even when it is -1.
    m_obModel->SetHeaderImage(m_iLastSortIndex, m_fLastSortAsc ? m_obImageAsc : m_obImageDes);
}

QString TOwnListView::GekuerzterText(const QModelIndex& obIndex) const
{
    if (!obIndex.isValid())
        return QString();
    const QString text = obIndex.data(Qt::DisplayRole).toString();
    // the item's own margins, as the style draws them
    const int rand = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int breite = visualRect(obIndex).width() - rand;
    // Example: a text 140 pixels wide in a cell 120 wide, with a focus-frame metric of 1 (margin
    // 4), leaves 116 pixels, so the text is returned.
    return fontMetrics().horizontalAdvance(text) > breite ? text : QString();
}

bool TOwnListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // A point outside every cell gives an invalid index and so an empty text, which hides the
        // hint.
        const QString text = GekuerzterText(indexAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
        // Tooltip events always stop here, so QTreeView's own tooltip handling never runs.
        return true;
    }
    return QTreeView::viewportEvent(event);
}
