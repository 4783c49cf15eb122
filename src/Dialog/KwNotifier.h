#pragma once

#include <QObject>

// The notifications the main window reacts to by rebuilding lists. Senders
// call them synchronously; the numbers are those the rest of the program
// knows them by.
class TKwNotifier : public QObject
{
    Q_OBJECT
public:
    enum TKwNotification : int
    {
        kwnAllesGeaendert = 1025,
        kwnPersonenGeaendert = 1026,
        kwnJournalGespeichert = 1027,
        kwnQualiGespeichert = 1028,
    };

    static TKwNotifier& GetInstance();
    void Send(TKwNotification eNotification);

Q_SIGNALS:
    void AllesGeaendert();
    void PersonenGeaendert();
    void JournalGespeichert();
    void QualiGespeichert();
};
