/*
 * Fills the program's own combo and list boxes from business-object lists, and checks dialog
 * fields before a save. Most fills build a list of text and id pairs, skip deleted objects, and
 * hand the list to FillTextMode, which switches the control to text mode and adds each pair. The
 * resource-mode fills add bare ids instead. The checks find a field through a label's buddy or by
 * walking a widget's children, and name it by the label's caption. At the first problem they warn,
 * move the focus to the field and return false. SetMaxZeichen marks line edits with a property
 * that CheckTextfelder reads later.
 */
#include "KwHelperGui.h"

#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnDateTime.h"
#include "OwnListBox.h"
#include "OwnText.h"
#include "OwnUserPrompt.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegion>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// Text mode, each id once (the controls' Add ignores an id already there).
void FillTextMode(TOwnComboBox* obControl, const TOwnTextIdListe& arItems, bool fClear)
{
    // Clearing is optional so that callers can append to entries the control already holds.
    if (fClear)
        obControl->Clear();
    obControl->SetStringType(TOwnComboBoxStringType::own_stText);
    for (const TOwnTextId& item : arItems)
        obControl->Add(item.iID, item.sText);
}

void FillTextMode(TOwnListBox* obControl, const TOwnTextIdListe& arItems, bool fClear)
{
    if (fClear)
        obControl->Clear();
    obControl->SetStringType(TOwnListBoxStringType::own_stText);
    for (const TOwnTextId& item : arItems)
        obControl->Add(item.iID, item.sText);
}

// Serves both template list types; each element only needs IsDbStatusNotDelete, GetTyp, GetTitel
// and GetID. The short type title is looked up in the accessor's note-title list by the template's
// type.
template <class L> void FillVorlage(TOwnListBox* obControl, const L& obListe)
{
    TOwnTextIdListe items;
    for (const auto* vorlage : obListe)
        if (vorlage->IsDbStatusNotDelete())
            items.append({TKwHelper::GetNotizTypTitelKurz(TKwDataAccessor::GetInstance().GetNotizTitelListe(),
                                                          vorlage->GetTyp()) +
                              QStringLiteral(" - ") + vorlage->GetTitel(),
                          vorlage->GetID()});
    // False keeps whatever the list box already shows.
    FillTextMode(obControl, items, false);
}

} // namespace

void TKwHelperGui::FillControlNotiztyp(TOwnTextIdListe& obStringList, qint32 iTyp)
{
    // The out-list is emptied first, so it holds only this call's entries; the control overloads
    // below build through here.
    obStringList.clear();
    for (const TKwBoNotizTitel* titel : TKwDataAccessor::GetInstance().GetNotizTitelListe())
        if (titel->IsDbStatusNotDelete() && titel->GetTitelOwnerID() == 0 && titel->GetTyp() == iTyp)
            obStringList.append({titel->GetTitel(), titel->GetID()});
}

void TKwHelperGui::FillControlNotiztyp(TOwnComboBox* obControl, qint32 iTyp)
{
    TOwnTextIdListe items;
    FillControlNotiztyp(items, iTyp);
    FillTextMode(obControl, items, true);
}

void TKwHelperGui::FillControlNotiztyp(TOwnListBox* obControl, qint32 iTyp)
{
    TOwnTextIdListe items;
    FillControlNotiztyp(items, iTyp);
    FillTextMode(obControl, items, true);
}

void TKwHelperGui::FillControlDruckDatumTyp(TOwnComboBox* obControl)
{
    obControl->SetStringType(TOwnComboBoxStringType::own_stRessource);
    // Seven ids, 4 through 10 inclusive, are added in a single call.
    obControl->Init(150);
    TOwnIntList ids;
    for (int id = 4; id <= 10; ++id)
        ids.Add(id);
    obControl->Add(ids);
}

void TKwHelperGui::FillControlEinstufung(TOwnListBox* obControl,
                                         const TKwBoEinstufungListe& boEinstufungListe)
{
    TOwnTextIdListe items;
    for (const TKwBoEinstufung* e : boEinstufungListe)
        if (e->IsDbStatusNotDelete())
            items.append({e->GetName(), e->GetID()});
    FillTextMode(obControl, items, true);
}

void TKwHelperGui::FillControlFunktionen(TOwnListBox* obControl)
{
    obControl->SetStringType(TOwnListBoxStringType::own_stRessource);
    obControl->Init(100);
    // The list order is the display order, so id 11 is shown third, between 2 and 3.
    for (qint32 id : {1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10})
        obControl->Add(id);
}

template <class TControl>
void TKwHelperGui::FillControlPerson(TControl* obControl, const TKwBoPersonListe& boPersListe,
                                     const QList<qint32>& ariFilter, bool fMitAusgetretenen,
                                     bool fControlClear)
{
    TOwnTextIdListe items;
    boPersListe.GetPersonFullNameAndIDFilterListe(items, ariFilter, fMitAusgetretenen);
    FillTextMode(obControl, items, fControlClear);
}

