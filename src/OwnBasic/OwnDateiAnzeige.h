#pragma once

#include <QObject>
#include <QString>

// Shows files with the program the desktop has for their kind. On Linux that
// is xdg-open, which tells only by its exit code whether it found a program,
// and may run as long as the program it started: it runs beside the window
// thread, and its answer is taken when it comes. When nothing can show the
// file, the user is told where it lies and may keep a copy elsewhere
// ("Speichern unter…"): the files shown lie in the private temporary
// folder, which is emptied when the program ends.
class TOwnDateiAnzeige : public QObject
{
public:
    // sProgramm is started with the file as its only argument; empty: the
    // desktop's way (xdg-open where it is the way).
    explicit TOwnDateiAnzeige(const QString& sProgramm = QString(), QObject* obParent = nullptr);
    ~TOwnDateiAnzeige() override;

    // Starts showing sDatei and returns at once. sNichtAngezeigt is what
    // the user reads when nothing can show it, "%1" standing for the path.
    void Zeige(const QString& sDatei, const QString& sNichtAngezeigt);

    // How many programs started here have not answered yet.
    int GetLaufend() const { return m_iLaufend; }

    // Tells the user where the file lies and offers to save a copy.
    static void NichtAngezeigt(const QString& sDatei, const QString& sText);

    // The binding the program uses (not owned); null: none, and nothing is
    // shown, the user is told where the file lies.
    static TOwnDateiAnzeige* Get();
    static void Set(TOwnDateiAnzeige* obAnzeige);
    // Shows through the binding.
    static void Anzeigen(const QString& sDatei, const QString& sNichtAngezeigt);

private:
    QString m_sProgramm;
    int m_iLaufend = 0;
};
