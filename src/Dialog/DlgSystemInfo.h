#pragma once

#include "DlgBasis.h"

class QPlainTextEdit;

// The system report for support, in a fixed-width font so that its columns
// line up, with a button that copies it whole to the clipboard.
class TDlgSystemInfo : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgSystemInfo(QWidget* obParent = nullptr);

    void ShowDialog() override;
    // Selects the whole report, copies it and removes the selection again.
    void Kopieren();

    QPlainTextEdit* m_MemInfo;
    QPushButton* m_BtnKopieren;
};