// The template is defined in this file, so only these two explicit instantiations, for the list
// box and the combo box, are available to other files.
template void TKwHelperGui::FillControlPerson(TOwnListBox*, const TKwBoPersonListe&, const QList<qint32>&,
                                              bool, bool);
template void TKwHelperGui::FillControlPerson(TOwnComboBox*, const TKwBoPersonListe&, const QList<qint32>&,
                                              bool, bool);

void TKwHelperGui::FillControlPerson(TOwnListBox* obControl, const TOwnIntList& obPersIDListe,
                                     bool fMitAusgetretenen, bool fControlClear)
{
    const TKwBoPersonListe& personen = TKwDataAccessor::GetInstance().GetPersonListe();
    TOwnTextIdListe items;
    // An id with no matching person, or a person that CanShow refuses, is skipped, and the
    // remaining persons keep the order of the ids.
    for (int i = 0; i < obPersIDListe.Count(); ++i) {
        const TKwBoPerson* person = personen.GetPersonWithNr(obPersIDListe.Get(i));
        if (person && person->CanShow(fMitAusgetretenen))
            items.append({person->GetFullName(), person->GetID()});
    }
    FillTextMode(obControl, items, fControlClear);
}

void TKwHelperGui::FillControlVorlage(TOwnListBox* obControl,
                                      const TKwBoJournalVorlageListe& boNotizVorlageListe)
{
    FillVorlage(obControl, boNotizVorlageListe);
}

void TKwHelperGui::FillControlVorlage(TOwnListBox* obControl,
                                      const TKwBoQualiVorlageListe& boNotizVorlageListe)
{
    FillVorlage(obControl, boNotizVorlageListe);
}

void TKwHelperGui::FillControlWohngruppe(TOwnComboBox* obControl,
                                         const TKwBoWohngruppeListe& boWohngruppeListe, bool fMitAlle)
{
    TOwnTextIdListe items;
    // Id 0 counts as nothing chosen for GewaehlteID and CheckLabelledField. A required-field check
    // on this combo therefore fails while "Alle Wohngruppen" is selected.
    if (fMitAlle)
        items.append({QStringLiteral("Alle Wohngruppen"), 0});
    for (const TKwBoWohngruppe* wg : boWohngruppeListe)
        if (wg->IsDbStatusNotDelete())
            items.append({wg->GetName(), wg->GetID()});
    FillTextMode(obControl, items, true);
}

void TKwHelperGui::Sortiere(TOwnListBox* obListe)
{
    // Each call flips the flag, so consecutive calls alternate between true and false.
    obListe->SetSorted(!obListe->GetSorted());
}

QString TKwHelperGui::LabelCaption(const QLabel* obLabel)
{
    QString caption = obLabel->text();
    // the access-key marker is no part of the text; "&&" shows one "&"
    caption.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return caption;
}

bool TKwHelperGui::CheckLabelledField(QLabel* obLabel)
{
    // A missing label, a label without a buddy, or a disabled buddy passes. So does a buddy of a
    // type none of the branches below handle.
    QWidget* control = obLabel ? obLabel->buddy() : nullptr;
    if (!control || !control->isEnabled())
        return true;
    bool valid = true;
    if (auto* datum = qobject_cast<TOwnDateEdit*>(control))
        valid = datum->date().isValid() && OwnDateTime::FromDate(datum->date()) != 0;
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        valid = !edit->text().trimmed().isEmpty();
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        valid = !text->toPlainText().isEmpty();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        valid = !plain->toPlainText().isEmpty();
    else if (auto* date = qobject_cast<QDateEdit*>(control))
        valid = date->date().isValid() && OwnDateTime::FromDate(date->date()) != 0;
    else if (auto* list = qobject_cast<TOwnListBox*>(control))
        valid = list->GetSelectItemID() > 0;
    else if (auto* combo = qobject_cast<TOwnComboBox*>(control))
        valid = combo->GetItemIndexID() > 0;
    // FeldFehlt always returns false, so the warning is shown only when the field is invalid, and
    // the call then yields false.
    return valid || FeldFehlt(obLabel, control);
}

