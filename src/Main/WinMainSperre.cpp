/*
 * Times the session through an application-wide event filter and, on a timer tick, locks by hiding
 * the direct children of the main window and of each visible dialog it has tracked, then shows the
 * lock dialog. Verbergen records what it hid in m_arVerborgen, and Zeigen restores those entries
 * in the same order and returns focus. The state is Offen, Gesperrt (lock) or Login (switching
 * user). From Gesperrt, either the right password leads through Entsperrt to Zeigen, or
 * AndererBenutzer closes the tracked dialogs and calls ZeigeLogin. LoginBeendet ends either in
 * Zeigen or in closing the main window.
 */
#include "WinMainSperre.h"

#include "DlgLogin.h"
#include "DlgSperre.h"
#include "OwnClock.h"
#include "OwnUserPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

namespace {
// How often the time without input is looked at.
constexpr int kPruefIntervallMs = 10000;

// Only these presses, moves and wheel turns reset the idle time; releases, hovers and focus
// changes do not.
bool IsEingabe(QEvent::Type eTyp)
{
    switch (eTyp) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}
} // namespace

// Idle time counts from construction. The timer checks every ten seconds, so a lock can come up to
// that much later than the set minutes.
TWinMainSperre::TWinMainSperre(QMainWindow* obFenster, TPartner obPartner)
    : QObject(obFenster), m_obFenster(obFenster), m_obPartner(std::move(obPartner)),
      m_dtLetzteEingabe(TOwnClock::Now())
{
    qApp->installEventFilter(this);
    m_obTimer = new QTimer(this);
    m_obTimer->setObjectName(QStringLiteral("TimerSperre"));
    connect(m_obTimer, &QTimer::timeout, this, &TWinMainSperre::PruefeLeerlauf);
    m_obTimer->start(kPruefIntervallMs);
}

TWinMainSperre::~TWinMainSperre()
{
    qApp->removeEventFilter(this);
}

// Besides timing input, keeps m_arOffen in show order: a dialog shown again moves to the end, and
// a hidden one drops out. The lock and login dialogs are left out so that they are never hidden or
// closed with the others. Returning false lets every event pass on.
bool TWinMainSperre::eventFilter(QObject* obWatched, QEvent* event)
{
    const QEvent::Type typ = event->type();
    if (IsEingabe(typ)) {
        m_dtLetzteEingabe = TOwnClock::Now();
    } else if ((typ == QEvent::Show || typ == QEvent::Hide) && obWatched->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(obWatched);
        if (dialog && dialog->isWindow() && dialog != m_obSperre.get() && dialog != m_obLogin.get()) {
            m_arOffen.removeAll(dialog);
            if (typ == QEvent::Show)
                m_arOffen.append(dialog);
        }
    }
    return false;
}

// Deleted dialogs (null QPointers) and invisible ones are skipped, and the show order is kept.
QList<QDialog*> TWinMainSperre::Dialoge() const
{
    QList<QDialog*> dialoge;
    for (const QPointer<QDialog>& dialog : m_arOffen)
        if (dialog && dialog->isVisible())
            dialoge.append(dialog);
    return dialoge;
}

QStringList TWinMainSperre::OffeneDialoge() const
{
    QStringList captions;
    for (const QDialog* dialog : Dialoge())
        captions.append(dialog->windowTitle());
    return captions;
}

// Needs a login factory, the open state, no active application-modal widget and no tracked dialog
// on screen.
bool TWinMainSperre::KannBenutzerWechseln() const
{
    return m_obPartner.fnLogin && m_eZustand == TZustand::Offen && !QApplication::activeModalWidget() &&
           Dialoge().isEmpty();
}

void TWinMainSperre::BenutzerWechseln()
{
    if (!KannBenutzerWechseln())
        return;
    Verbergen();
    ZeigeLogin();
}

