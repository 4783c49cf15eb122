/*
 * Edits one group: its name, its online flag, and which staff and clients belong to it. Each type
 * has an "available" list and an "assigned" list, kept sorted by OwnTextOrder, with four move
 * buttons and double clicks between them. ShowDialog fills the available lists with everyone and
 * empties the assigned ones. LoadData, which reads the group handed to ShowModal, then moves the
 * group's members across and records every person id the lists show. SaveData relies on that
 * record in SyncMitglieder, so only memberships the user could see are removed.
 */
#include "DlgGruppe.h"

#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "OwnAccessible.h"
#include "OwnListBox.h"
#include "OwnTextOrder.h"
#include "OwnUserPrompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Width of the name column of the group table.
constexpr int kNameLaenge = 30;

// Builds one of the four person lists: text entries, one selection at a time, and a hint about
// double clicks.
TOwnListBox* PersonenListe(QWidget* obParent, const char* szName)
{
    auto* list = new TOwnListBox(obParent);
    list->setObjectName(QLatin1String(szName));
    list->SetStringType(TOwnListBoxStringType::own_stText);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setToolTip(
        QStringLiteral("Tipp: Doppelklick, um eine Person in die Liste zu übernehmen resp. zu entfernen"));
    list->setMinimumSize(180, 140);
    return list;
}

// Inserts the entry where it belongs in the sorted list.
void InsertSorted(TOwnListBox* obListe, qint32 iID, const QString& sText)
{
    // Linear scan for the first row whose text sorts after the new one, so equal names go after
    // the existing ones. With rows "Abt", "Meier", "Meier", a new "Meier" lands at row 3. The list
    // must already be sorted by the same order.
    int row = 0;
    while (row < obListe->count() && OwnTextOrder::Compare(obListe->item(row)->text(), sText) <= 0)
        ++row;
    obListe->Insert(row, iID, sText);
}

void MoveID(TOwnListBox* obVon, TOwnListBox* obNach, qint32 iID)
{
    // An id the source list lacks gives a negative row, and nothing moves.
    const int row = obVon->RowOfID(iID);
    if (row < 0)
        return;
    // The text is read from the source row before Remove, which would otherwise take the item it
    // comes from.
    InsertSorted(obNach, iID, obVon->item(row)->text());
    obVon->Remove(iID);
}
} // namespace

