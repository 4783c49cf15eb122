#include "OwnApplication.h"

#include "OwnLogger.h"
#include "OwnUserPrompt.h"

bool TOwnApplication::notify(QObject* obReceiver, QEvent* event)
{
    try {
        return QApplication::notify(obReceiver, event);
    } catch (const EOwnAbort&) {
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        TOwnLogger::GetLogger(QStringLiteral("TOwnApplication")).Log(text, TOwnLogLevel::error);
        TOwnUserPrompt::Error(text);
    } catch (...) {
        TOwnUserPrompt::Error(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten."));
    }
    return false;
}
