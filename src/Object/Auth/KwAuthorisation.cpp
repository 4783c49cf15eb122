/*
 * Answers each permission question from the function flags of the user TKwUserManager reports as
 * current. Only journal editing also looks at the note itself, by its creator and age.
 */
#include "KwAuthorisation.h"

#include "KwBoNotiz.h"
#include "KwBoPerson.h"
#include "KwUserManager.h"
#include "OwnClock.h"

#include <initializer_list>

namespace {
// A little over 24 hours, so that an entry saved a moment after the day has
// passed (clock rounding, a slow save) still counts as fresh.
constexpr double kEditFensterTage = 1.00001;

// True when the current user holds at least one of the listed functions; an empty list gives
// false.
bool HoldsAny(std::initializer_list<qint32> arFunktionen)
{
    const TKwBoPerson* user = TKwUserManager::GetInstance().GetCurrentUser();
    for (qint32 funktion : arFunktionen) {
        if (user->IsFunktionSet(funktion))
            return true;
    }
    return false;
}

// System Admin, Leitung or Personen Admin: those who manage persons and the
// master data.
bool IsVerwalter()
{
    return HoldsAny({kwfSystemAdmin, kwfLeitung, kwfPersonenAdmin});
}
} // namespace

bool TKwAuthorisation::AllowedToCreatePerson()
{
    return IsVerwalter();
}

bool TKwAuthorisation::AllowedToEditPerson()
{
    return IsVerwalter();
}

bool TKwAuthorisation::AllowedToDeletePerson()
{
    return HoldsAny({kwfSystemAdmin});
}

bool TKwAuthorisation::AllowedToCreateJournal()
{
    return HoldsAny({kwfSystemAdmin, kwfLeitung, kwfMitarbeiter, kwfPersonenAdmin});
}

bool TKwAuthorisation::AllowedToEditJournal(const TKwBoNotiz* obNotiz)
{
    if (HoldsAny({kwfSystemAdmin}))
        return true;
    if (!obNotiz)
        return false;
    // The age is in days: a note made 23 hours ago gives 0.96 and is still fresh, one made 25
    // hours ago gives 1.04 and is not. Another writer's note is never fresh.
    const bool fresh = TOwnClock::NowDt() - obNotiz->GetCreateDatum() < kEditFensterTage &&
                       obNotiz->GetErfasserID() == TKwUserManager::GetInstance().GetCurrentUserID();
    // Being the creator is not enough: the writer must still hold a journal function. Mitarbeiter
    // counts here, though IsVerwalter does not include it.
    return fresh && HoldsAny({kwfLeitung, kwfMitarbeiter, kwfPersonenAdmin});
}

bool TKwAuthorisation::AllowedToDeleteJournal()
{
    return HoldsAny({kwfSystemAdmin});
}

bool TKwAuthorisation::AllowedToUseQuali()
{
    return HoldsAny({kwfSystemAdmin, kwfLeitung});
}

bool TKwAuthorisation::AllowedToDeleteQuali()
{
    return HoldsAny({kwfSystemAdmin});
}

bool TKwAuthorisation::AllowedToUseNotizTitelVerwaltung()
{
    return IsVerwalter();
}

bool TKwAuthorisation::AllowedToModifyJournalVorlange()
{
    return IsVerwalter();
}

bool TKwAuthorisation::AllowedToModifyEinstufung()
{
    return IsVerwalter();
}

bool TKwAuthorisation::AllowedToModifyWohngruppe()
{
    return IsVerwalter();
}

bool TKwAuthorisation::AllowedToModifyGruppe()
{
    return IsVerwalter();
}

// Each of the four whole-home commands asks for the System Admin alone, matching
// NurSystemAdminText.
bool TKwAuthorisation::AllowedToExportDatenZuOnlineModul()
{
    return HoldsAny({kwfSystemAdmin});
}

bool TKwAuthorisation::AllowedToModifyEinstellungen()
{
    return HoldsAny({kwfSystemAdmin});
}

bool TKwAuthorisation::AllowedToRepairDb()
{
    return HoldsAny({kwfSystemAdmin});
}

bool TKwAuthorisation::AllowedToUebertragenDb()
{
    return HoldsAny({kwfSystemAdmin});
}

QString TKwAuthorisation::NurSystemAdminText()
{
    return QStringLiteral(
        "Diese Funktion betrifft das ganze Heim und steht nur dem System Admin zur Verfügung.");
}
