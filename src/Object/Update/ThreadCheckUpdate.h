#pragma once

#include <QPointer>
#include <QThread>

class TWebUpdater;

// Checks for a newer version in the background when the main window is first
// shown. It only reports: when an update is found it makes the update button
// visible and calls the main window's ShowBallonHint, both queued to the
// window thread; it never downloads and never asks the user anything.
class TThreadCheckUpdate : public QThread
{
    Q_OBJECT
public:
    // obButton and obMainWindow are reached by their slots ("show",
    // "ShowBallonHint"), so this layer needs no widget.
    TThreadCheckUpdate(TWebUpdater* obWebUpdate, QObject* obButton, QObject* obMainWindow,
                       QObject* obParent = nullptr);
    ~TThreadCheckUpdate() override;

    // Asks the check to end soon and waits for it (at shutdown).
    void Terminate();

protected:
    void run() override;

private:
    TWebUpdater* m_obWebUpdate;
    QPointer<QObject> m_obButton;
    QPointer<QObject> m_obMainWindow;
};
