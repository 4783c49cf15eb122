#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window as soon as it is shown, so that a test can
// drive a dialog that runs its own message loop. Gives up after the timeout.
// A check that fails inside fnAct returns from it early: the modal is closed
// then, so that the failure is reported instead of the test hanging in the
// dialog's loop.
inline void OnNextModal(std::function<void(QWidget*)> fnAct, int iTimeoutMs = 10000)
{
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, fnAct, iTimeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->isVisible();
        if (found || clock->elapsed() > iTimeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (found) {
                fnAct(modal);
                // done() leaves without the questions a close may ask.
                if (QTest::currentTestFailed() && modal->isVisible()) {
                    if (auto* dialog = qobject_cast<QDialog*>(modal))
                        dialog->done(QDialog::Rejected);
                    else
                        modal->close();
                }
            }
        }
    });
    timer->start(10);
}