TDlgGruppe::TDlgGruppe(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Gruppe erfassen resp. bearbeiten"));
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);

    m_GrpGruppendaten = new QGroupBox(QStringLiteral("Detailangeben für die Gruppe"), Client());
    m_GrpGruppendaten->setObjectName(QStringLiteral("m_GrpGruppendaten"));
    auto* daten = new QVBoxLayout(m_GrpGruppendaten);
    m_LblName = new QLabel(QStringLiteral("&Name"), m_GrpGruppendaten);
    m_EdtName = new QLineEdit(m_GrpGruppendaten);
    m_EdtName->setObjectName(QStringLiteral("m_EdtName"));
    OwnAccessible::Beschrifte(m_LblName, m_EdtName);
    m_CbxOnline = new QCheckBox(QStringLiteral("Gruppe zusätzlich in Online-Journalerfassung übernehmen"),
                                m_GrpGruppendaten);
    m_CbxOnline->setObjectName(QStringLiteral("m_CbxOnline"));
    daten->addWidget(m_LblName);
    daten->addWidget(m_EdtName);
    daten->addWidget(m_CbxOnline);
    column->addWidget(m_GrpGruppendaten);

    // Builds a group box with a labelled staff list above a labelled client list, each stretching
    // equally. The created widgets are handed back through the reference parameters.
    auto box = [this](const QString& sTitel, const char* szName, QLabel*& lblMa, TOwnListBox*& lbxMa,
                      const char* szMa, QLabel*& lblKi, TOwnListBox*& lbxKi, const char* szKi) {
        auto* group = new QGroupBox(sTitel, Client());
        group->setObjectName(QLatin1String(szName));
        auto* inner = new QVBoxLayout(group);
        lblMa = new QLabel(QStringLiteral("Mitarbeiter"), group);
        lbxMa = PersonenListe(group, szMa);
        OwnAccessible::Beschrifte(lblMa, lbxMa);
        lblKi = new QLabel(QStringLiteral("Klienten"), group);
        lbxKi = PersonenListe(group, szKi);
        OwnAccessible::Beschrifte(lblKi, lbxKi);
        inner->addWidget(lblMa);
        inner->addWidget(lbxMa, 1);
        inner->addWidget(lblKi);
        inner->addWidget(lbxKi, 1);
        return group;
    };
    m_GrpPersonenPool = box(QStringLiteral("verfügbare Personen"), "m_GrpPersonenPool", m_LblMitarbeiterPool,
                            m_LbxMitarbeiterPool, "m_LbxMitarbeiterPool", m_LblKinderPool, m_LbxKinderPool,
                            "m_LbxKinderPool");
    m_GrpPersonenGruppe = box(QStringLiteral("der Gruppe zugewiesene Personen"), "m_GrpPersonenGruppe",
                              m_LblMitarbeiterGruppe, m_LbxMitarbeiterGruppe, "m_LbxMitarbeiterGruppe",
                              m_LblKinderGruppe, m_LbxKinderGruppe, "m_LbxKinderGruppe");

    // autoDefault is off so that Enter goes to the dialog's default button rather than to a
    // focused move button.
    auto button = [this](const QString& sCaption, const char* szName) {
        auto* btn = new QPushButton(sCaption, Client());
        btn->setObjectName(QLatin1String(szName));
        btn->setAutoDefault(false);
        btn->setFixedWidth(40);
        return btn;
    };
    m_BtnMitarbeiterPoolToGruppe = button(QStringLiteral(">"), "m_BtnMitarbeiterPoolToGruppe");
    m_BtnMitarbeiterPoolToGruppeAll = button(QStringLiteral(">>"), "m_BtnMitarbeiterPoolToGruppeAll");
    m_BtnMitarbeiterGruppeToPool = button(QStringLiteral("<"), "m_BtnMitarbeiterGruppeToPool");
    m_BtnMitarbeiterGruppeToPoolAll = button(QStringLiteral("<<"), "m_BtnMitarbeiterGruppeToPoolAll");
    m_BtnKinderPoolToGruppe = button(QStringLiteral(">"), "m_BtnKinderPoolToGruppe");
    m_BtnKinderPoolToGruppeAll = button(QStringLiteral(">>"), "m_BtnKinderPoolToGruppeAll");
    m_BtnKinderGruppeToPool = button(QStringLiteral("<"), "m_BtnKinderGruppeToPool");
    m_BtnKinderGruppeToPoolAll = button(QStringLiteral("<<"), "m_BtnKinderGruppeToPoolAll");

    auto* mitte = new QVBoxLayout;
    // The stretches 1, 2 and 1 keep the staff buttons in the upper half and the client buttons in
    // the lower half, beside their lists.
    mitte->addStretch(1);
    for (QPushButton* btn : {m_BtnMitarbeiterPoolToGruppe, m_BtnMitarbeiterPoolToGruppeAll,
                             m_BtnMitarbeiterGruppeToPool, m_BtnMitarbeiterGruppeToPoolAll})
        mitte->addWidget(btn);
    mitte->addStretch(2);
    for (QPushButton* btn : {m_BtnKinderPoolToGruppe, m_BtnKinderPoolToGruppeAll, m_BtnKinderGruppeToPool,
                             m_BtnKinderGruppeToPoolAll})
        mitte->addWidget(btn);
    mitte->addStretch(1);

    auto* personen = new QHBoxLayout;
    personen->addWidget(m_GrpPersonenPool, 1);
    personen->addLayout(mitte);
    personen->addWidget(m_GrpPersonenGruppe, 1);
    column->addLayout(personen, 1);

    // Each pair of lists with its four buttons and double clicks.
    auto verbinde = [this](TOwnListBox* pool, TOwnListBox* gruppe, QPushButton* hin, QPushButton* hinAlle,
                           QPushButton* zurueck, QPushButton* zurueckAlle) {
        // Each button captures its own pair of lists, so staff and clients never move into each
        // other's lists.
        connect(hin, &QPushButton::clicked, this, [pool, gruppe] { MoveSelected(pool, gruppe); });
        connect(hinAlle, &QPushButton::clicked, this, [pool, gruppe] { MoveAll(pool, gruppe); });
        connect(zurueck, &QPushButton::clicked, this, [pool, gruppe] { MoveSelected(gruppe, pool); });
        connect(zurueckAlle, &QPushButton::clicked, this, [pool, gruppe] { MoveAll(gruppe, pool); });
        // A double click moves that entry by the id the item carries in Qt::UserRole.
        connect(pool, &QListWidget::itemDoubleClicked, this, [pool, gruppe](QListWidgetItem* item) {
            MoveID(pool, gruppe, item->data(Qt::UserRole).toInt());
        });
        connect(gruppe, &QListWidget::itemDoubleClicked, this, [pool, gruppe](QListWidgetItem* item) {
            MoveID(gruppe, pool, item->data(Qt::UserRole).toInt());
        });
    };
    verbinde(m_LbxMitarbeiterPool, m_LbxMitarbeiterGruppe, m_BtnMitarbeiterPoolToGruppe,
             m_BtnMitarbeiterPoolToGruppeAll, m_BtnMitarbeiterGruppeToPool, m_BtnMitarbeiterGruppeToPoolAll);
    verbinde(m_LbxKinderPool, m_LbxKinderGruppe, m_BtnKinderPoolToGruppe, m_BtnKinderPoolToGruppeAll,
             m_BtnKinderGruppeToPool, m_BtnKinderGruppeToPoolAll);
}

