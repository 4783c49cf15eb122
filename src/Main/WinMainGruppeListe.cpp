/*
 * Shows the groups as a four-column list of name, online flag and the member counts for staff and
 * children. Zeile turns each group into a row and leaves out deleted ones. Neu and Bearbeiten open
 * the group dialog and reload the list after a successful save. Creating and editing need both the
 * dialog and the modify right; deleting needs only the right.
 */
#include "WinMainGruppeListe.h"

#include "DlgGruppe.h"
#include "KwAuthorisation.h"
#include "KwBearbeiten.h"

TWinMainGruppeListe::TWinMainGruppeListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                                         TDlgGruppe* obDlg, QWidget* obParent)
    : TWinMainListeVon(obAktionen, obAccessor, "LivGruppe", QStringLiteral("Gruppen"),
                       {{QStringLiteral("Gruppe Name"), 250},
                        {QStringLiteral("Online verfügbar"), 120},
                        {QStringLiteral("Anzahl Mitarbeiter"), 100, ownLV_ctZahl},
                        {QStringLiteral("Anzahl Klienten"), 100, ownLV_ctZahl}},
                       0, obParent),
      m_obDlg(obDlg)
{
}

void TWinMainGruppeListe::Refresh()
{
    Aufbauen(m_obAccessor.GetGruppeListe());
}

bool TWinMainGruppeListe::Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const
{
    const auto* gruppe = static_cast<const TKwBoGruppe*>(obObjekt);
    if (!gruppe->IsDbStatusNotDelete())
        return false;
    // Staff and children are counted separately by passing one member type each.
    obZeile.arTexte = {gruppe->GetName(),
                       gruppe->GetMitOnline() ? QStringLiteral("ja") : QStringLiteral("nein"),
                       QString::number(gruppe->GetAnzahlMitglieder({kwgptMitarbeiter})),
                       QString::number(gruppe->GetAnzahlMitglieder({kwgptKind}))};
    // Groups show no icon, so the row gets an empty one.
    obZeile.obIcon = QIcon();
    return true;
}

bool TWinMainGruppeListe::KannNeu() const
{
    return m_obDlg && TKwAuthorisation::AllowedToModifyGruppe();
}

bool TWinMainGruppeListe::KannBearbeiten() const
{
    // Editing follows the same rule as creating, so both need the dialog.
    return KannNeu();
}

bool TWinMainGruppeListe::KannLoeschen() const
{
    // Deleting needs no dialog, only the right.
    return TKwAuthorisation::AllowedToModifyGruppe();
}

void TWinMainGruppeListe::Neu()
{
    // Neu does not consult KannNeu, so it checks the dialog itself; the list reloads only when
    // KwNeuErfassen reports success.
    if (m_obDlg && KwNeuErfassen<TKwBoGruppe>(*m_obDlg, QStringLiteral("Die Gruppe")))
        Refresh();
}

void TWinMainGruppeListe::Bearbeiten()
{
    if (!KannBearbeiten())
        return;
    // GewaehltOderMeldung gives null when nothing is selected, and then nothing is edited;
    // KannBearbeiten has already ensured the dialog exists.
    if (auto* gruppe = static_cast<TKwBoGruppe*>(GewaehltOderMeldung());
        gruppe && KwAendern(*m_obDlg, *gruppe, QStringLiteral("Die Gruppe")))
        Refresh();
}

QString TWinMainGruppeListe::KeineAuswahlText() const
{
    return QStringLiteral("Bitte eine Gruppe selektieren");
}

QString TWinMainGruppeListe::LoeschFrage(const TOwnBoBasic& obObjekt) const
{
    return QStringLiteral("Soll die Gruppe \"%1\" wirklich gelöscht werden?")
        .arg(static_cast<const TKwBoGruppe&>(obObjekt).GetName());
}
