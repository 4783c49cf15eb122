/*
 * Extends the shared note dialog with an author combo and a date field placed above type and
 * title, a template chooser, a button that closes with mrOkNeu, and an attachment area below the
 * note. The constructor moves the base's grid rows down two before inserting author and date, then
 * appends the template row after them. Each ShowDialog rebuilds the template menu from
 * GetVorlageListe, which a subclass supplies, and resets the remembered template id. LoadData and
 * SaveData let the base handle type, title, text and rating first, then add date, author,
 * attachments, the applied template id and the rating value.
 */
#include "DlgNotiz.h"

#include "DlgAnhangBereich.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnDateTime.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDlgNotiz::TDlgNotiz(QWidget* obParent) : TDlgNotizBasis(obParent)
{
    setWindowTitle(QStringLiteral("Journal erfassen resp. bearbeiten"));
    m_LblErfasser = new QLabel(QStringLiteral("Erfasser"), m_PanDetailFelder);
    m_CbxErfasser = new TOwnComboBox(m_PanDetailFelder);
    m_CbxErfasser->setObjectName(QStringLiteral("m_CbxErfasser"));
    m_CbxErfasser->SetStringType(TOwnComboBoxStringType::own_stText);
    m_LblNotizDatum = new QLabel(QStringLiteral("Journaldatum"), m_PanDetailFelder);
    m_DtNotizdatum = new TOwnDateEdit(m_PanDetailFelder);
    m_DtNotizdatum->setObjectName(QStringLiteral("m_DtNotizdatum"));
    // The earliest pickable date is the day after OwnDateTime::BaseDate(); an unset date is kept
    // as 0 in the object and shown as an empty QDate, as LoadData and SaveData convert it.
    m_DtNotizdatum->setMinimumDate(OwnDateTime::BaseDate().addDays(1));

    // Author and date come first, above type and title.
    QGridLayout* grid = DetailGrid();
    // Rows are walked bottom-up so that a row moved to row + 2 never lands on a cell still holding
    // an unmoved widget; e.g. Titel in row 1 goes to row 3 first, then Typ in row 0 to row 2.
    for (int row = grid->rowCount() - 1; row >= 0; --row)
        for (int col = 0; col < 2; ++col)
            if (QLayoutItem* item = grid->itemAtPosition(row, col)) {
                QWidget* w = item->widget();
                grid->removeWidget(w);
                grid->addWidget(w, row + 2, col);
            }
    // Rows 0 and 1 are free now.
    grid->addWidget(m_LblErfasser, 0, 0);
    grid->addWidget(m_CbxErfasser, 0, 1);
    grid->addWidget(m_LblNotizDatum, 1, 0);
    grid->addWidget(m_DtNotizdatum, 1, 1);
    OwnAccessible::Beschrifte(m_LblErfasser, m_CbxErfasser);
    OwnAccessible::Beschrifte(m_LblNotizDatum, m_DtNotizdatum);

    m_LblVorlage = new QLabel(QStringLiteral("Vorlage verwenden"), m_PanDetailFelder);
    m_ToolBtnVorlage = new QToolButton(m_PanDetailFelder);
    m_ToolBtnVorlage->setObjectName(QStringLiteral("m_ToolBtnVorlage"));
    m_ToolBtnVorlage->setPopupMode(QToolButton::MenuButtonPopup);
    m_ToolBtnVorlage->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_ToolBtnVorlage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_PopVorlagen = new QMenu(m_ToolBtnVorlage);
    m_ToolBtnVorlage->setMenu(m_PopVorlagen);
    // AddDetailRow takes the next row after the moved ones, so the template chooser follows the
    // title.
    AddDetailRow(m_LblVorlage, m_ToolBtnVorlage);
    // A click on the button's main part applies the template stored in its "vorlage" property; the
    // null pointer set when no template is listed makes the click do nothing.
    connect(m_ToolBtnVorlage, &QToolButton::clicked, this, [this] {
        if (auto* vorlage =
                static_cast<TKwBoNotizVorlage*>(m_ToolBtnVorlage->property("vorlage").value<void*>()))
            ApplyVorlage(vorlage);
    });

    m_BtnNeueNotiz = AddButton(QStringLiteral("Neues Journal..."));
    m_BtnNeueNotiz->setObjectName(QStringLiteral("m_BtnNeueNotiz"));
    // Closes with the separate result code mrOkNeu rather than the normal OK result.
    connect(m_BtnNeueNotiz, &QPushButton::clicked, this, [this] { done(mrOkNeu); });

    m_obAnhang = new TDlgAnhangBereich(m_GrpNotizDaten);
    // Added to the group column after the zoom row, so OrdneTabFolge reaches it through its walk
    // of the group box's focus chain.
    GroupColumn()->addWidget(m_obAnhang);
}

TKwBoNotiz* TDlgNotiz::Notiz() const
{
    // A static_cast: the object given to SetBoNotiz must really be a TKwBoNotiz; null stays null,
    // which LoadData and SaveData check.
    return static_cast<TKwBoNotiz*>(m_BoNotizBasic);
}

