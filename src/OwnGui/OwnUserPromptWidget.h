#pragma once

#include "OwnUserPrompt.h"

// Shows the questions and messages of the non-visual layers as message boxes
// with German buttons, titled with the application's name. Questions default
// to their safe answer: "Nein" for Yes/No (mostly deletions), "OK" for
// OK/Cancel; Escape answers "Nein" or "Abbrechen". May be called from any
// thread: the box is shown on the user-interface thread.
class TOwnUserPromptWidget : public TOwnUserPrompt
{
public:
    TOwnPromptResult Show(TOwnPromptKind eKind, const QString& sText, TOwnPromptButtons eButtons) override;
    // The message with "Speichern unter…" beside "OK"; that button asks for
    // the place in the file dialog.
    QString OfferSaveAs(const QString& sText, const QString& sDateiName) override;

private:
    static QString OfferSaveAsHere(const QString& sText, const QString& sDateiName);
    static TOwnPromptResult ShowHere(TOwnPromptKind eKind, const QString& sText, TOwnPromptButtons eButtons);
};
