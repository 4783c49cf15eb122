/*
 * Shows the running and the offered version with the news list. On the start button it hands the
 * web updater four callbacks that answer its questions and report back. Anzeigen resets the
 * labels, news, progress and error line for each showing, and ShowModal runs it, then the modal
 * loop, then restores the cursor. A wait cursor is set once per start, tracked by m_fWarteCursor,
 * and removed on completion, on error or when the dialog ends. After an error the button is
 * enabled again so the download can be retried.
 */
#include "DlgDownloadNewVersion.h"

#include "OwnAccessible.h"
#include "OwnFileVersionInfo.h"
#include "OwnUserPrompt.h"
#include "WebUpdater.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TDlgDownloadNewVersion::TDlgDownloadNewVersion(QWidget* obParent) : TDlgBasis(obParent)
{
    setObjectName(QStringLiteral("DlgDownloadNewVersion"));
    setWindowTitle(QStringLiteral("Neue Software Version herunterladen"));
    auto* column = new QVBoxLayout(Client());

    m_GrpVersion = new QGroupBox(QStringLiteral("Folgende neue Version ist verfügbar:"), Client());
    m_GrpVersion->setObjectName(QStringLiteral("m_GrpVersion"));
    auto* versionen = new QVBoxLayout(m_GrpVersion);
    m_LblAktuelleVersion = new QLabel(m_GrpVersion);
    m_LblAktuelleVersion->setObjectName(QStringLiteral("m_LblAktuelleVersion"));
    m_LblNeueVersion = new QLabel(m_GrpVersion);
    m_LblNeueVersion->setObjectName(QStringLiteral("m_LblNeueVersion"));
    versionen->addWidget(m_LblAktuelleVersion);
    versionen->addWidget(m_LblNeueVersion);
    column->addWidget(m_GrpVersion);

    m_LblNeuigkeiten = new QLabel(QStringLiteral("Neuigkeiten:"), Client());
    m_MemNeuigkeiten = new QPlainTextEdit(Client());
    m_MemNeuigkeiten->setObjectName(QStringLiteral("m_MemNeuigkeiten"));
    m_MemNeuigkeiten->setReadOnly(true);
    m_MemNeuigkeiten->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_MemNeuigkeiten->setMinimumSize(420, 160);
    OwnAccessible::Beschrifte(m_LblNeuigkeiten, m_MemNeuigkeiten);
    column->addWidget(m_LblNeuigkeiten);
    column->addWidget(m_MemNeuigkeiten, 1);

    m_LblDownload = new QLabel(QStringLiteral("Download Fortschritt"), Client());
    m_PrbDownload = new QProgressBar(Client());
    m_PrbDownload->setObjectName(QStringLiteral("m_PrbDownload"));
    m_PrbDownload->setRange(0, 100);
    m_PrbDownload->setValue(0);
    OwnAccessible::Beschrifte(m_LblDownload, m_PrbDownload);
    column->addWidget(m_LblDownload);
    column->addWidget(m_PrbDownload);

    m_LblMeldung = new QLabel(Client());
    m_LblMeldung->setObjectName(QStringLiteral("m_LblMeldung"));
    m_LblMeldung->setWordWrap(true);
    m_LblMeldung->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_LblMeldung->hide();
    column->addWidget(m_LblMeldung);

    m_BtnUpdateStarten = AddButton(QStringLiteral("Update starten"));
    m_BtnUpdateStarten->setObjectName(QStringLiteral("m_BtnUpdateStarten"));
    connect(m_BtnUpdateStarten, &QPushButton::clicked, this, &TDlgDownloadNewVersion::BtnUpdateStartenClick);
}

