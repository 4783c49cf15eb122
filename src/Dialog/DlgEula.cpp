/*
 * Shows the agreement text read-only, a link to a printable copy and a check box whose tick alone
 * enables OK. "Abbrechen" and Escape ask for confirmation before refusing, while closing the
 * window refuses at once. TKwEulaManager is a lazily created single instance bound to the
 * accessor's agreement list. ProcessValidateEula shows the dialog only when agreement is needed,
 * stores the current version on OK, and then asks the list again.
 */
#include "DlgEula.h"

#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "OwnUserPrompt.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// The single manager: created by the first GetInstance, deleted and set back to null by
// DestroyInstance, so a later GetInstance builds a fresh one.
TKwEulaManager* g_obEulaManager = nullptr;

// The text is wrapped in underline markup, but the accessible name gets the bare text, so a screen
// reader does not read the tags.
QLabel* Underlined(const QString& sText, QWidget* obParent)
{
    auto* label = new QLabel(QStringLiteral("<u>%1</u>").arg(sText), obParent);
    label->setAccessibleName(sText);
    return label;
}

} // namespace

TDlgEula::TDlgEula(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("morvendo Endbenutzer-Software-Lizenzvertrag (EULA)"));
    auto* column = new QVBoxLayout(Client());
    m_MemEula = new QPlainTextEdit(Client());
    m_MemEula->setObjectName(QStringLiteral("m_MemEula"));
    m_MemEula->setReadOnly(true);
    m_MemEula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_MemEula->setMinimumSize(560, 360);
    m_MemEula->setAccessibleName(QStringLiteral("Lizenzvertrag"));
    column->addWidget(m_MemEula, 1);

    m_LblLinkEula = new QLabel(Client());
    m_LblLinkEula->setObjectName(QStringLiteral("m_LblLinkEula"));
    m_LblLinkEula->setTextFormat(Qt::RichText);
    m_LblLinkEula->setWordWrap(true);
    // The label does not open links itself; activating one emits linkActivated, and the lambda
    // hands the href to the desktop's default handler.
    m_LblLinkEula->setOpenExternalLinks(false);
    connect(m_LblLinkEula, &QLabel::linkActivated, this,
            [](const QString& sLink) { QDesktopServices::openUrl(QUrl(sLink)); });
    column->addWidget(m_LblLinkEula);

    auto* zustimmung = new QHBoxLayout;
    m_CbxZustimmung = new QCheckBox(QStringLiteral("Ich habe den Software Lizenzvertrag"), Client());
    m_CbxZustimmung->setObjectName(QStringLiteral("m_CbxZustimmung"));
    zustimmung->addWidget(m_CbxZustimmung);
    zustimmung->addWidget(Underlined(QStringLiteral("gelesen"), Client()));
    zustimmung->addWidget(new QLabel(QStringLiteral("und"), Client()));
    zustimmung->addWidget(Underlined(QStringLiteral("akzeptiere"), Client()));
    zustimmung->addWidget(new QLabel(QStringLiteral("deren Bedingungen."), Client()));
    zustimmung->addStretch(1);
    column->addLayout(zustimmung);
    // OK follows the box: enabled exactly while it is ticked.
    connect(m_CbxZustimmung, &QCheckBox::toggled, BtnOk(), &QPushButton::setEnabled);
}

QString TDlgEula::DruckversionUrl()
{
    QString host = TKwInstallation::GetInstance().GetHerstellerURL();
    // Trailing slashes are cut so that the joined path has one slash; a host ending in "//" loses
    // both.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/download/Lizenzvertrag-morvendo.pdf");
}

QString TDlgEula::AbbruchFrage()
{
    return QStringLiteral(
        "Wenn Sie diesem Endbenutzer-Lizenzvertrag nicht zustimmen, können Sie die Software leider "
        "nicht mehr einsetzen.\r\n\r\nJa, ich verstehe die Konsequenzen und will jetzt abbrechen!");
}

void TDlgEula::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_boEulaListe = &TKwDataAccessor::GetInstance().GetEulaListe();
    m_CbxZustimmung->setChecked(false);
    // Needed besides the connection: setChecked(false) on a box that is already unchecked emits no
    // toggled, so OK would keep its old state.
    BtnOk()->setEnabled(false);
    m_MemEula->setPlainText(TKwBoEulaListe::GetAktEulaText());
    m_LblLinkEula->setText(QStringLiteral("Unter folgendem Link finden Sie eine druckbare Version des "
                                          "Software-Lizenzvertrages: <a href=\"%1\">Link</a>")
                               .arg(DruckversionUrl().toHtmlEscaped()));
    // OK is disabled until agreed: the focus starts on the agreement, not
    // on "Abbrechen", so that Enter cannot refuse by accident.
    m_CbxZustimmung->setFocus();
}

void TDlgEula::reject()
{
    // "Abbrechen" and Escape ask; closing the window refuses at once.
    if (m_fFensterSchliessen || TOwnUserPrompt::AskYesNo(TOwnPromptKind::Confirmation, AbbruchFrage()))
        TDlgOkCancel::reject();
}

void TDlgEula::closeEvent(QCloseEvent* event)
{
    // The flag is true only while the base close handling runs, so a reject() reached from there
    // skips the question; it is reset so that a later Escape asks again.
    m_fFensterSchliessen = true;
    TDlgOkCancel::closeEvent(event);
    m_fFensterSchliessen = false;
}

// The reference binds to the accessor's list when the instance is first created; that list must
// outlive the manager.
TKwEulaManager::TKwEulaManager() : m_obEulaListe(TKwDataAccessor::GetInstance().GetEulaListe()) {}

TKwEulaManager& TKwEulaManager::GetInstance()
{
    if (!g_obEulaManager)
        g_obEulaManager = new TKwEulaManager;
    return *g_obEulaManager;
}

void TKwEulaManager::DestroyInstance()
{
    delete g_obEulaManager;
    g_obEulaManager = nullptr;
}

bool TKwEulaManager::ProcessValidateEula()
{
    if (!m_obEulaListe.IsEulaZustimmungNoetig())
        return true;
    auto dialog = std::make_unique<TDlgEula>();
    dialog->InitDialog();
    // Any result other than mrOk returns false without storing anything.
    if (dialog->Execute() != mrOk)
        return false;
    auto eula = std::make_unique<TKwBoEula>();
    eula->SetVersion(TKwBoEulaListe::GetAktEulaVersion());
    TKwDataAccessor::GetInstance().Save(eula.get());
    (void)eula.release();
    // Checks the list again, so the result is true only when saving really ended the need to
    // agree.
    return !m_obEulaListe.IsEulaZustimmungNoetig();
}
