/*
 * Holds the list view and the steps every main-window list shares, leaving texts, filters and
 * saving to the subclass. The constructor sets up columns and sorting and wires the view.
 * Selection updates the actions, activation calls Aktiviert, and the Delete key calls Loeschen
 * when KannLoeschen allows it. Rebuilds (Aufbauen) and row updates (Aktualisiere) both fetch the
 * visibility into m_obSicht before calling Zeile, which reads it through Sicht(). Loeschen asks,
 * deletes through LoescheObjekt and calls Refresh.
 */
#include "WinMainListe.h"

#include "OwnUserPrompt.h"
#include "WinMainAktionen.h"

#include <QHash>
#include <QHeaderView>

#include <algorithm>
#include <functional>

TWinMainListe::TWinMainListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                             const char* szObjectName, const QString& sName, const QList<TSpalte>& arSpalten,
                             int iSortSpalte, QWidget* obParent)
    : QObject(obParent), m_obAktionen(obAktionen), m_obAccessor(obAccessor),
      m_obListe(new TOwnListView(obParent))
{
    m_obListe->setObjectName(QLatin1String(szObjectName));
    m_obListe->setAccessibleName(sName);
    QList<TOwnListViewColumn> spalten;
    QList<TOwnListViewColumnType> typen;
    // Titles and widths go to SetColumns, and the column types, in the same order, go to
    // RegisterColumnType.
    for (const TSpalte& spalte : arSpalten) {
        spalten.append({spalte.sTitel, spalte.iBreite});
        typen.append(spalte.eTyp);
    }
    m_obListe->SetColumns(spalten);
    m_obListe->RegisterColumnType(typen);
    m_obListe->SetSortImages(QIcon(QStringLiteral(":/icons/sort-asc.svg")),
                             QIcon(QStringLiteral(":/icons/sort-desc.svg")));
    m_obListe->SetOwnSortedColumn(iSortSpalte);
    // the columns keep their widths; the last one takes the room left over
    m_obListe->header()->setStretchLastSection(true);
    connect(m_obListe, &TOwnListView::ObjectSelected, this, [this] { m_obAktionen.Update(); });
    connect(m_obListe, &TOwnListView::ObjectActivated, this, [this](TOwnBoBasic* ob) { Aktiviert(ob); });
    connect(m_obListe, &TOwnListView::DeleteKeyPressed, this, [this] {
        if (KannLoeschen())
            m_obAktionen.Run([this] { Loeschen(); });
    });
}

TKwSichtbarkeit TWinMainListe::Sichtbarkeit() const
{
    // Without a function, a visibility with no user is built from the accessor's settings and
    // groups.
    return m_fnSichtbarkeit
               ? m_fnSichtbarkeit()
               : TKwSichtbarkeit(nullptr, m_obAccessor.GetEinstellungen(), m_obAccessor.GetGruppeListe());
}

void TWinMainListe::Aktiviert(TOwnBoBasic*)
{
    if (KannBearbeiten())
        m_obAktionen.Run([this] { Bearbeiten(); });
}

TOwnBoBasic* TWinMainListe::GewaehltOderMeldung() const
{
    TOwnBoBasic* ob = m_obListe->SelectedObject();
    if (!ob)
        TOwnUserPrompt::Info(KeineAuswahlText());
    return ob;
}

void TWinMainListe::Loeschen()
{
    TOwnBoBasic* ob = GewaehltOderMeldung();
    // No selection (already reported) or a No answer leaves everything as it was.
    if (!ob || !TOwnUserPrompt::AskYesNo(TOwnPromptKind::Confirmation, LoeschFrage(*ob)))
        return;
    LoescheObjekt(*ob);
    Refresh();
}

void TWinMainListe::Leeren()
{
    m_obListe->BeginUpdate();
    m_obListe->Model()->Clear();
    m_obListe->EndUpdate();
}

qint32 TWinMainListe::GewaehltId() const
{
    const TOwnBoBasic* ob = m_obListe->SelectedObject();
    return ob ? ob->GetID() : 0;
}