void TDlgDownloadNewVersion::Anzeigen(TWebUpdater* obWebUpdate)
{
    m_obWebUpdate = obWebUpdate;
    m_LblAktuelleVersion->setText(QStringLiteral("Aktuelle Version : ") +
                                  TOwnFileVersionInfoQuickAccess::GetVersionLong());
    m_LblNeueVersion->setText(QStringLiteral("Neue Version : ") + obWebUpdate->GetNewVersion());
    m_MemNeuigkeiten->clear();
    for (const QString& zeile : obWebUpdate->GetWhatsNewList())
        m_MemNeuigkeiten->appendPlainText(zeile);
    m_PrbDownload->setValue(0);
    m_LblMeldung->clear();
    m_LblMeldung->hide();
    // Enabled again here because an earlier showing may have left it disabled by a started
    // download.
    m_BtnUpdateStarten->setEnabled(true);
}

int TDlgDownloadNewVersion::ShowModal(TWebUpdater* obWebUpdate)
{
    Anzeigen(obWebUpdate);
    const int ergebnis = Execute();
    // The dialog can close while a download still runs, so the cursor is set back here rather than
    // only in the callbacks.
    NormalerCursor();
    return ergebnis;
}

void TDlgDownloadNewVersion::BtnUpdateStartenClick()
{
    if (!m_obWebUpdate)
        return;
    // Disabled so a second click cannot start a second download; DownloadError enables it again.
    m_BtnUpdateStarten->setEnabled(false);
    m_LblMeldung->hide();
    // The flag keeps setCursor and unsetCursor paired, so NormalerCursor undoes only a cursor this
    // dialog set.
    if (!m_fWarteCursor) {
        setCursor(Qt::WaitCursor);
        m_fWarteCursor = true;
    }
    // Lets the disabled button and the wait cursor be painted before the download begins.
    QApplication::processEvents();
    // The user has already chosen to update, so the updater's question is answered yes without
    // asking.
    m_obWebUpdate->OnUpdateFound = [](TWebUpdater*, bool& download) { download = true; };
    m_obWebUpdate->OnDownloadCompleted = [this](TWebUpdater*, bool& start) { DownloadCompleted(start); };
    m_obWebUpdate->OnDownloadProgress = [this](QObject*, qint64 iWorkCount) { DownloadProgress(iWorkCount); };
    // Unlike the check, the dialog tells what went wrong: the user started
    // the download and must know that nothing was installed.
    m_obWebUpdate->OnError = [this](TWebUpdater*, int iErrorNum, const QString& p) {
        DownloadError(iErrorNum, p);
    };
    m_obWebUpdate->DownloadStart();
}

void TDlgDownloadNewVersion::DownloadProgress(qint64 iWorkCount)
{
    // The added one keeps the divisor above zero. With 1000 bytes in total, 500 received gives
    // 500*100/1001 = 49.95, shown as 50, and all 1000 give 99.9, shown as 100.
    m_PrbDownload->setValue(
        int(std::lround(double(iWorkCount) * 100.0 / double(m_obWebUpdate->GetAllFileSize() + 1))));
}

void TDlgDownloadNewVersion::DownloadCompleted(bool& fStart)
{
    NormalerCursor();
    TOwnUserPrompt::Get().Show(
        TOwnPromptKind::Confirmation,
        QStringLiteral("Der Download ist abgeschlossen.\nDie Software muss neu gestartet werden."),
        TOwnPromptButtons::Ok);
    // Set through fStart only after the user has closed the message.
    fStart = true;
}

void TDlgDownloadNewVersion::DownloadError(int iErrorNum, const QString& p)
{
    // Every error of a download ends it, and nothing was installed.
    NormalerCursor();
    // The error number and its text become the red message under the progress bar.
    m_LblMeldung->setText(TWebUpdater::FehlerText(iErrorNum, p));
    m_LblMeldung->show();
    m_BtnUpdateStarten->setEnabled(true);
}

void TDlgDownloadNewVersion::NormalerCursor()
{
    if (m_fWarteCursor) {
        unsetCursor();
        m_fWarteCursor = false;
    }
}
