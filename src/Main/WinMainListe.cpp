#include "WinMainListe.h"

#include "OwnUserPrompt.h"
#include "WinMainAktionen.h"

#include <QHeaderView>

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
    for (int row = 0; iID != 0 && row < m_obListe->Model()->RowCount(); ++row)
        if (m_obListe->Model()->ObjectAt(row)->GetID() == iID) {
            m_obListe->SelectRow(row);
            return;
        }
}
