/*
 * Lists the quali entries that are not deleted, in the reverse of the accessor's order. Zeile
 * turns ids into names through the static helpers PersonName and EinstufungName, which give empty
 * text for unknown ids. New rows are placed by descending id. New and edit go to the dialog
 * manager, and only when it exists and has a quali editor.
 */
#include "WinMainQualiListe.h"

#include "KwAuthorisation.h"
#include "KwDialogManager.h"
#include "KwHelper.h"

TWinMainQualiListe::TWinMainQualiListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                                       TKwDialogManager* obEintraege, QWidget* obParent)
    : TWinMainListeVon(obAktionen, obAccessor, "LivQuali", QStringLiteral("Qualis"),
                       {{QStringLiteral("Qualidatum"), 90, ownLV_ctDatum},
                        {QStringLiteral("Mitarbeiter"), 120},
                        {QStringLiteral("Einstufung"), 120},
                        {QStringLiteral("Qualityp"), 120},
                        {QStringLiteral("Titel"), 180},
                        {QStringLiteral("Notiz"), 240},
                        {QStringLiteral("Vorlage"), 80},
                        {QStringLiteral("Erfasser"), 120},
                        {QStringLiteral("Erfasst am"), 80, ownLV_ctDatum}},
                       -1, obParent),
      m_obEintraege(obEintraege)
{
}

QString TWinMainQualiListe::PersonName(TKwDataAccessor& obAccessor, qint32 iID)
{
    const TKwBoPerson* person = obAccessor.GetPersonListe().GetPersonWithNr(iID);
    // An unknown id gives null, and so an empty cell rather than a failure.
    return person ? person->GetFullName() : QString();
}

QString TWinMainQualiListe::EinstufungName(TKwDataAccessor& obAccessor, qint32 iID)
{
    // Id 0 stands for no rating and returns empty without a lookup.
    if (iID == 0)
        return QString();
    const TKwBoEinstufung* e = obAccessor.GetEinstufungListe().GetObjectWithNr(iID);
    return e ? e->GetName() : QString();
}

void TWinMainQualiListe::Refresh()
{
    // the newest first
    const TKwBoQualiListe& qualis = m_obAccessor.GetQualiListe();
    QList<TKwBoQuali*> reihe;
    // reserve sizes the list once for all entries.
    reihe.reserve(qualis.Count());
    // Walks from the last index down to 0, so the accessor's last entry becomes the top row; an
    // empty list skips the loop.
    for (int i = qualis.Count() - 1; i >= 0; --i)
        reihe.append(qualis.GetQuali(i));
    Aufbauen(reihe);
}

bool TWinMainQualiListe::Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const
{
    const auto* quali = static_cast<const TKwBoQuali*>(obObjekt);
    // Only deleted entries are dropped; no visibility check is made here.
    if (!quali->IsDbStatusNotDelete())
        return false;
    obZeile.arTexte = {OwnDateTime::FormatDate(quali->GetNotizDatum()),
                       PersonName(m_obAccessor, quali->GetMitarbeiterID()),
                       EinstufungName(m_obAccessor, quali->GetEinstufungID()),
                       TKwHelper::GetNotizTypTitel(m_obAccessor.GetNotizTitelListe(), quali->GetTyp()),
                       quali->GetTitel(),
                       quali->GetNotiz(),
                       TKwHelper::GetVorlageTitel(quali, m_obAccessor.GetJournalVorlageListe(),
                                                  m_obAccessor.GetQualiVorlageListe()),
                       PersonName(m_obAccessor, quali->GetErfasserID()),
                       OwnDateTime::FormatDate(quali->GetErfassungsDatum())};
    obZeile.obIcon = QIcon();
    return true;
}

int TWinMainQualiListe::Einfuegestelle(const TOwnBoBasic* obObjekt) const
{
    // New entries are placed by their id in descending order rather than by date.
    return NachIdAbsteigend(*m_obListe->Model(), obObjekt->GetID());
}

bool TWinMainQualiListe::KannNeu() const
{
    return m_obEintraege && m_obEintraege->HasQualiEditor();
}

bool TWinMainQualiListe::KannBearbeiten() const
{
    // Editing also needs a selected row.
    return KannNeu() && m_obListe->SelectedObject();
}

bool TWinMainQualiListe::KannLoeschen() const
{
    return TKwAuthorisation::AllowedToDeleteQuali();
}

void TWinMainQualiListe::Neu()
{
    if (KannNeu())
        m_obEintraege->CreateQuali();
}

void TWinMainQualiListe::Bearbeiten()
{
    // Without a dialog manager or quali editor nothing happens.
    if (!KannNeu())
        return;
    // With no selection, Bearbeiten creates a new entry instead of editing.
    if (auto* quali = Gewaehlt<TKwBoQuali>())
        m_obEintraege->EditQuali(quali);
    else
        m_obEintraege->CreateQuali();
}

QString TWinMainQualiListe::KeineAuswahlText() const
{
    return QStringLiteral("Bitte eine Quali selektieren");
}

QString TWinMainQualiListe::LoeschFrage(const TOwnBoBasic& obObjekt) const
{
    const auto& quali = static_cast<const TKwBoQuali&>(obObjekt);
    // An unknown employee leaves the name in the question empty.
    return QStringLiteral("Soll von %1 die Quali \"%2\" wirklich gelöscht werden?")
        .arg(PersonName(m_obAccessor, quali.GetMitarbeiterID()), quali.GetTitel());
}
