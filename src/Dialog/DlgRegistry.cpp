/*
 * Windows copies the owned pointers in creation order. DestroyAll clears the type lookup first,
 * then pops and destroys windows newest first; the destructor does the same.
 */
#include "DlgRegistry.h"

TDlgRegistry::TDlgRegistry() = default;

TDlgRegistry::~TDlgRegistry()
{
    DestroyAll();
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