bool TKwHelperGui::FeldFehlt(QLabel* obLabel, QWidget* obFokus)
{
    // The caption comes from LabelCaption, so an access-key marker never appears in the warning.
    TOwnUserPrompt::Warning(
        QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!").arg(LabelCaption(obLabel)));
    if (obFokus)
        obFokus->setFocus();
    return false;
}

namespace {
const char* const kMaxZeichen = "kwMaxZeichen";

bool LaengeOk(const QString& sCaption, QWidget* obFeld, const QString& sText, int iMax)
{
    // Length is counted with OwnText::Zeichenzahl. A text exactly iMax long passes; with iMax 50,
    // a 51-character text warns "51" and "50", moves the focus and returns false.
    const qsizetype zeichen = OwnText::Zeichenzahl(sText);
    if (zeichen <= iMax)
        return true;
    TOwnUserPrompt::Warning(QStringLiteral("Das Feld \"%1\" ist zu lang: es hat %2 Zeichen, erlaubt sind "
                                           "höchstens %3. Bitte kürzen Sie den Eintrag.")
                                .arg(sCaption)
                                .arg(zeichen)
                                .arg(iMax));
    if (obFeld)
        obFeld->setFocus();
    return false;
}
} // namespace

bool TKwHelperGui::CheckLaenge(QLabel* obLabel, QWidget* obFeld, const QString& sText, int iMax)
{
    return LaengeOk(LabelCaption(obLabel), obFeld, sText, iMax);
}

void TKwHelperGui::SetMaxZeichen(QLineEdit* obFeld, int iMax)
{
    // 32767 is QLineEdit's default maximum, so any smaller limit set earlier is lifted and typing
    // is not cut off. The real limit lives only in the dynamic property.
    obFeld->setMaxLength(32767);
    obFeld->setProperty(kMaxZeichen, iMax);
}

bool TKwHelperGui::CheckTextfelder(QWidget* obRoot)
{
    // findChildren searches recursively, so fields in nested widgets are checked too. Fields
    // without the property, or disabled ones, are skipped.
    for (QLineEdit* feld : obRoot->findChildren<QLineEdit*>()) {
        const QVariant max = feld->property(kMaxZeichen);
        if (!max.isValid() || !feld->isEnabled())
            continue;
        // A buddy label's caption replaces the accessible name. If several labels have this field
        // as their buddy, the last one found wins.
        QString name = feld->accessibleName();
        for (const QLabel* label : obRoot->findChildren<QLabel*>())
            if (label->buddy() == feld)
                name = LabelCaption(label);
        // The first overlong field ends the check, so each call shows at most one warning.
        if (!LaengeOk(name, feld, feld->text(), max.toInt()))
            return false;
    }
    return true;
}

bool TKwHelperGui::CheckDatumsfelder(QWidget* obRoot)
{
    for (TOwnDateEdit* datum : obRoot->findChildren<TOwnDateEdit*>()) {
        // Disabled fields are never checked. Only an enabled field whose IsInputValid is false is
        // reported.
        if (!datum->isEnabled() || datum->IsInputValid())
            continue;
        QString name = datum->accessibleName();
        for (const QLabel* label : obRoot->findChildren<QLabel*>()) {
            if (label->buddy() == datum)
                name = LabelCaption(label);
        }
        // The warning quotes the field's current text, so the user sees what was refused.
        TOwnUserPrompt::Warning(QStringLiteral("Das Feld \"%1\" enthält kein gültiges Datum: \"%2\". Bitte "
                                               "geben Sie es als TT.MM.JJJJ ein, zum Beispiel 12.03.1985.")
                                    .arg(name, datum->text()));
        datum->setFocus();
        return false;
    }
    return true;
}

void TKwHelperGui::SelectGespeichert(TOwnComboBox* obControl, qint32 iID, const QString& sText)
{
    if (iID <= 0) {
        // Index -1 leaves the combo with no selection.
        obControl->setCurrentIndex(-1);
        return;
    }
    if (obControl->IndexOfID(iID) < 0) {
        // The blocker suppresses the control's signals only while the entry is added. The
        // selection below comes after its scope, so its signals are still emitted.
        const QSignalBlocker block(obControl);
        obControl->Add(iID, sText);
    }
    obControl->SetItemIndexID(iID);
}

qint32 TKwHelperGui::GewaehlteID(const TOwnComboBox* obControl)
{
    // Any negative result, such as when nothing is selected, is reported as 0.
    return qMax<qint32>(0, obControl->GetItemIndexID());
}

void TKwHelperGui::SetGripPanelInit(QGridLayout* obGrid, int iRows, int iCols)
{
    // takeAt(0) is repeated until it returns null, emptying the layout. The item's widget is
    // deleted, or nothing if the item holds none, and then the item itself.
    while (QLayoutItem* item = obGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Stretch factors of former rows and columns would otherwise linger.
    for (int r = 0; r < obGrid->rowCount(); ++r)
        obGrid->setRowStretch(r, 0);
    for (int c = 0; c < obGrid->columnCount(); ++c)
        obGrid->setColumnStretch(c, 0);
    // Equal stretch gives equal cells. With 3 and 2, rows 0 to 2 and columns 0 and 1 each get
    // factor 1.
    for (int r = 0; r < iRows; ++r)
        obGrid->setRowStretch(r, 1);
    for (int c = 0; c < iCols; ++c)
        obGrid->setColumnStretch(c, 1);
}

void TKwHelperGui::SetPanelRound(QWidget* obPanel)
{
    // For a 100 x 60 widget, the inner rectangle starts at (5, 5) and is 90 x 50. Outside the
    // ellipse the widget is neither drawn nor clickable.
    const QRect inner = obPanel->rect().adjusted(5, 5, -5, -5);
    obPanel->setMask(QRegion(inner, QRegion::Ellipse));
}
