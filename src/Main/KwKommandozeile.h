#pragma once

#include <QStringList>

// The program's command-line work that needs no window: moving the home
// between the database folder's files and the server named in [Datenbank].
//
//   morvendo --auf-server            the files of the database folder onto the server
//   morvendo --in-dateien <Ordner>   the home on the server into new files in <Ordner>
//
// Progress goes to standard output, the result as a last German line; the
// exit code is 0 only after a copy that was checked.
class TKwKommandozeile
{
public:
    // Whether the arguments ask for such work rather than the window.
    static bool IstUebertragung(int argc, char** argv);
    // Runs it (a QCoreApplication must exist); the process's exit code.
    static int Ausfuehren(const QStringList& arArgumente);
};
