#pragma once

#include "DlgBasis.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class TDlgHistory;
class TDlgSystemInfo;
class TDlgVersion3rdParty;

// "Info über morvendo": the program's version and database folder, and the
// way to the change history, the system report and the list of frameworks.
// Those three come in through the constructor: the registry hands over a way
// to reach its own (they may be created after this one), tests theirs.
class TDlgVersion : public TDlgBasis
{
    Q_OBJECT
public:
    TDlgVersion(std::function<TDlgHistory&()> fnHistory, std::function<TDlgSystemInfo&()> fnSystemInfo,
                std::function<TDlgVersion3rdParty&()> fnFrameworks, QWidget* obParent = nullptr);

    void ShowDialog() override;

    QLabel* m_LblVersion;
    QLabel* m_LblEinstellungen;
    QPlainTextEdit* m_MemEinstellungen;
    QPushButton* m_BtnHistory;
    QPushButton* m_BtnSystemInfo;
    QPushButton* m_BtnFrameworks;

private:
    std::function<TDlgHistory&()> m_fnHistory;
    std::function<TDlgSystemInfo&()> m_fnSystemInfo;
    std::function<TDlgVersion3rdParty&()> m_fnFrameworks;
};
