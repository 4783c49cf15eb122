#pragma once

class TKwBoNotiz;

// Answers what the logged-in user may do, from the functions of the current
// user held by TKwUserManager. There are no roles or per-object rights beyond
// these questions.
class TKwAuthorisation
{
public:
    static bool AllowedToCreatePerson();
    static bool AllowedToEditPerson();
    static bool AllowedToDeletePerson();
    static bool AllowedToCreateJournal();
    // The System Admin edits every entry; other writers only their own, and
    // only during about one day after it was created. A null note is never
    // editable for them.
    static bool AllowedToEditJournal(const TKwBoNotiz* obNotiz);
    static bool AllowedToDeleteJournal();
    static bool AllowedToUseQuali();
    static bool AllowedToDeleteQuali();
    static bool AllowedToUseNotizTitelVerwaltung();
    static bool AllowedToModifyJournalVorlange();
    static bool AllowedToModifyEinstufung();
    static bool AllowedToModifyWohngruppe();
    static bool AllowedToModifyGruppe();
    static bool AllowedToExportDatenZuOnlineModul();
};
