#pragma once

#include <QString>

// How the non-visual layers ask or tell the user something. The program binds
// it to message boxes; tests bind a scripted recorder. Without a binding every
// question is answered with its safe choice (No / OK / Abbrechen).
// Plain: a message box without an icon.
enum class TOwnPromptKind
{
    Information,
    Warning,
    Error,
    Confirmation,
    Plain
};
enum class TOwnPromptButtons
{
    Ok,
    YesNo,
    OkCancel
};
enum class TOwnPromptResult
{
    Ok,
    Cancel,
    Yes,
    No
};

class TOwnUserPrompt
{
public:
    virtual ~TOwnUserPrompt() = default;
    virtual TOwnPromptResult Show(TOwnPromptKind eKind, const QString& sText, TOwnPromptButtons eButtons) = 0;
    // Tells sText about a file and offers to keep a copy of it elsewhere
    // ("Speichern unter…", sDateiName proposed): the place chosen, or empty.
    // Here: only tells.
    virtual QString OfferSaveAs(const QString& sText, const QString& sDateiName);

    // The binding in force; never null.
    static TOwnUserPrompt& Get();
    // Binds another prompt (not owned); null restores the safe default.
    static void Set(TOwnUserPrompt* obPrompt);

    // The answer nobody gave: No, Abbrechen or OK.
    static TOwnPromptResult SafeAnswer(TOwnPromptButtons eButtons);

    // Shortcuts.
    static void Info(const QString& sText);
    static void Warning(const QString& sText);
    static void Error(const QString& sText);
    static bool AskYesNo(TOwnPromptKind eKind, const QString& sText);
};

// Raised to abandon an operation the user chose not to retry, or one whose
// failure was already shown: callers unwind without showing anything more.
// The reason lets the start-up say why the program ends.
class EOwnAbort
{
public:
    enum class TReason
    {
        Shown,  // the user was told already
        Locked, // the user gave up waiting for a lock held elsewhere
    };
    explicit EOwnAbort(TReason eReason = TReason::Shown) : m_eReason(eReason) {}
    TReason GetReason() const { return m_eReason; }

private:
    TReason m_eReason;
};
