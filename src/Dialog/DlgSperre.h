#pragma once

#include "DlgBasis.h"

#include <functional>

class QLabel;
class QLineEdit;

// The lock of a session left alone: names the user whose session it is and
// takes back only that user's password. "Anderer Benutzer" hands the
// decision whether another may take over to the caller. The lock cannot be
// closed any other way: Escape and the close box do nothing.
class TDlgSperre : public TDlgBasis
{
    Q_OBJECT
public:
    // fnPasswortPruefen checks the typed text as the locked user's password
    // and returns what to tell him when it is refused, empty when not.
    explicit TDlgSperre(std::function<QString(const QString&)> fnPasswortPruefen,
                        QWidget* obParent = nullptr);

    // Prepares a showing for the user of that name: empty password field.
    void SetBenutzer(const QString& sFullName);

    void done(int iResult) override;
    void reject() override {}

    static QString UngueltigText() { return QStringLiteral("Das Passwort ist ungültig!"); }

    QLabel* m_LblHinweis;
    QLabel* m_LblPasswort;
    QLineEdit* m_EdtPasswort;
    QPushButton* m_BtnAndererBenutzer;

Q_SIGNALS:
    void AndererBenutzer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<QString(const QString&)> m_fnPasswortPruefen;
};
