/*
 * Builds and runs the generic record list: a one-column list view, a separator and three buttons
 * in the button column, with OK relabelled "Schliessen". Execute shows the dialog, fills the list
 * and runs it modally. Each button calls a subclass hook and refills the list when the hook
 * reports a stored change. Activating a row acts as edit, and the delete key acts as delete.
 */
#include "DlgListeBasis.h"

#include "KwBearbeiten.h"
#include "OwnBoBasic.h"
#include "OwnListView.h"
#include "OwnUserPrompt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDlgListeBasis::TDlgListeBasis(QWidget* obParent, const TTexte& obTexte)
    : TDlgBasis(obParent), m_obTexte(obTexte)
{
    BtnOk()->setText(QStringLiteral("Schliessen"));
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);
    m_LivListe = new TOwnListView(Client());
    m_LivListe->setObjectName(QStringLiteral("m_LivListe"));
    m_LivListe->SetColumns({{QStringLiteral("Key"), 140}});
    m_LivListe->setMinimumSize(346, 246);
    column->addWidget(m_LivListe);

    m_PanTrenner = new QFrame(this);
    m_PanTrenner->setFrameShape(QFrame::HLine);
    m_PanTrenner->setFixedHeight(2);
    // Inserting at count() - 1 puts the separator in front of the column's last item.
    ButtonColumn()->insertWidget(ButtonColumn()->count() - 1, m_PanTrenner);
    m_BtnAdd = AddButton(QStringLiteral("Hinzufügen..."));
    m_BtnChange = AddButton(QStringLiteral("Bearbeiten..."));
    m_BtnDelete = AddButton(QStringLiteral("Löschen"));
    m_BtnAdd->setObjectName(QStringLiteral("m_BtnAdd"));
    m_BtnChange->setObjectName(QStringLiteral("m_BtnChange"));
    m_BtnDelete->setObjectName(QStringLiteral("m_BtnDelete"));
    connect(m_BtnAdd, &QPushButton::clicked, this, &TDlgListeBasis::BtnAddClick);
    connect(m_BtnChange, &QPushButton::clicked, this, &TDlgListeBasis::BtnChangeClick);
    connect(m_BtnDelete, &QPushButton::clicked, this, &TDlgListeBasis::BtnDeleteClick);
    connect(m_LivListe, &TOwnListView::ObjectActivated, this, &TDlgListeBasis::BtnChangeClick);
    connect(m_LivListe, &TOwnListView::DeleteKeyPressed, this, &TDlgListeBasis::BtnDeleteClick);
}

int TDlgListeBasis::Execute()
{
    ShowDialog();
    // ShowDialog runs first, and then the list is built anew for this showing.
    FillListe();
    return exec();
}

void TDlgListeBasis::FillListe()
{
    m_LivListe->BeginUpdate();
    m_LivListe->Model()->Clear();
    // Objects marked deleted stay in the source list but are skipped, so a deleted entry
    // disappears from the view at the next refill.
    for (TOwnBoBasic* ob : ListObjects())
        if (ob->IsDbStatusNotDelete())
            m_LivListe->Model()->AddRow(ob, Zeile(ob));
    m_LivListe->EndUpdate();
}

TOwnBoBasic* TDlgListeBasis::Selected() const
{
    return m_LivListe->SelectedObject();
}

void TDlgListeBasis::BtnAddClick()
{
    NeuErfassen();
    // Unlike edit and delete, adding refills the list even when NeuErfassen returns false.
    FillListe();
}

void TDlgListeBasis::BtnChangeClick()
{
    TOwnBoBasic* ob = Selected();
    if (!ob) {
        TOwnUserPrompt::Info(m_obTexte.sAendernOhneAuswahl);
        return;
    }
    if (Bearbeiten(*ob))
        FillListe();
}

void TDlgListeBasis::BtnDeleteClick()
{
    TOwnBoBasic* ob = Selected();
    if (!ob) {
        TOwnUserPrompt::Info(m_obTexte.sLoeschenOhneAuswahl);
        return;
    }
    // KwEintragLoeschen gets the name for its question and a callback that saves the object; the
    // list is refilled only when it returns true.
    if (KwEintragLoeschen(*ob, ObjectName(ob), [this, ob] { Speichern(*ob); }))
        FillListe();
}
