#pragma once

#include "OwnUserPrompt.h"

#include <QList>
#include <QString>

// Records every message and answers questions from a script; binds itself
// for its lifetime. Unscripted questions get the safe answer (No / Cancel).
class TTestPrompt : public TOwnUserPrompt
{
public:
    struct TEntry
    {
        TOwnPromptKind eKind;
        QString sText;
        TOwnPromptButtons eButtons;
    };

    TTestPrompt() { TOwnUserPrompt::Set(this); }
    ~TTestPrompt() override { TOwnUserPrompt::Set(nullptr); }

    void Answer(TOwnPromptResult eResult) { m_arScript.append(eResult); }

    TOwnPromptResult Show(TOwnPromptKind eKind, const QString& sText, TOwnPromptButtons eButtons) override
    {
        m_arShown.append({eKind, sText, eButtons});
        if (!m_arScript.isEmpty())
            return m_arScript.takeFirst();
        if (eButtons == TOwnPromptButtons::YesNo)
            return TOwnPromptResult::No;
        return eButtons == TOwnPromptButtons::OkCancel ? TOwnPromptResult::Cancel : TOwnPromptResult::Ok;
    }

    const QList<TEntry>& Shown() const { return m_arShown; }
    QString LastText() const { return m_arShown.isEmpty() ? QString() : m_arShown.last().sText; }
    void Clear() { m_arShown.clear(); }

private:
    QList<TOwnPromptResult> m_arScript;
    QList<TEntry> m_arShown;
};