void TDlgGruppe::InitDialog()
{
    TDlgOkCancel::InitDialog();
    // The 30-character limit on the name is set after the base initialisation.
    TKwHelperGui::SetMaxZeichen(m_EdtName, kNameLaenge);
}

int TDlgGruppe::ShowModal(TKwBoGruppe* boGruppe)
{
    // The hooks below read m_boGruppe; with null, LoadData and SaveData do only the base work.
    m_boGruppe = boGruppe;
    return Execute();
}

void TDlgGruppe::MoveSelected(TOwnListBox* obVon, TOwnListBox* obNach)
{
    const qint32 id = obVon->GetSelectItemID();
    // A negative id (nothing selected) moves nobody.
    if (id >= 0)
        MoveID(obVon, obNach, id);
}

void TDlgGruppe::MoveAll(TOwnListBox* obVon, TOwnListBox* obNach)
{
    // Runs from the last row to the first: each MoveID removes a row, and counting down keeps the
    // rows not yet visited at their indexes.
    for (int row = obVon->count() - 1; row >= 0; --row)
        MoveID(obVon, obNach, obVon->ItemID(row));
}

void TDlgGruppe::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    const TKwBoPersonListe& personen = TKwDataAccessor::GetInstance().GetPersonListe();
    TKwHelperGui::FillControlPerson(m_LbxMitarbeiterPool, personen, TKwHelper::GetFunktionAllMitarbeiter(),
                                    false, true);
    // Both available lists start with every matching person; LoadData later takes the members out
    // of them.
    TKwHelperGui::FillControlPerson(m_LbxKinderPool, personen, {kwfKlient}, false, true);
    m_LbxMitarbeiterGruppe->Clear();
    m_LbxKinderGruppe->Clear();
    for (TOwnListBox* list :
         {m_LbxMitarbeiterPool, m_LbxKinderPool, m_LbxMitarbeiterGruppe, m_LbxKinderGruppe})
        TKwHelperGui::Sortiere(list);
    m_CbxOnline->setEnabled(true);
    // Cleared for each showing; LoadData fills it again from what the lists show.
    m_arAngezeigt.clear();
    m_EdtName->setFocus();
    PasseListenBreiteAn();
}

