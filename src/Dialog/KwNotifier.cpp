/*
 * Process-wide notifier: GetInstance returns one instance, created on first use, and Send emits
 * the signal matching a notification value.
 */
#include "KwNotifier.h"

TKwNotifier& TKwNotifier::GetInstance()
{
    static TKwNotifier instance;
    return instance;
}

void TKwNotifier::Send(TKwNotification eNotification)
{
    // A value outside the four enumerators emits nothing.
    switch (eNotification) {
    case kwnAllesGeaendert:
        Q_EMIT AllesGeaendert();
        break;
    case kwnPersonenGeaendert:
        Q_EMIT PersonenGeaendert();
        break;
    case kwnJournalGespeichert:
        Q_EMIT JournalGespeichert();
        break;
    case kwnQualiGespeichert:
        Q_EMIT QualiGespeichert();
        break;
    }
}