// For example, with 15 minutes the lock comes once 900000 ms have passed since the last input. The
// qint64 product keeps large minute counts from overflowing int. No callback or a value of 0 means
// it never locks.
void TWinMainSperre::PruefeLeerlauf()
{
    const int minuten = m_obPartner.fnSperreMinuten ? m_obPartner.fnSperreMinuten() : 0;
    if (m_eZustand != TZustand::Offen || minuten <= 0)
        return;
    if (m_dtLetzteEingabe.msecsTo(TOwnClock::Now()) >= qint64(minuten) * 60 * 1000)
        Sperren();
}

// Does nothing when already locked, at the login, or while the main window is not visible. The
// lock dialog is created and connected once, then reused.
void TWinMainSperre::Sperren()
{
    if (m_eZustand != TZustand::Offen || !m_obFenster->isVisible())
        return;
    Verbergen();
    m_eZustand = TZustand::Gesperrt;
    if (!m_obSperre) {
        m_obSperre = std::make_unique<TDlgSperre>(m_obPartner.fnPasswortPruefen);
        m_obSperre->setWindowModality(Qt::ApplicationModal);
        connect(m_obSperre.get(), &QDialog::accepted, this, &TWinMainSperre::Entsperrt);
        connect(m_obSperre.get(), &TDlgSperre::AndererBenutzer, this, &TWinMainSperre::AndererBenutzer);
        // without a login to show only the same user comes back
        m_obSperre->m_BtnAndererBenutzer->setVisible(bool(m_obPartner.fnLogin));
    }
    m_obSperre->SetBenutzer(m_obPartner.fnBenutzerName ? m_obPartner.fnBenutzerName() : QString());
    m_obSperre->show();
    m_obSperre->raise();
    m_obSperre->activateWindow();
    m_obSperre->m_EdtPasswort->setFocus();
}

// Each close can leave a parent popup active, so they are closed in turn; the bound of ten stops
// the loop if one refuses to close. Focus is saved before hiding so that Zeigen can restore it.
void TWinMainSperre::Verbergen()
{
    // An open drop-down or menu is a window of its own over the others.
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    m_obFokus = QApplication::focusWidget();
    VerbergeInhalt(m_obFenster);
    for (QDialog* dialog : Dialoge())
        VerbergeInhalt(dialog);
}

// Only visible, non-window direct children are hidden; their own children go with them. Children
// that were already hidden are not recorded, so they stay hidden afterwards.
void TWinMainSperre::VerbergeInhalt(QWidget* obFenster)
{
    TVerborgen verborgen;
    verborgen.obFenster = obFenster;
    // The layout rests, so that the window keeps its size and place.
    if (QLayout* layout = obFenster->layout()) {
        verborgen.fLayoutAktiv = layout->isEnabled();
        layout->setEnabled(false);
    }
    for (QWidget* kind : obFenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (kind->isWindow() || kind->isHidden())
            continue;
        verborgen.arKinder.append(kind);
        kind->hide();
    }
    m_arVerborgen.append(verborgen);
}

// Restores the first entry for that window, reenables its layout as it was and drops the entry. It
// does nothing when the window has none.
void TWinMainSperre::ZeigeInhalt(QWidget* obFenster)
{
    for (qsizetype i = 0; i < m_arVerborgen.size(); ++i) {
        TVerborgen& verborgen = m_arVerborgen[i];
        if (verborgen.obFenster != obFenster)
            continue;
        for (const QPointer<QWidget>& kind : verborgen.arKinder)
            if (kind)
                kind->show();
        if (QLayout* layout = obFenster->layout())
            layout->setEnabled(verborgen.fLayoutAktiv);
        m_arVerborgen.removeAt(i);
        return;
    }
}

