/*
 * A form for the connection data of a server database: server, port, name, user, password, SSL
 * mode and CA certificate file. ShowModal works on the copy m_obConfig, which LoadData puts into
 * the fields and SaveData fills back from them. Only an OK result copies it to the caller, so a
 * cancel leaves the caller's config unchanged. CheckData demands a server and a database name.
 */
#include "DlgServerDatenbank.h"

#include "OwnAccessible.h"
#include "OwnUserPrompt.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QLineEdit* Feld(QWidget* obParent, const char* szName)
{
    auto* edit = new QLineEdit(obParent);
    edit->setObjectName(QLatin1String(szName));
    // The minimum width keeps all text fields of the form equally wide.
    edit->setMinimumWidth(280);
    return edit;
}
} // namespace

TDlgServerDatenbank::TDlgServerDatenbank(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Datenbank auf Server übertragen"));
    auto* column = new QVBoxLayout(Client());
    auto* hinweis =
        new QLabel(QStringLiteral("Die Datenbank auf dem Server muss leer sein. Bitte schliessen Sie "
                                  "morvendo vorher auf allen anderen Arbeitsplätzen."),
                   Client());
    hinweis->setWordWrap(true);
    column->addWidget(hinweis);

    auto* form = new QFormLayout;
    auto zeile = [&](const QString& sText, QWidget* obFeld) {
        auto* label = new QLabel(sText, Client());
        OwnAccessible::Beschrifte(label, obFeld);
        form->addRow(label, obFeld);
    };
    m_EdtServer = Feld(Client(), "m_EdtServer");
    zeile(QStringLiteral("&Server"), m_EdtServer);
    m_SpnPort = new QSpinBox(Client());
    m_SpnPort->setObjectName(QStringLiteral("m_SpnPort"));
    // This range covers all valid TCP port numbers and excludes 0.
    m_SpnPort->setRange(1, 65535);
    // A port is a number, not an amount: no group separator.
    m_SpnPort->setGroupSeparatorShown(false);
    zeile(QStringLiteral("P&ort"), m_SpnPort);
    m_EdtName = Feld(Client(), "m_EdtName");
    zeile(QStringLiteral("&Datenbank"), m_EdtName);
    m_EdtBenutzer = Feld(Client(), "m_EdtBenutzer");
    zeile(QStringLiteral("&Benutzer"), m_EdtBenutzer);
    m_EdtPasswort = Feld(Client(), "m_EdtPasswort");
    m_EdtPasswort->setEchoMode(QLineEdit::Password);
    zeile(QStringLiteral("&Passwort"), m_EdtPasswort);
    m_CbxSslModus = new QComboBox(Client());
    m_CbxSslModus->setObjectName(QStringLiteral("m_CbxSslModus"));
    // "Standard" stores nothing: the program's default (verify-full unless
    // the server is this machine).
    m_CbxSslModus->addItem(QStringLiteral("Standard"), QString());
    // Each mode's item data equals its text, so findData in LoadData matches stored mode strings.
    for (const char* modus : {"verify-full", "verify-ca", "require", "prefer", "disable"})
        m_CbxSslModus->addItem(QLatin1String(modus), QLatin1String(modus));
    zeile(QStringLiteral("SSL-&Modus"), m_CbxSslModus);
    m_EdtSslCa = Feld(Client(), "m_EdtSslCa");
    auto* caZeile = new QHBoxLayout;
    caZeile->addWidget(m_EdtSslCa, 1);
    auto* waehlen = new QPushButton(QStringLiteral("..."), Client());
    waehlen->setObjectName(QStringLiteral("m_BtnSslCa"));
    waehlen->setAccessibleName(QStringLiteral("Zertifikat wählen"));
    connect(waehlen, &QPushButton::clicked, this, [this] {
        // The chooser opens at the path already typed. A cancel returns an empty string and leaves
        // the field as it was.
        const QString datei = QFileDialog::getOpenFileName(
            this, QStringLiteral("Zertifikat der Zertifizierungsstelle"), m_EdtSslCa->text());
        if (!datei.isEmpty())
            m_EdtSslCa->setText(datei);
    });
    caZeile->addWidget(waehlen);
    auto* caLabel = new QLabel(QStringLiteral("SSL-&Zertifikat (CA)"), Client());
    OwnAccessible::Beschrifte(caLabel, m_EdtSslCa);
    // The certificate row holds a layout, the field plus the button, rather than a single widget.
    form->addRow(caLabel, caZeile);
    column->addLayout(form);
    column->addStretch(1);
}

int TDlgServerDatenbank::ShowModal(TOwnDbServerConfig& obConfig)
{
    m_obConfig = obConfig;
    const int result = Execute();
    // Only OK writes the edited copy back; any other result keeps the caller's config.
    if (result == mrOk)
        obConfig = m_obConfig;
    // The password stays in the dialog no longer than it is shown.
    m_EdtPasswort->clear();
    return result;
}

void TDlgServerDatenbank::LoadData()
{
    m_EdtServer->setText(m_obConfig.sServer);
    m_SpnPort->setValue(m_obConfig.iPort);
    m_EdtName->setText(m_obConfig.sName);
    m_EdtBenutzer->setText(m_obConfig.sBenutzer);
    m_EdtPasswort->setText(m_obConfig.sPasswort);
    // An empty stored mode matches "Standard". An unknown stored mode, such as "allow", is added
    // as an extra item and selected, so saving keeps it. The added item stays in the list for
    // later showings.
    const int modus = m_CbxSslModus->findData(m_obConfig.sSslModus);
    if (modus >= 0) {
        m_CbxSslModus->setCurrentIndex(modus);
    } else {
        m_CbxSslModus->addItem(m_obConfig.sSslModus, m_obConfig.sSslModus);
        m_CbxSslModus->setCurrentIndex(m_CbxSslModus->count() - 1);
    }
    m_EdtSslCa->setText(m_obConfig.sSslCa);
    m_EdtServer->setFocus();
}

bool TDlgServerDatenbank::CheckData()
{
    // Text made of spaces counts as empty. Returning false with the focus on the field keeps the
    // user at the missing value.
    if (m_EdtServer->text().trimmed().isEmpty()) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte geben Sie den Server an."));
        m_EdtServer->setFocus();
        return false;
    }
    if (m_EdtName->text().trimmed().isEmpty()) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte geben Sie den Namen der Datenbank an."));
        m_EdtName->setFocus();
        return false;
    }
    return true;
}

void TDlgServerDatenbank::SaveData()
{
    // Every text is trimmed except the password, which is taken exactly as typed.
    m_obConfig.sServer = m_EdtServer->text().trimmed();
    m_obConfig.iPort = m_SpnPort->value();
    m_obConfig.sName = m_EdtName->text().trimmed();
    m_obConfig.sBenutzer = m_EdtBenutzer->text().trimmed();
    m_obConfig.sPasswort = m_EdtPasswort->text();
    // "Standard" carries an empty string as its data, so nothing is stored as the mode.
    m_obConfig.sSslModus = m_CbxSslModus->currentData().toString();
    m_obConfig.sSslCa = m_EdtSslCa->text().trimmed();
    // The port is the spin box's, always a port number.
    m_obConfig.sFehler.clear();
}
