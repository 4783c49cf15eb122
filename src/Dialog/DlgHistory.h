#pragma once

#include "DlgBasis.h"

class QPlainTextEdit;

// The change history the program carries: per release what was added and
// what was improved. Resizable, closed with Escape or the close box.
class TDlgHistory : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgHistory(QWidget* obParent = nullptr);

    void ShowDialog() override;

    QPlainTextEdit* m_MemHistory;
};
