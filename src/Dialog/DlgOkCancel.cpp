/*
 * Runs a modal edit dialog in fixed steps: Execute calls ShowDialog to prepare the controls,
 * LoadData to fill them, then exec. When the dialog is shown, a snapshot of the standard inputs is
 * taken, and on cancel the current inputs are compared with it to decide whether to ask before
 * discarding. OK closes only after the date fields, the text fields and CheckData all pass, and
 * then calls SaveData.
 */
#include "DlgOkCancel.h"

#include "KwHelperGui.h"
#include "OwnUserPrompt.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

TDlgOkCancel::TDlgOkCancel(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("DlgOkCancel"));
    m_BtnAbbruch = AddButton(QStringLiteral("Abbrechen"));
    m_BtnAbbruch->setObjectName(QStringLiteral("BtnAbbruch"));
    connect(m_BtnAbbruch, &QPushButton::clicked, this, &TDlgBasis::reject);
}

int TDlgOkCancel::Execute()
{
    ShowDialog();
    LoadData();
    // m_fUngespeichert is cleared only once exec has returned, so the mark of a failed save lasts
    // for exactly one showing.
    const int result = exec();
    m_fUngespeichert = false;
    return result;
}

QString TDlgOkCancel::Zustand() const
{
    QStringList teile;
    for (const QWidget* w : Client()->findChildren<QWidget*>()) {
        // popups (a date field's calendar) are windows of their own
        if (w->window() != this)
            continue;
        // A combo box's own line edit is skipped because the combo box itself adds its index and
        // text.
        if (const auto* edit = qobject_cast<const QLineEdit*>(w);
            edit && !qobject_cast<const QComboBox*>(edit->parentWidget()))
            teile << edit->text();
        else if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
            teile << text->toPlainText();
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            teile << QString::number(combo->currentIndex()) + combo->currentText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w);
                 button && button->isCheckable())
            teile << QString::number(button->isChecked());
        else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            // A list adds its selected texts and its count, so a changed selection or a changed
            // number of entries both show as a change.
            for (const QListWidgetItem* item : list->selectedItems())
                teile << item->text();
            teile << QString::number(list->count());
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                teile << tree->topLevelItem(i)->text(0);
        }
    }
    return teile.join(QChar(0x1f));
}

void TDlgOkCancel::showEvent(QShowEvent* event)
{
    TDlgBasis::showEvent(event);
    // what the showing started with, once everything is loaded
    if (!event->spontaneous())
        m_sZustandGeladen = Zustand();
}

bool TDlgOkCancel::HatAenderungen() const
{
    return m_fUngespeichert || Zustand() != m_sZustandGeladen;
}

void TDlgOkCancel::done(int iResult)
{
    // A failed check returns without calling QDialog::done, so the dialog stays open with the
    // input as typed.
    if (iResult == mrOk || iResult == mrOkNeu) {
        if (!TKwHelperGui::CheckDatumsfelder(Client()) || !TKwHelperGui::CheckTextfelder(Client()) ||
            !CheckData())
            return;
        SaveData();
    } else {
        // a note can take ten minutes to write: keep it unless confirmed
        if (m_fFragtVorVerwerfen && isVisible() && HatAenderungen() &&
            !TOwnUserPrompt::AskYesNo(TOwnPromptKind::Confirmation, VerwerfenFrage()))
            return;
        Verworfen();
    }
    QDialog::done(iResult);
}

void TDlgOkCancel::Aufgeben()
{
    Verworfen();
    // Calls QDialog::done directly, past the override, so neither the checks nor the discard
    // question run.
    QDialog::done(mrCancel);
}
