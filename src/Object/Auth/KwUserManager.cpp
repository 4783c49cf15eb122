/*
 * Keeps one lazily created holder of the logged-in user; after DestroyInstance, the next
 * GetInstance makes a fresh, empty one.
 */
#include "KwUserManager.h"

namespace {
TKwUserManager* g_instance = nullptr;
}

TKwUserManager& TKwUserManager::GetInstance()
{
    if (!g_instance)
        g_instance = new TKwUserManager();
    return *g_instance;
}

void TKwUserManager::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void TKwUserManager::SetCurrentUser(const TKwBoPerson* obPerson)
{
    // A null person leaves the previous user in place.
    if (obPerson)
        obPerson->Clone(&m_boCurrentUser);
}
