#pragma once

#include "DlgBasis.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TWebUpdater;

// "Neue Software Version herunterladen": shows the running and the offered
// version with the news, and downloads and installs the update on request.
// The download runs in the background; progress, the end and any failure
// come back to this dialog on the window thread. A failure is shown in the
// dialog itself and nothing is installed.
class TDlgDownloadNewVersion : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgDownloadNewVersion(QWidget* obParent = nullptr);

    int ShowModal(TWebUpdater* obWebUpdate);
    // Shows the versions and news without running the dialog (tests).
    void Anzeigen(TWebUpdater* obWebUpdate);

    QGroupBox* m_GrpVersion;
    QLabel* m_LblAktuelleVersion;
    QLabel* m_LblNeueVersion;
    QLabel* m_LblNeuigkeiten;
    QPlainTextEdit* m_MemNeuigkeiten;
    QLabel* m_LblDownload;
    QProgressBar* m_PrbDownload;
    QLabel* m_LblMeldung;
    QPushButton* m_BtnUpdateStarten;

    void BtnUpdateStartenClick();

private:
    void DownloadProgress(qint64 iWorkCount);
    void DownloadCompleted(bool& fStart);
    void DownloadError(int iErrorNum, const QString& p);
    void NormalerCursor();

    TWebUpdater* m_obWebUpdate = nullptr;
    bool m_fWarteCursor = false;
};
