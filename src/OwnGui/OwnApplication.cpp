/*
 * Sets the application up in German (Switzerland) and catches exceptions that escape event
 * handlers. VorQt runs in the constructor's initializer list, so SystemGebietsschemaDeutsch
 * rewrites the locale environment before the QApplication base reads it. DeutschEinrichten then
 * sets the default QLocale and installs Qt's base translations. notify drops EOwnAbort silently,
 * logs and shows the text of a std::exception, and shows a generic message for anything else.
 */
#include "OwnApplication.h"

#include "OwnLogger.h"
#include "OwnUserPrompt.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TOwnApplication::TOwnApplication(int& argc, char** argv) : QApplication(VorQt(argc), argv)
{
    DeutschEinrichten();
}

int& TOwnApplication::VorQt(int& argc)
{
    SystemGebietsschemaDeutsch();
    return argc;
}

void TOwnApplication::SystemGebietsschemaDeutsch()
{
    const QByteArray alle = qgetenv("LC_ALL");
    if (!alle.isEmpty()) {
        // the character set and the collation stay as they were
        for (const char* name : {"LC_CTYPE", "LC_COLLATE"})
            qputenv(name, alle);
        qunsetenv("LC_ALL");
    }
    // the messages too: Qt takes the system locale's language from them
    for (const char* name : {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MEASUREMENT", "LC_MESSAGES"})
        qputenv(name, QByteArrayLiteral("de_CH.UTF-8"));
    qputenv("LANGUAGE", QByteArrayLiteral("de_CH:de"));
}

bool TOwnApplication::DeutschEinrichten()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    // Later calls only reset the default locale; after a failed load the pointer stays null, so
    // the next call tries again.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    // Parented to qApp, which then owns it; it is deleted by hand when loading fails.
    auto* geladen = new QTranslator(qApp);
    // Loading by locale tries names derived from its languages, such as qtbase_de_CH and then
    // qtbase_de.
    if (!geladen->load(QLocale(QLocale::German, QLocale::Switzerland), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete geladen;
        return false;
    }
    QCoreApplication::installTranslator(geladen);
    translator = geladen;
    return true;
}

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
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}
