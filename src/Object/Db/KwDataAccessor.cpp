#include "KwDataAccessor.h"

namespace {
TKwDataAccessor* g_instance = nullptr;
}

TKwDataAccessor& TKwDataAccessor::GetInstance()
{
    if (!g_instance)
        g_instance = new TKwDataAccessor();
    return *g_instance;
}

void TKwDataAccessor::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TKwDataAccessor::~TKwDataAccessor()
{
    ClearAll();
}

void TKwDataAccessor::ClearAll()
{
    m_boPersonListe.Clear();
    m_boWohngruppeListe.Clear();
    m_boJournalListe.Clear();
    m_boJournalVorlageListe.Clear();
    m_boQualiListe.Clear();
    m_boQualiVorlageListe.Clear();
    m_boNotizTitelListe.Clear();
    m_boEinstufungListe.Clear();
    m_boGruppeListe.Clear();
    m_boEulaListe.Clear();
    m_boEinstellungen = TKwBoEinstellungen();
}
