/*
 * Keeps the process-wide prompt binding in an atomic pointer and falls back to a file-local
 * default whose Show answers with SafeAnswer. Every static shortcut goes through Get, so each one
 * reaches whichever binding Set stored last. The binding is not owned: it must outlive its use or
 * be unbound with Set(nullptr).
 */
#include "OwnUserPrompt.h"

#include <atomic>

namespace {
class TSafeDefaultPrompt : public TOwnUserPrompt
{
public:
    TOwnPromptResult Show(TOwnPromptKind, const QString&, TOwnPromptButtons eButtons) override
    {
        return SafeAnswer(eButtons);
    }
};

TSafeDefaultPrompt g_default;
// The atomic lets Get and Set on different threads see a whole pointer; it does not keep the bound
// object alive.
std::atomic<TOwnUserPrompt*> g_prompt{nullptr};
} // namespace

TOwnPromptResult TOwnUserPrompt::SafeAnswer(TOwnPromptButtons eButtons)
{
    switch (eButtons) {
    case TOwnPromptButtons::YesNo:
        return TOwnPromptResult::No;
    case TOwnPromptButtons::OkCancel:
        return TOwnPromptResult::Cancel;
    case TOwnPromptButtons::Ok:
        // Ok falls through to the final return.
        break;
    }
    return TOwnPromptResult::Ok;
}

QString TOwnUserPrompt::OfferSaveAs(const QString& sText, const QString&)
{
    // The base only shows the text as information and returns empty, meaning no place was chosen.
    Show(TOwnPromptKind::Information, sText, TOwnPromptButtons::Ok);
    return QString();
}

TOwnUserPrompt& TOwnUserPrompt::Get()
{
    TOwnUserPrompt* prompt = g_prompt.load();
    return prompt ? *prompt : g_default;
}

void TOwnUserPrompt::Set(TOwnUserPrompt* obPrompt)
{
    g_prompt.store(obPrompt);
}

void TOwnUserPrompt::Info(const QString& sText)
{
    Get().Show(TOwnPromptKind::Information, sText, TOwnPromptButtons::Ok);
}

void TOwnUserPrompt::Warning(const QString& sText)
{
    Get().Show(TOwnPromptKind::Warning, sText, TOwnPromptButtons::Ok);
}

void TOwnUserPrompt::Error(const QString& sText)
{
    Get().Show(TOwnPromptKind::Error, sText, TOwnPromptButtons::Ok);
}

bool TOwnUserPrompt::AskYesNo(TOwnPromptKind eKind, const QString& sText)
{
    // Only Yes gives true, so the default binding's No and any other result give false.
    return Get().Show(eKind, sText, TOwnPromptButtons::YesNo) == TOwnPromptResult::Yes;
}
