#pragma once

#include "DlgBasis.h"

class QPlainTextEdit;

// The frameworks, libraries and icons the program uses: name and the version
// the running program uses, authors, address and licence of each.
class TDlgVersion3rdParty : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgVersion3rdParty(QWidget* obParent = nullptr);

    void ShowDialog() override;

    QPlainTextEdit* m_MemFrameworks;
};
