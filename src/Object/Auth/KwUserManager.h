#pragma once

#include "KwBoPerson.h"

#include <memory>

// Holds the logged-in user: an own copy of the person, made at login.
class TKwUserManager
{
public:
    static TKwUserManager& GetInstance();
    static void DestroyInstance();

    // Copies the person into the held object; later changes to the list's
    // person do not reach it.
    void SetCurrentUser(const TKwBoPerson* obPerson);
    TKwBoPerson* GetCurrentUser() { return &m_boCurrentUser; }
    qint32 GetCurrentUserID() const { return m_boCurrentUser.GetID(); }

private:
    TKwUserManager() = default;
    TKwBoPerson m_boCurrentUser;
};