void TDlgNotiz::ShowDialog()
{
    TDlgNotizBasis::ShowDialog();
    m_boPersonListe = &TKwDataAccessor::GetInstance().GetPersonListe();
    // No template counts as applied until the user picks one, so SaveData writes id 0 for a
    // showing without ApplyVorlage.
    m_iAktVorlageID = 0;
    m_PopVorlagen->clear();
    m_ToolBtnVorlage->setText(QStringLiteral("-- keine Vorlage vorhanden --"));
    // Placeholder state, kept when the list is empty or every template in it is deleted.
    m_ToolBtnVorlage->setProperty("vorlage", QVariant::fromValue(static_cast<void*>(nullptr)));
    bool first = true;
    const TKwBoNotizTitelListe& titel = TKwDataAccessor::GetInstance().GetNotizTitelListe();
    for (TKwBoNotizVorlage* vorlage : GetVorlageListe()) {
        if (!vorlage->IsDbStatusNotDelete())
            continue;
        // The caption is the short type title, " - " and the template title, the same text
        // ApplyVorlage puts on the button.
        const QString caption = TKwHelper::GetNotizTypTitelKurz(titel, vorlage->GetTyp()) +
                                QStringLiteral(" - ") + vorlage->GetTitel();
        QAction* action = m_PopVorlagen->addAction(caption);
        // The lambda holds the raw template pointer; clear() at the next showing deletes these
        // menu-owned actions together with their connections.
        connect(action, &QAction::triggered, this, [this, vorlage] { ApplyVorlage(vorlage); });
        if (first) {
            // shown on the button, not applied
            m_ToolBtnVorlage->setText(caption);
            m_ToolBtnVorlage->setProperty("vorlage", QVariant::fromValue(static_cast<void*>(vorlage)));
            first = false;
        }
    }
    // Runs after the menu is built; it also decides where focus starts.
    UpdateControlStates();
}

void TDlgNotiz::SelectPerson(TOwnComboBox* obCombo, qint32 iID)
{
    const TKwBoPerson* person = TKwDataAccessor::GetInstance().GetPersonListe().GetPersonWithNr(iID);
    // A person missing from the list is shown by its number, e.g. id 42 becomes the text "42".
    TKwHelperGui::SelectGespeichert(obCombo, iID, person ? person->GetFullName() : QString::number(iID));
}

void TDlgNotiz::LoadData()
{
    TDlgNotizBasis::LoadData();
    TKwBoNotiz* notiz = Notiz();
    // With no object, date, author and attachments are left untouched.
    if (!notiz)
        return;
    const TDateTime datum = notiz->GetNotizDatum();
    // A stored 0 means no date and shows an empty date; any other value is converted with
    // OwnDateTime::ToDate.
    m_DtNotizdatum->setDate(datum == 0 ? QDate() : OwnDateTime::ToDate(datum));
    SelectPerson(m_CbxErfasser, notiz->GetErfasserID());
    // The attachment area gets a pointer to the note's own attachment list.
    m_obAnhang->SetListe(&notiz->GetAnhangListe());
}

void TDlgNotiz::UpdateControlStates()
{
    const TKwBoPerson* user = TKwUserManager::GetInstance().GetCurrentUser();
    // Only a current user with kwfSystemAdmin may change the author; with no current user the
    // combo stays disabled.
    m_CbxErfasser->setEnabled(user && user->IsFunktionSet(kwfSystemAdmin));
    m_obAnhang->SetRechte(AnhangBearbeitbar(), AnhangBearbeitbar(), AnhangLinkSichtbar());
    // Focus goes to the first enabled of author, date and the OK button.
    if (m_CbxErfasser->isEnabled())
        m_CbxErfasser->setFocus();
    else if (m_DtNotizdatum->isEnabled())
        m_DtNotizdatum->setFocus();
    else
        BtnOk()->setFocus();
}

void TDlgNotiz::ApplyVorlage(TKwBoNotizVorlage* obVorlage)
{
    if (!obVorlage)
        return;
    m_RtfNotizen->setPlainText(obVorlage->GetNotiz());
    // The type is set before FillTitel because FillTitel lists the titles of the type currently
    // selected in m_CbxTyp; a template title not among them is inserted with id 0.
    m_CbxTyp->SetItemIndexID(obVorlage->GetTyp());
    SelectEinstufung(obVorlage->GetEinstufungID());
    FillTitel(obVorlage->GetTitel());
    // Remembered for SaveData; applying another template replaces it.
    m_iAktVorlageID = obVorlage->GetID();
    m_ToolBtnVorlage->setText(TKwHelper::GetNotizTypTitelKurz(
                                  TKwDataAccessor::GetInstance().GetNotizTitelListe(), obVorlage->GetTyp()) +
                              QStringLiteral(" - ") + obVorlage->GetTitel());
    // Keeps text and property on the applied template, so a plain click on the button applies it
    // again.
    m_ToolBtnVorlage->setProperty("vorlage", QVariant::fromValue(static_cast<void*>(obVorlage)));
}

bool TDlgNotiz::CheckData()
{
    // The && chain stops at the first failing check, so author and date are checked only when the
    // base fields pass.
    return TDlgNotizBasis::CheckData() && TKwHelperGui::CheckLabelledField(m_LblErfasser) &&
           TKwHelperGui::CheckLabelledField(m_LblNotizDatum);
}

void TDlgNotiz::SaveData()
{
    TDlgNotizBasis::SaveData();
    TKwBoNotiz* notiz = Notiz();
    if (!notiz)
        return;
    const QDate datum = m_DtNotizdatum->date();
    // Mirror of LoadData: an empty date is stored as 0.
    notiz->SetNotizDatum(datum.isValid() ? OwnDateTime::FromDate(datum) : 0);
    notiz->SetErfasserID(TKwHelperGui::GewaehlteID(m_CbxErfasser));
    // The id of the last template applied in this showing, 0 when none was.
    notiz->SetVorlageID(m_iAktVorlageID);
    // The rating value is looked up from the rating id chosen in the strip and stored beside that
    // id, which the base already saved.
    notiz->SetEinstufungsWert(
        TKwDataAccessor::GetInstance().GetEinstufungListe().GetEinstufunswertFromID(GetDlgEinstufungID()));
}

void TDlgNotiz::Verworfen()
{
    TDlgNotizBasis::Verworfen();
    m_obAnhang->CancelChanges();
}
