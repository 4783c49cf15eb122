/*
 * Shows a file by handing it to a configured program, to xdg-open, or to the desktop services, and
 * falls back to offering a copy when none of them shows it. A process-wide binding held in an
 * atomic pointer lets the static Anzeigen reach the one object the program set; without it, the
 * fallback runs at once. Each started process is a child of the object and is counted in
 * m_iLaufend until it answers. It is deleted later from its own signal handler.
 */
#include "OwnDateiAnzeige.h"

#include "OwnUserPrompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include <atomic>

namespace {
// Only the pointer is stored, so the program must Set(nullptr) before the bound object is
// destroyed, or Get returns a destroyed object.
std::atomic<TOwnDateiAnzeige*> g_anzeige{nullptr};

// Where xdg-open is the desktop's way to open a file; elsewhere the desktop
// services answer at once whether a program took it.
constexpr bool kXdgOpen =
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    true;
#else
    false;
#endif

// Copies sVon to sNach, replacing sNach only once the copy is complete.
QString Kopiere(const QString& sVon, const QString& sNach)
{
    // On any early return the QSaveFile is never committed, so its temporary file is dropped and
    // an existing file at sNach stays as it was.
    QFile von(sVon);
    if (!von.open(QIODevice::ReadOnly))
        return von.errorString();
    QSaveFile nach(sNach);
    if (!nach.open(QIODevice::WriteOnly))
        return nach.errorString();
    while (!von.atEnd()) {
        // Reads in blocks of 1 MiB, so a large file is never held in memory at once.
        const QByteArray block = von.read(1 << 20);
        if (block.isEmpty() && von.error() != QFileDevice::NoError)
            return von.errorString();
        if (nach.write(block) != block.size())
            return nach.errorString();
    }
    if (!nach.commit())
        return nach.errorString();
    return QString();
}
} // namespace

TOwnDateiAnzeige::TOwnDateiAnzeige(const QString& sProgramm, QObject* obParent)
    : QObject(obParent), m_sProgramm(sProgramm)
{
}

// A program still running is ended with its process (xdg-open waits for
// some viewers; the viewer itself stays open).
TOwnDateiAnzeige::~TOwnDateiAnzeige() = default;

TOwnDateiAnzeige* TOwnDateiAnzeige::Get()
{
    return g_anzeige.load();
}

void TOwnDateiAnzeige::Set(TOwnDateiAnzeige* obAnzeige)
{
    g_anzeige.store(obAnzeige);
}

void TOwnDateiAnzeige::Anzeigen(const QString& sDatei, const QString& sNichtAngezeigt)
{
    if (TOwnDateiAnzeige* anzeige = Get())
        anzeige->Zeige(sDatei, sNichtAngezeigt);
    else
        NichtAngezeigt(sDatei, sNichtAngezeigt);
}

void TOwnDateiAnzeige::Zeige(const QString& sDatei, const QString& sNichtAngezeigt)
{
    if (m_sProgramm.isEmpty() && !kXdgOpen) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(sDatei)))
            NichtAngezeigt(sDatei, sNichtAngezeigt);
        return;
    }
    auto* prozess = new QProcess(this);
    prozess->setProgram(m_sProgramm.isEmpty() ? QStringLiteral("xdg-open") : m_sProgramm);
    prozess->setArguments({sDatei});
    prozess->setStandardOutputFile(QProcess::nullDevice());
    prozess->setStandardErrorFile(QProcess::nullDevice());
    ++m_iLaufend;
    connect(prozess, &QProcess::errorOccurred, this,
            [this, prozess, sDatei, sNichtAngezeigt](QProcess::ProcessError e) {
                // (a crash is reported by finished as well)
                if (e != QProcess::FailedToStart)
                    return;
                // A process that fails to start emits no finished signal, so this handler and the
                // finished one count each process down exactly once.
                --m_iLaufend;
                prozess->deleteLater();
                NichtAngezeigt(sDatei, sNichtAngezeigt);
            });
    connect(prozess, &QProcess::finished, this,
            [this, prozess, sDatei, sNichtAngezeigt](int iExitCode, QProcess::ExitStatus eStatus) {
                --m_iLaufend;
                prozess->deleteLater();
                // A non-zero exit code is how xdg-open says it found no program, and a crash is
                // treated the same way.
                if (eStatus != QProcess::NormalExit || iExitCode != 0)
                    NichtAngezeigt(sDatei, sNichtAngezeigt);
            });
    prozess->start();
}

void TOwnDateiAnzeige::NichtAngezeigt(const QString& sDatei, const QString& sText)
{
    const QString ziel = TOwnUserPrompt::Get().OfferSaveAs(sText.arg(QDir::toNativeSeparators(sDatei)),
                                                           QFileInfo(sDatei).fileName());
    // An empty answer means the user declined. Choosing the file's own path would copy it onto
    // itself, so nothing is done.
    if (ziel.isEmpty() || QFileInfo(ziel).absoluteFilePath() == QFileInfo(sDatei).absoluteFilePath())
        return;
    const QString fehler = Kopiere(sDatei, ziel);
    if (!fehler.isEmpty())
        TOwnUserPrompt::Error(QStringLiteral("Die Datei kann nicht unter \"%1\" gespeichert werden: %2")
                                  .arg(QDir::toNativeSeparators(ziel), fehler));
}
