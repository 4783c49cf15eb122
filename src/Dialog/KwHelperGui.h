#pragma once

#include "OwnTextId.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TOwnComboBox;
class TOwnListBox;
class TKwBoEinstufungListe;
class TKwBoJournalVorlageListe;
class TKwBoQualiVorlageListe;
class TKwBoPersonListe;
class TKwBoWohngruppeListe;
class TOwnIntList;

// The window side of the helpers: filling the id-carrying controls with
// business objects in one uniform way, the required-field check and the
// picture-strip helpers. Kept apart from TKwHelper so that the domain layer
// never sees a widget.
class TKwHelperGui
{
public:
    // Type entries (owner 0) of that note kind, not deleted, in list order.
    static void FillControlNotiztyp(TOwnTextIdListe& obStringList, qint32 iTyp);
    static void FillControlNotiztyp(TOwnComboBox* obControl, qint32 iTyp);
    static void FillControlNotiztyp(TOwnListBox* obControl, qint32 iTyp);
    // Resource mode, base 150, date-range ids 4 to 10.
    static void FillControlDruckDatumTyp(TOwnComboBox* obControl);
    static void FillControlEinstufung(TOwnListBox* obControl, const TKwBoEinstufungListe& boEinstufungListe);
    // Resource mode, base 100, the function ids in their display order.
    static void FillControlFunktionen(TOwnListBox* obControl);
    // The persons with one of the functions, as "Name Vorname"; for the
    // list box and the combo box alike (instantiated for those two).
    template <class TControl>
    static void FillControlPerson(TControl* obControl, const TKwBoPersonListe& boPersListe,
                                  const QList<qint32>& ariFilter, bool fMitAusgetretenen, bool fControlClear);
    // The persons with the listed ids, in the order of the ids.
    static void FillControlPerson(TOwnListBox* obControl, const TOwnIntList& obPersIDListe,
                                  bool fMitAusgetretenen, bool fControlClear);
    // Not cleared: "Typ - Titel" of every template that is not deleted.
    static void FillControlVorlage(TOwnListBox* obControl,
                                   const TKwBoJournalVorlageListe& boNotizVorlageListe);
    static void FillControlVorlage(TOwnListBox* obControl, const TKwBoQualiVorlageListe& boNotizVorlageListe);
    // "Alle Wohngruppen" (id 0) first when fMitAlle.
    static void FillControlWohngruppe(TOwnComboBox* obControl, const TKwBoWohngruppeListe& boWohngruppeListe,
                                      bool fMitAlle);

    // Sorts the list's entries now, once (a change of Sorted, in either
    // direction, sorts; entries added later are appended).
    static void Sortiere(TOwnListBox* obListe);
    // Required-field check on the control the label names; warns and moves
    // the focus there when the field is empty. A line of blanks alone names
    // nothing and counts as empty.
    static bool CheckLabelledField(QLabel* obLabel);
    // The required-field warning for that label, and the focus to obFokus.
    static bool FeldFehlt(QLabel* obLabel, QWidget* obFokus);
    // Refuses a text longer than its column allows (a value filled in by the
    // program, not typed): warns naming the field and moves the focus there.
    static bool CheckLaenge(QLabel* obLabel, QWidget* obFeld, const QString& sText, int iMax);
    // A text field that takes any length while typing (nothing typed is
    // ever cut) and whose column holds iMax characters: CheckTextfelder
    // refuses a longer text on OK.
    static void SetMaxZeichen(QLineEdit* obFeld, int iMax);
    // Every enabled field below obRoot marked by SetMaxZeichen is within its
    // length; the first that is not is named and focused.
    static bool CheckTextfelder(QWidget* obRoot);
    // Every date field below obRoot holds a date or nothing: typed text that
    // is no date is refused with the field's name, never dropped.
    static bool CheckDatumsfelder(QWidget* obRoot);

    // Selects the id; an id the control no longer offers (a deleted type or
    // residential group, an exited person) is added with sText, so that
    // saving keeps the stored value. Id 0 selects nothing.
    static void SelectGespeichert(TOwnComboBox* obControl, qint32 iID, const QString& sText);
    // The selected id, 0 when nothing is selected.
    static qint32 GewaehlteID(const TOwnComboBox* obControl);
    // The label's caption as shown, without its access-key marker.
    static QString LabelCaption(const QLabel* obLabel);

    // Frees the grid's widgets and lays out iRows x iCols equal cells.
    static void SetGripPanelInit(QGridLayout* obGrid, int iRows, int iCols);
    // Clips the widget to the ellipse inside its rectangle inset by 5 pixels.
    static void SetPanelRound(QWidget* obPanel);
};
