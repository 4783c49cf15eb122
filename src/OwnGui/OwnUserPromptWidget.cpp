/*
 * Turns the prompt kinds and button sets into modal QMessageBox dialogs and maps the clicked
 * button back to a result. The public methods check the calling thread. On the application's
 * thread, or with no application object, they show the box directly. Otherwise they run the
 * matching Here method on the application's thread and block until it returns.
 */
#include "OwnUserPromptWidget.h"

#include "OwnBalloonHint.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>

namespace {
QMessageBox::Icon IconOf(TOwnPromptKind eKind)
{
    // Plain, and any kind not listed, gets no icon.
    switch (eKind) {
    case TOwnPromptKind::Information:
        return QMessageBox::Information;
    case TOwnPromptKind::Warning:
        return QMessageBox::Warning;
    case TOwnPromptKind::Error:
        return QMessageBox::Critical;
    case TOwnPromptKind::Confirmation:
        return QMessageBox::Question;
    case TOwnPromptKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

TOwnPromptResult TOwnUserPromptWidget::Show(TOwnPromptKind eKind, const QString& sText,
                                            TOwnPromptButtons eButtons)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return ShowHere(eKind, sText, eButtons);
    TOwnPromptResult result = TOwnPromptResult::Cancel;
    // BlockingQueuedConnection waits until the lambda has run, which is why the locals can be
    // captured by reference; if the call does not run, the result stays Cancel.
    QMetaObject::invokeMethod(
        app, [&] { result = ShowHere(eKind, sText, eButtons); }, Qt::BlockingQueuedConnection);
    return result;
}

TOwnPromptResult TOwnUserPromptWidget::ShowHere(TOwnPromptKind eKind, const QString& sText,
                                                TOwnPromptButtons eButtons)
{
    QMessageBox box(IconOf(eKind), QCoreApplication::applicationName(), sText, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Messages quote names and notes as they are; they are never markup.
    box.setTextFormat(Qt::PlainText);

    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    TOwnPromptResult firstResult = TOwnPromptResult::Ok;
    TOwnPromptResult secondResult = TOwnPromptResult::Ok;
    // Each case sets the results of its buttons; for Ok alone there is no second button, and both
    // results stay Ok.
    switch (eButtons) {
    case TOwnPromptButtons::YesNo:
        first = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        firstResult = TOwnPromptResult::Yes;
        secondResult = TOwnPromptResult::No;
        box.setDefaultButton(second);
        box.setEscapeButton(second);
        break;
    case TOwnPromptButtons::OkCancel:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        second = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        firstResult = TOwnPromptResult::Ok;
        secondResult = TOwnPromptResult::Cancel;
        box.setDefaultButton(first);
        box.setEscapeButton(second);
        break;
    case TOwnPromptButtons::Ok:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(first);
        box.setEscapeButton(first);
        break;
    }
    // The pause object lives exactly as long as the modal box runs.
    const TOwnBalloonHintPause pause;
    box.exec();
    // The null check matters: in the Ok case second is null, and a box closed without a button
    // also reports null.
    if (second && box.clickedButton() == second)
        return secondResult;
    if (box.clickedButton() == first)
        return firstResult;
    // Closed without a button (the application quitting): the safe answer.
    return second ? secondResult : firstResult;
}

QString TOwnUserPromptWidget::OfferSaveAs(const QString& sText, const QString& sDateiName)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return OfferSaveAsHere(sText, sDateiName);
    QString result;
    // Same thread handoff as Show; the result stays empty if the call does not run.
    QMetaObject::invokeMethod(
        app, [&] { result = OfferSaveAsHere(sText, sDateiName); }, Qt::BlockingQueuedConnection);
    return result;
}

QString TOwnUserPromptWidget::OfferSaveAsHere(const QString& sText, const QString& sDateiName)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), sText,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* speichern = box.addButton(QStringLiteral("Speichern unter…"), QMessageBox::ActionRole);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    const TOwnBalloonHintPause pause;
    box.exec();
    // OK, Escape or closing the box all give an empty string.
    if (box.clickedButton() != speichern)
        return QString();
    // The dialog opens in the documents folder, or the home folder if none is known, with
    // sDateiName filled in; cancelling it also returns an empty string.
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QStringLiteral("Speichern unter"),
        QDir(ordner.isEmpty() ? QDir::homePath() : ordner).filePath(sDateiName));
}