void TWinMainSperre::Zeigen()
{
    // Each pass removes one entry, either through ZeigeInhalt or directly when its window was
    // deleted, so the loop ends.
    while (!m_arVerborgen.isEmpty()) {
        QWidget* fenster = m_arVerborgen.first().obFenster;
        if (fenster)
            ZeigeInhalt(fenster);
        else
            m_arVerborgen.removeFirst();
    }
    m_eZustand = TZustand::Offen;
    // Without this reset, the next check would count the locked time as idle and lock again at
    // once.
    m_dtLetzteEingabe = TOwnClock::Now();
    // Back where the user was: in the top dialog, at the field he left.
    QWidget* oben = Dialoge().isEmpty() ? static_cast<QWidget*>(m_obFenster) : Dialoge().last();
    oben->raise();
    oben->activateWindow();
    // The saved focus returns only if it still lives in the window now on top.
    if (m_obFokus && m_obFokus->window() == oben)
        m_obFokus->setFocus();
    m_obFokus = nullptr;
    Q_EMIT Gezeigt();
}

void TWinMainSperre::Entsperrt()
{
    Zeigen();
}

// Builds one "- caption" line per dialog, with CRLF line breaks, between the question's fixed
// text.
QString TWinMainSperre::AndererBenutzerFrage(const QString& sBenutzer, const QStringList& arDialoge)
{
    QString text = QStringLiteral("%1 hat noch offene Dialoge:\r\n\r\n").arg(sBenutzer);
    for (const QString& caption : arDialoge)
        text += QStringLiteral("- %1\r\n").arg(caption);
    return text +
           QStringLiteral("\r\nMeldet sich ein anderer Benutzer an, werden diese Dialoge ohne Speichern "
                          "geschlossen; was darin eingegeben wurde, geht verloren. Trotzdem einen "
                          "anderen Benutzer anmelden?");
}

// The dialog list is taken before the question. If the user declines, the lock stays and focus
// goes back to the password field.
void TWinMainSperre::AndererBenutzer()
{
    if (m_eZustand != TZustand::Gesperrt || !m_obPartner.fnLogin)
        return;
    const QList<QDialog*> dialoge = Dialoge();
    if (!dialoge.isEmpty()) {
        const QString name = m_obPartner.fnBenutzerName ? m_obPartner.fnBenutzerName() : QString();
        if (!TOwnUserPrompt::AskYesNo(TOwnPromptKind::Warning, AndererBenutzerFrage(name, OffeneDialoge()))) {
            m_obSperre->m_EdtPasswort->setFocus();
            return;
        }
    }
    m_obSperre->hide();
    // The last opened first; each leaves its message loop once the ones
    // above it have left theirs. A dialog comes back whole at its next use.
    for (qsizetype i = dialoge.size() - 1; i >= 0; --i) {
        QDialog* dialog = dialoge[i];
        if (auto* okCancel = qobject_cast<TDlgOkCancel*>(dialog))
            okCancel->Aufgeben();
        else if (qobject_cast<TDlgBasis*>(dialog))
            dialog->done(mrCancel);
        else
            dialog->done(QDialog::Rejected);
        ZeigeInhalt(dialog);
    }
    // The saved focus belonged to the previous session.
    m_obFokus = nullptr;
    ZeigeLogin();
}

// Every call builds a fresh login dialog; callers have already checked that fnLogin is set.
void TWinMainSperre::ZeigeLogin()
{
    m_eZustand = TZustand::Login;
    m_obLogin = m_obPartner.fnLogin();
    m_obLogin->setWindowModality(Qt::ApplicationModal);
    connect(m_obLogin.get(), &QDialog::finished, this, &TWinMainSperre::LoginBeendet);
    // the steps of a modal showing, without a message loop of its own
    m_obLogin->ShowDialog();
    m_obLogin->LoadData();
    m_obLogin->show();
    m_obLogin->raise();
    m_obLogin->activateWindow();
}

// After release(), m_obLogin is null, so LoginDialog() no longer returns it. On success, the
// contents come back before fnBenutzerGewechselt runs.
void TWinMainSperre::LoginBeendet(int iResult)
{
    // It is still in its own signal: it goes once that has returned.
    m_obLogin.release()->deleteLater();
    if (iResult != mrOk) {
        // As at start-up: no login, no program. Nothing of the last session
        // is left open by now.
        m_obFenster->close();
        return;
    }
    Zeigen();
    if (m_obPartner.fnBenutzerGewechselt)
        m_obPartner.fnBenutzerGewechselt();
}