void TWinMainListe::WaehleId(qint32 iID)
{
    // Id 0, or an id not among the rows, leaves the selection as it is.
    for (int row = 0; iID != 0 && row < m_obListe->Model()->RowCount(); ++row)
        if (m_obListe->Model()->ObjectAt(row)->GetID() == iID) {
            m_obListe->SelectRow(row);
            return;
        }
}

int TWinMainListe::Einfuegestelle(const TOwnBoBasic*) const
{
    return m_obListe->Model()->RowCount();
}

void TWinMainListe::Aktualisiere(const QList<TOwnBoBasic*>& arObjekte, const QList<const TOwnBoBasic*>& arWeg)
{
    m_obSicht = Sichtbarkeit();
    TOwnListViewModel* model = m_obListe->Model();
    // Rows are found once: a change of a rating's name touches every row.
    QHash<const TOwnBoBasic*, int> zeileVon;
    // One pass builds the object-to-row map, so each later lookup is a hash access instead of a
    // scan over all rows.
    zeileVon.reserve(model->RowCount());
    for (int row = 0; row < model->RowCount(); ++row)
        zeileVon.insert(model->ObjectAt(row), row);
    QList<int> entfernen;
    for (const TOwnBoBasic* ob : arWeg)
        if (const int row = zeileVon.value(ob, -1); row >= 0)
            entfernen.append(row);
    QList<TOwnBoBasic*> neu;
    bool geaendert = false;
    const bool sortiert = model->HeaderImageColumn() >= 0;
    TOwnBoBasic* gewaehlt = m_obListe->SelectedObject();
    bool wiederWaehlen = false;
    TZeile zeile;
    for (TOwnBoBasic* ob : arObjekte) {
        const int row = zeileVon.value(ob, -1);
        // No longer shown: its row goes. An object without a row that is not shown is ignored.
        if (!Zeile(ob, zeile)) {
            if (row >= 0)
                entfernen.append(row);
        } else if (row >= 0) {
            // SetRow reports whether any text or the icon differed; that decides the move, the
            // resort and the width adjustment.
            const bool anders = model->SetRow(row, zeile.arTexte, zeile.obIcon);
            geaendert = anders || geaendert;
            // A row whose order changed (a new name) moves to its place.
            if (anders && !sortiert && !AmRichtigenPlatz(row)) {
                entfernen.append(row);
                neu.append(ob);
                wiederWaehlen = wiederWaehlen || ob == gewaehlt;
            }
        } else if (!neu.contains(ob)) {
            neu.append(ob);
        }
    }
    // Rows are removed from the bottom up, so each removal leaves the indexes still to remove
    // valid. Duplicates, such as a row both in arWeg and filtered out, go once: {2, 5, 2} becomes
    // 5, then 2.
    std::sort(entfernen.begin(), entfernen.end(), std::greater<>());
    entfernen.erase(std::unique(entfernen.begin(), entfernen.end()), entfernen.end());
    for (const int row : std::as_const(entfernen))
        model->RemoveRow(row);
    for (TOwnBoBasic* ob : std::as_const(neu)) {
        // Zeile runs again because the shared zeile still holds the texts of the loop's last
        // object.
        Zeile(ob, zeile);
        // Under a header sort the row is appended, and CustomSort below puts it in place.
        model->InsertRow(sortiert ? model->RowCount() : Einfuegestelle(ob), ob, zeile.arTexte, zeile.obIcon);
    }
    // The selected row was removed and reinserted, so it is selected again at its new place.
    if (wiederWaehlen)
        m_obListe->SelectRow(model->RowOf(gewaehlt));
    // The user's header sort holds for new and changed rows too.
    if (sortiert && (geaendert || !neu.isEmpty()))
        m_obListe->CustomSort();
    if (!neu.isEmpty() || geaendert)
        m_obListe->AdjustColumnWidths();
    Nachgefuehrt();
}

int TWinMainListe::NachIdAbsteigend(const TOwnListViewModel& obModel, qint32 iID)
{
    // Returns the first row with a smaller id: ids 9, 7, 4 and id 5 give row 2. An id above all
    // gives 0; an id below all gives the end.
    for (int row = 0; row < obModel.RowCount(); ++row)
        if (obModel.ObjectAt(row)->GetID() < iID)
            return row;
    return obModel.RowCount();
}
