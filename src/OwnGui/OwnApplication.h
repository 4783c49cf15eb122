#pragma once

#include <QApplication>

// The application object. An error that would otherwise leave an event
// handler is shown to the user here, the program's default error display;
// an abort the user chose is not shown again.
class TOwnApplication : public QApplication
{
    Q_OBJECT
public:
    TOwnApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* obReceiver, QEvent* event) override;
};
