#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window as soon as it is shown, so that a test can
// drive a dialog that runs its own message loop. Gives up after the timeout.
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
            if (found)
                fnAct(modal);
        }
    });
    timer->start(10);
}
