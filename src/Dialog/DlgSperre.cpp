/*
 * Builds the lock dialog: a hint naming the user, a masked password field and an extra "Anderer
 * Benutzer" button, which only forwards its click as the AndererBenutzer signal. The dialog stays
 * open until the check function passed in accepts the typed text. done handles an OK result by
 * running that check: a refusal is shown and the field is emptied, while an acceptance empties the
 * field and closes. SetBenutzer should be called before each showing to set the name and empty the
 * field.
 */
#include "DlgSperre.h"

#include "DlgPerson.h"
#include "OwnAccessible.h"
#include "OwnAppPaths.h"
#include "OwnUserPrompt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TDlgSperre::TDlgSperre(std::function<QString(const QString&)> fnPasswortPruefen, QWidget* obParent)
    : TDlgBasis(obParent), m_fnPasswortPruefen(std::move(fnPasswortPruefen))
{
    setObjectName(QStringLiteral("DlgSperre"));
    setWindowTitle(TOwnAppPaths::GetApplName() + QStringLiteral(" - gesperrt"));
    auto* grid = new QGridLayout(Client());
    m_LblHinweis = new QLabel(Client());
    m_LblHinweis->setObjectName(QStringLiteral("m_LblHinweis"));
    m_LblHinweis->setWordWrap(true);
    m_LblHinweis->setMinimumWidth(260);
    m_LblPasswort = new QLabel(QStringLiteral("&Passwort"), Client());
    m_EdtPasswort = new QLineEdit(Client());
    m_EdtPasswort->setObjectName(QStringLiteral("m_EdtPasswort"));
    m_EdtPasswort->setEchoMode(QLineEdit::Password);
    m_EdtPasswort->setMaxLength(TDlgPerson::kMaxPasswort);
    OwnAccessible::Beschrifte(m_LblPasswort, m_EdtPasswort);
    grid->addWidget(m_LblHinweis, 0, 0);
    grid->addItem(new QSpacerItem(0, 12), 1, 0);
    grid->addWidget(m_LblPasswort, 2, 0);
    grid->addWidget(m_EdtPasswort, 3, 0);
    grid->setRowStretch(4, 1);
    m_BtnAndererBenutzer = AddButton(QStringLiteral("&Anderer Benutzer"));
    m_BtnAndererBenutzer->setObjectName(QStringLiteral("m_BtnAndererBenutzer"));
    connect(m_BtnAndererBenutzer, &QPushButton::clicked, this, &TDlgSperre::AndererBenutzer);
}

void TDlgSperre::SetBenutzer(const QString& sFullName)
{
    m_LblHinweis->setText(
        QStringLiteral("Die Sitzung von %1 ist gesperrt. Bitte geben Sie Ihr Passwort ein.").arg(sFullName));
    m_EdtPasswort->clear();
    m_EdtPasswort->setFocus();
}

void TDlgSperre::done(int iResult)
{
    // Any result other than OK leaves the lock shown.
    if (iResult != mrOk)
        return;
    // Without a check function every entry is refused with the standard invalid text, so the
    // password alone cannot lift the lock.
    const QString abgewiesen =
        m_fnPasswortPruefen ? m_fnPasswortPruefen(m_EdtPasswort->text()) : UngueltigText();
    if (!abgewiesen.isEmpty()) {
        TOwnUserPrompt::Get().Show(TOwnPromptKind::Plain, abgewiesen, TOwnPromptButtons::Ok);
        m_EdtPasswort->clear();
        m_EdtPasswort->setFocus();
        return;
    }
    // Emptied before closing so the accepted password does not stay in the hidden widget.
    m_EdtPasswort->clear();
    TDlgBasis::done(iResult);
}

void TDlgSperre::closeEvent(QCloseEvent* event)
{
    // Only the password or another user's login ends the lock.
    event->ignore();
}
