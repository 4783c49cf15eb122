/*
 * Runs TWebUpdater::CheckForUpdates on its own thread with an OnUpdateFound handler that only
 * shows the button and the hint. The thread is stopped through the updater's abort flag.
 */
#include "ThreadCheckUpdate.h"

#include "OwnLogger.h"
#include "WebUpdater.h"

TThreadCheckUpdate::TThreadCheckUpdate(TWebUpdater* obWebUpdate, QObject* obButton, QObject* obMainWindow,
                                       QObject* obParent)
    : QThread(obParent), m_obWebUpdate(obWebUpdate), m_obButton(obButton), m_obMainWindow(obMainWindow)
{
}

TThreadCheckUpdate::~TThreadCheckUpdate()
{
    // A QThread must not be destroyed while it runs, so the destructor aborts the check and waits
    // for it.
    Terminate();
}

void TThreadCheckUpdate::Terminate()
{
    if (isRunning()) {
        m_obWebUpdate->Abbrechen();
        wait();
    }
}

void TThreadCheckUpdate::run()
{
    QPointer<QObject> button = m_obButton;
    QPointer<QObject> window = m_obMainWindow;
    // The handler is set again on each run. The QPointer copies let the lambda see whether each
    // object still exists, and download stays false, so the updater never starts a download from
    // here.
    m_obWebUpdate->OnUpdateFound = [button, window](TWebUpdater*, bool& download) {
        download = false;
        // Queued with the widget as context: a window that is gone gets nothing.
        if (button)
            QMetaObject::invokeMethod(button, "show", Qt::QueuedConnection);
        if (window)
            QMetaObject::invokeMethod(window, "ShowBallonHint", Qt::QueuedConnection);
    };
    try {
        m_obWebUpdate->CheckForUpdates();
    } catch (const std::exception& e) {
        // Nothing may leave a thread; the check simply finds nothing.
        TOwnLogger::GetLogger(QStringLiteral("WebUpdate"))
            .Log(QStringLiteral("Update-Prüfung fehlgeschlagen: ") + QString::fromUtf8(e.what()),
                 TOwnLogLevel::error);
    }
}
