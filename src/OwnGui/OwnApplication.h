#pragma once

#include <QApplication>

// The application object. An error that would otherwise leave an event
// handler is shown to the user here, the program's default error display;
// an abort the user chose is not shown again.
class TOwnApplication : public QApplication
{
    Q_OBJECT
public:
    TOwnApplication(int& argc, char** argv);
    bool notify(QObject* obReceiver, QEvent* event) override;

    // German whatever the system says: German (Switzerland) for calendars,
    // numbers and the order of names, and Qt's own German texts in its
    // dialogs (file dialog, calendar, standard buttons). Returns whether the
    // translations were found.
    static bool DeutschEinrichten();

    // Makes German (Switzerland) the system locale for what Qt formats by
    // it (the file dialog's sizes and dates): the number, time, currency,
    // measurement and message settings of the environment. A LC_ALL, which would
    // outweigh them, is split into the settings it stood for. Runs before
    // Qt reads the environment.
    static void SystemGebietsschemaDeutsch();

private:
    static int& VorQt(int& argc);
};
