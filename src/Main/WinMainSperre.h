#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QLayout;
class QMainWindow;
class QTimer;
class QWidget;
class TDlgLogin;
class TDlgSperre;

// Keeps one user's session from the next on a shared workstation.
//
// "Benutzer wechseln" hides the window's contents and shows the login; a
// session left without input for the set time hides the contents of every
// window (the main window and any open dialogs) and asks for the same user's
// password, which brings everything back as it was, typed input included.
// From the lock another user may log in after a warning that names the open
// dialogs, which are then closed without saving.
//
// The windows are not hidden themselves: a dialog waiting in its own message
// loop would end with that. Their children are, and their layouts rest
// meanwhile so that nothing moves. The lock and the login are shown without
// a message loop of their own, so that the dialogs below can be closed and
// unwind while another user logs in.
class TWinMainSperre : public QObject
{
    Q_OBJECT
public:
    struct TPartner
    {
        // a new login dialog, ready to show (none: no switching)
        std::function<std::unique_ptr<TDlgLogin>()> fnLogin;
        // the minutes without input before the lock; 0 or less: never
        std::function<int()> fnSperreMinuten;
        // the current user's name, and the check of his password: what to
        // tell him when it is refused, empty when not
        std::function<QString()> fnBenutzerName;
        std::function<QString(const QString&)> fnPasswortPruefen;
        // another user is logged in: rebuild what depends on him
        std::function<void()> fnBenutzerGewechselt;
    };

    TWinMainSperre(QMainWindow* obFenster, TPartner obPartner);
    ~TWinMainSperre() override;

    // Offered only while no dialog is open: what a dialog holds would
    // otherwise pass to the next user or be lost without a word.
    bool KannBenutzerWechseln() const;
    void BenutzerWechseln();
    // Locks when the time without input has run out; a timer asks every
    // few seconds, tests ask directly after moving the program's clock.
    void PruefeLeerlauf();
    void Sperren();

    // Whether the contents are hidden (locked, or at the login).
    bool IsVerborgen() const { return m_eZustand != TZustand::Offen; }
    bool IsGesperrt() const { return m_eZustand == TZustand::Gesperrt; }
    TDlgSperre* SperrDialog() const { return m_obSperre.get(); }
    TDlgLogin* LoginDialog() const { return m_obLogin.get(); }
    // The captions of the open dialogs, the first opened first.
    QStringList OffeneDialoge() const;

    static QString AndererBenutzerFrage(const QString& sBenutzer, const QStringList& arDialoge);

Q_SIGNALS:
    // The contents are back: the commands may be offered again.
    void Gezeigt();

protected:
    bool eventFilter(QObject* obWatched, QEvent* event) override;

private:
    enum class TZustand
    {
        Offen,
        Gesperrt,
        Login
    };
    struct TVerborgen
    {
        QPointer<QWidget> obFenster;
        QList<QPointer<QWidget>> arKinder;
        bool fLayoutAktiv = false;
    };

    QList<QDialog*> Dialoge() const;
    void Verbergen();
    void VerbergeInhalt(QWidget* obFenster);
    void ZeigeInhalt(QWidget* obFenster);
    void Zeigen();
    void Entsperrt();
    void AndererBenutzer();
    void ZeigeLogin();
    void LoginBeendet(int iResult);

    QMainWindow* m_obFenster;
    TPartner m_obPartner;
    TZustand m_eZustand = TZustand::Offen;
    QDateTime m_dtLetzteEingabe;
    QTimer* m_obTimer;
    // dialogs on the screen, in the order they were shown
    QList<QPointer<QDialog>> m_arOffen;
    QList<TVerborgen> m_arVerborgen;
    QPointer<QWidget> m_obFokus;
    std::unique_ptr<TDlgSperre> m_obSperre;
    std::unique_ptr<TDlgLogin> m_obLogin;
};
