#pragma once

#include "OwnUserPrompt.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QThread>

#include <functional>

// Records every message and answers questions from a script; binds itself
// for its lifetime. Unscripted questions get the safe answer (No / Cancel).
// A question asked from a worker thread is recorded as such: the program
// must never do that, since the window thread may be waiting for the worker.
class TTestPrompt : public TOwnUserPrompt
{
public:
    struct TEntry
    {
        TOwnPromptKind eKind;
        QString sText;
        TOwnPromptButtons eButtons;
        bool fWorkerThread = false;
    };

    TTestPrompt() { TOwnUserPrompt::Set(this); }
    ~TTestPrompt() override { TOwnUserPrompt::Set(nullptr); }

    void Answer(TOwnPromptResult eResult) { m_arScript.append(eResult); }
    // Decides every answer itself (after the scripted ones are used up).
    void AnswerWith(std::function<TOwnPromptResult(const TEntry&)> fnAnswer)
    {
        m_fnAnswer = std::move(fnAnswer);
    }

    TOwnPromptResult Show(TOwnPromptKind eKind, const QString& sText, TOwnPromptButtons eButtons) override
    {
        QMutexLocker lock(&m_obMutex);
        const bool worker = QCoreApplication::instance() &&
                            QThread::currentThread() != QCoreApplication::instance()->thread();
        const TEntry entry{eKind, sText, eButtons, worker};
        m_arShown.append(entry);
        if (!m_arScript.isEmpty())
            return m_arScript.takeFirst();
        if (m_fnAnswer)
            return m_fnAnswer(entry);
        if (eButtons == TOwnPromptButtons::YesNo)
            return TOwnPromptResult::No;
        return eButtons == TOwnPromptButtons::OkCancel ? TOwnPromptResult::Cancel : TOwnPromptResult::Ok;
    }

    // The offer to keep a copy of a file is recorded as an information;
    // "Speichern unter…" chooses sSpeichernUnter when that is set.
    QString OfferSaveAs(const QString& sText, const QString&) override
    {
        Show(TOwnPromptKind::Information, sText, TOwnPromptButtons::Ok);
        QMutexLocker lock(&m_obMutex);
        return sSpeichernUnter;
    }
    QString sSpeichernUnter;

    const QList<TEntry>& Shown() const { return m_arShown; }
    QString LastText() const { return m_arShown.isEmpty() ? QString() : m_arShown.last().sText; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const TEntry& e : m_arShown)
            texts.append(e.sText);
        return texts;
    }
    bool AskedFromWorker() const
    {
        for (const TEntry& e : m_arShown) {
            if (e.fWorkerThread)
                return true;
        }
        return false;
    }
    void Clear() { m_arShown.clear(); }

private:
    QMutex m_obMutex;
    QList<TOwnPromptResult> m_arScript;
    QList<TEntry> m_arShown;
    std::function<TOwnPromptResult(const TEntry&)> m_fnAnswer;
};
