#include "DlgRegistry.h"

namespace {
TDlgRegistry* g_obRegistry = nullptr;
}

TDlgRegistry::TDlgRegistry()
{
    g_obRegistry = this;
}

TDlgRegistry::~TDlgRegistry()
{
    DestroyAll();
    if (g_obRegistry == this)
        g_obRegistry = nullptr;
}

TDlgRegistry* TDlgRegistry::Get()
{
    return g_obRegistry;
}

std::vector<QWidget*> TDlgRegistry::Windows() const
{
    std::vector<QWidget*> windows;
    for (const auto& w : m_arWindows)
        windows.push_back(w.get());
    return windows;
}

void TDlgRegistry::DestroyAll()
{
    m_arByType.clear();
    while (!m_arWindows.empty())
        m_arWindows.pop_back();
}
