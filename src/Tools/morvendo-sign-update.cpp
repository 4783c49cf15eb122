// Signs an update description ("UpdateInfo.ini") with the maker's Ed25519
// private key and writes the signature beside it ("UpdateInfo.ini.sig").
// The public key it prints is the value of UpdateSignaturKey in the
// programs' configuration.

#include "KwUpdateSignatur.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {
// Writes the message to stderr after the tool's name and returns 1, so every failing step can end
// main with a single return Fehler(...).
int Fehler(const QString& sText)
{
    std::fprintf(stderr, "morvendo-sign-update: %s\n", sText.toLocal8Bit().constData());
    return 1;
}

// Reads the whole file into arInhalt and returns false only when it cannot be opened, so an empty
// file still counts as read.
bool Lies(const QString& sDatei, QByteArray& arInhalt)
{
    QFile datei(sDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    arInhalt = datei.readAll();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() holds the program itself at index 0, so 3 entries are key and description, and 4
    // add an explicit signature path.
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr,
                     "Aufruf: morvendo-sign-update <privater-schluessel.pem> <UpdateInfo.ini> "
                     "[<signaturdatei>]\n"
                     "Schreibt die Signatur nach <UpdateInfo.ini>.sig (oder in die angegebene Datei).\n");
        // Exit code 2 marks wrong usage, apart from 1 for a failure while running.
        return 2;
    }
    QByteArray schluessel;
    if (!Lies(args.at(1), schluessel))
        return Fehler(QStringLiteral("Der Schlüssel \"%1\" kann nicht gelesen werden.").arg(args.at(1)));
    QByteArray beschreibung;
    if (!Lies(args.at(2), beschreibung))
        return Fehler(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(args.at(2)));

    QString fehler;
    const QByteArray signatur = TKwUpdateSignatur::Sign(beschreibung, schluessel, fehler);
    // The public key is derived only when signing gave a result, so fehler keeps the first error's
    // message.
    const QString publicKey =
        signatur.isEmpty() ? QString() : TKwUpdateSignatur::PublicKeyOf(schluessel, fehler);
    // The private key bytes are overwritten before any of the returns below.
    schluessel.fill('\0');
    if (signatur.isEmpty() || publicKey.isEmpty())
        return Fehler(fehler);
    // What is written must verify with the key the programs hold.
    if (!TKwUpdateSignatur::Verify(beschreibung, signatur, publicKey, fehler))
        return Fehler(fehler);

    // Without a fourth argument the target is the description path plus ".sig", e.g.
    // "UpdateInfo.ini" gives "UpdateInfo.ini.sig".
    const QString ziel = args.size() == 4 ? args.at(3) : args.at(2) + QStringLiteral(".sig");
    QSaveFile datei(ziel);
    // QSaveFile replaces the target only at commit(), so a failed write leaves an existing
    // signature file as it was; a newline follows the signature.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(signatur + '\n') < 0 || !datei.commit())
        return Fehler(QStringLiteral("Die Signatur kann nicht nach \"%1\" geschrieben werden.").arg(ziel));
    // The second line is printed ready to be copied into the configuration as it stands.
    std::printf("Signatur geschrieben: %s\nUpdateSignaturKey=%s\n", ziel.toLocal8Bit().constData(),
                publicKey.toLatin1().constData());
    return 0;
}
