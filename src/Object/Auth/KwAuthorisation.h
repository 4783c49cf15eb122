#pragma once

#include <QString>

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
    // The commands that concern the whole home, the System Admin's only:
    // the export to the homepage, the settings, the database repair and
    // moving the home between the files and a server.
    static bool AllowedToExportDatenZuOnlineModul();
    static bool AllowedToModifyEinstellungen();
    static bool AllowedToRepairDb();
    static bool AllowedToUebertragenDb();
    // What a command says when it is reached without the right.
    static QString NurSystemAdminText();
};
