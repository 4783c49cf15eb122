// Copies a home from the server into files, as "--in-dateien" does, and
// prints each step of the work as "SCHRITT <step>", flushed. At the step
// named on the command line it prints "HALT" and waits to be killed, so
// that the killing side hits that very moment; with "-" it runs through and
// prints "FERTIG".
//   morvendo-kopiehalt <program folder> <socket folder> <port> <database> <user> <target folder> <step|->
#include "KwDbUebertragung.h"
#include "KwInstallation.h"
#include "OwnAppPaths.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 8)
        return 2;
    TOwnAppPaths::SetApplPfad(QString::fromLocal8Bit(argv[1]));
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    TOwnDbServerConfig server;
    server.sServer = QString::fromLocal8Bit(argv[2]);
    server.iPort = QByteArray(argv[3]).toInt();
    server.sName = QString::fromLocal8Bit(argv[4]);
    server.sBenutzer = QString::fromLocal8Bit(argv[5]);
    const QString ziel = QString::fromLocal8Bit(argv[6]);
    const QString halt = QString::fromUtf8(argv[7]);
    QString letzter;
    TKwDbUebertragung kopie([&](qint64, qint64, const QString& sWas) {
        if (sWas == letzter)
            return true;
        letzter = sWas;
        std::printf("SCHRITT %s\n", sWas.toUtf8().constData());
        std::fflush(stdout);
        if (sWas == halt) {
            std::printf("HALT\n");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return true;
    });
    try {
        kopie.ServerInDateien(server, ziel, TKwInstallation::GetInstance().GetDatenbankPasswort());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FEHLER %s\n", e.what());
        return 1;
    }
    std::printf("FERTIG\n");
    std::fflush(stdout);
    return 0;
}