void TDlgGruppe::PasseListenBreiteAn()
{
    // Names move between the lists: all four are as wide as the longest
    // name needs, up to a width that still fits a small screen; a name
    // longer still shows whole in its hint.
    const QList<TOwnListBox*> listen = {m_LbxMitarbeiterPool, m_LbxKinderPool, m_LbxMitarbeiterGruppe,
                                        m_LbxKinderGruppe};
    constexpr int kHoechstens = 340;
    int text = 0;
    for (TOwnListBox* list : listen)
        for (int row = 0; row < list->count(); ++row)
            text = qMax(text, list->fontMetrics().horizontalAdvance(list->item(row)->text()));
    const TOwnListBox* muster = listen.first();
    // The margin is the frame on both sides, plus the scroll bar, plus 12 pixels. With a frame of
    // 1 and a scroll bar of 17 it is 31; a 250-pixel name gives 281. A 400-pixel name is capped at
    // 340 and shows whole in its tooltip.
    const int rand = 2 * muster->frameWidth() + muster->verticalScrollBar()->sizeHint().width() + 12;
    const int breite = qBound(180, text + rand, kHoechstens);
    for (TOwnListBox* list : listen) {
        list->setMinimumWidth(breite);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // Only names wider than the final width get a tooltip.
            if (list->fontMetrics().horizontalAdvance(item->text()) + rand > breite)
                item->setToolTip(item->text());
        }
    }
}

void TDlgGruppe::LoadData()
{
    TDlgOkCancel::LoadData();
    if (!m_boGruppe)
        return;
    m_EdtName->setText(m_boGruppe->GetName());
    m_CbxOnline->setChecked(m_boGruppe->GetMitOnline());
    const TKwBoPersonListe& personen = TKwDataAccessor::GetInstance().GetPersonListe();
    for (const TKwBoGruppePerson* gp : m_boGruppe->GetGruppePersonListe()) {
        // Memberships already marked deleted are not shown as assigned.
        if (!gp->IsDbStatusNotDelete())
            continue;
        // A membership of a person the program does not know names nobody.
        const TKwBoPerson* person = personen.GetPersonWithNr(gp->GetPersonID());
        if (!person)
            continue;
        const bool mitarbeiter = gp->GetTyp() == kwgptMitarbeiter;
        TOwnListBox* gruppe = mitarbeiter ? m_LbxMitarbeiterGruppe : m_LbxKinderGruppe;
        TOwnListBox* pool = mitarbeiter ? m_LbxMitarbeiterPool : m_LbxKinderPool;
        // assigned persons who have exited are listed here too
        InsertSorted(gruppe, person->GetID(), person->GetFullName());
        // Removing an id the available list lacks does nothing, so such a person appears only in
        // the assigned list.
        pool->Remove(person->GetID());
    }
    // Only what is shown can have been taken away: a membership of a person
    // the lists do not show stays as it is.
    for (TOwnListBox* list : {m_LbxMitarbeiterPool, m_LbxMitarbeiterGruppe}) {
        TOwnIntList ids;
        list->GetAllItemID(ids);
        for (const qint32 id : ids)
            m_arAngezeigt[kwgptMitarbeiter].insert(id);
    }
    for (TOwnListBox* list : {m_LbxKinderPool, m_LbxKinderGruppe}) {
        TOwnIntList ids;
        list->GetAllItemID(ids);
        for (const qint32 id : ids)
            m_arAngezeigt[kwgptKind].insert(id);
    }
    // Nothing is chosen until the user chooses: ">" moves nobody by itself.
    for (TOwnListBox* list :
         {m_LbxMitarbeiterPool, m_LbxKinderPool, m_LbxMitarbeiterGruppe, m_LbxKinderGruppe}) {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
    // Done again because members moved between the lists after ShowDialog sized them.
    PasseListenBreiteAn();
}

bool TDlgGruppe::CheckData()
{
    if (!TDlgOkCancel::CheckData())
        return false;
    // Blanks around the name are no part of it; blanks alone are no name.
    m_EdtName->setText(m_EdtName->text().trimmed());
    if (!TKwHelperGui::CheckLabelledField(m_LblName))
        return false;
    // Both assigned lists must be non-empty. When both are empty, the staff message is the one
    // shown.
    if (m_LbxMitarbeiterGruppe->count() > 0 && m_LbxKinderGruppe->count() > 0)
        return true;
    if (m_LbxMitarbeiterGruppe->count() > 0) {
        TOwnUserPrompt::Error(QStringLiteral("Es muss mindestens ein Kind dieser Gruppe zugewiesen werden!"));
        m_LbxKinderGruppe->setFocus();
    } else {
        TOwnUserPrompt::Error(
            QStringLiteral("Es muss mindestens ein Mitarbeiter dieser Gruppe zugewiesen werden!"));
        m_LbxMitarbeiterGruppe->setFocus();
    }
    return false;
}

void TDlgGruppe::SaveData()
{
    TDlgOkCancel::SaveData();
    if (!m_boGruppe)
        return;
    m_boGruppe->SetName(m_EdtName->text());
    m_boGruppe->SetMitOnline(m_CbxOnline->isChecked());
    TOwnIntList ids;
    m_LbxMitarbeiterGruppe->GetAllItemID(ids);
    SyncMitglieder(kwgptMitarbeiter, ids);
    m_LbxKinderGruppe->GetAllItemID(ids);
    SyncMitglieder(kwgptKind, ids);
}

void TDlgGruppe::SyncMitglieder(qint32 iTyp, const TOwnIntList& arPersonIDs)
{
    // Memberships are matched by person and type only.
    TKwBoGruppePersonListe& liste = m_boGruppe->GetGruppePersonListe();
    // Every membership in the group's list belongs to this group; one not
    // yet saved still carries group id 0, so the group id is not compared.
    auto find = [&liste, iTyp](qint32 iPersonID) {
        // Returns the last match, including one marked deleted, so that it can be revived instead
        // of duplicated.
        TKwBoGruppePerson* result = nullptr;
        for (TKwBoGruppePerson* gp : liste)
            if (gp->GetPersonID() == iPersonID && gp->GetTyp() == iTyp)
                result = gp;
        return result;
    };
    for (const qint32 id : arPersonIDs) {
        TKwBoGruppePerson* gp = find(id);
        // A new person gets a new membership. One marked deleted is revived: as stored when it has
        // a database id, otherwise as new.
        if (!gp)
            m_boGruppe->CreateAndAddGruppePerson(id, iTyp);
        else if (!gp->IsDbStatusNotDelete())
            gp->SetDbStatus(gp->GetID() > 0 ? TOwnBoBasic::kDbStatusGespeichert : TOwnBoBasic::kDbStatusNeu);
    }
    QList<TKwBoGruppePerson*> weg;
    // value() gives an empty set for a type never recorded, and then nothing is removed.
    const QSet<qint32> angezeigt = m_arAngezeigt.value(iTyp);
    // To be removed, a membership must be of this type, not already deleted, belong to a shown
    // person, and be missing from the assigned list.
    for (TKwBoGruppePerson* gp : liste)
        if (gp->GetTyp() == iTyp && gp->IsDbStatusNotDelete() && angezeigt.contains(gp->GetPersonID()) &&
            !arPersonIDs.Contains(gp->GetPersonID()))
            weg.append(gp);
    // Collected first because Take changes the list that the loop above walks.
    for (TKwBoGruppePerson* gp : weg) {
        if (gp->GetID() > 0) {
            // A stored membership is only marked, so the deletion reaches the database when the
            // group is saved.
            gp->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        } else {
            // never stored: nothing to mark in the database, so it goes
            liste.Take(gp);
            delete gp;
        }
    }
}
