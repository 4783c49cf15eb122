#pragma once

#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "TestEnv.h"

// A new database with its default data, open for one test, and a few ways
// to add what a test needs through the normal save paths.
class TTestHome : public TTestEnv
{
public:
    explicit TTestHome(const QDateTime& now = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0))) : TTestEnv(now)
    {
        TKwDBManager::GetInstance().Initialize();
        Accessor().LoadAll();
        Accessor().WaitForProfilBildThread();
    }
    ~TTestHome()
    {
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();
    }

    static TKwDataAccessor& Accessor() { return TKwDataAccessor::GetInstance(); }
    static TKwBoPerson* Admin() { return Accessor().GetPersonListe().GetSystemAdmin(); }

    static TKwBoPerson* AddPerson(const QString& sVorname, const QString& sName,
                                  const QList<qint32>& arFunktionen, const QString& sPasswort = QString(),
                                  bool fAusgetreten = false)
    {
        auto* person = new TKwBoPerson;
        person->SetVorname(sVorname);
        person->SetName(sName);
        person->SetFunktionen(arFunktionen);
        person->SetGueltigVon(TOwnClock::TodayDt() - 400);
        if (fAusgetreten)
            person->SetGueltigBis(TOwnClock::TodayDt() - 10);
        if (!sPasswort.isEmpty())
            person->SetPasswort(TKwHelper::GetPasswortHash(sPasswort));
        Accessor().SavePerson(person);
        return person;
    }

    static void LoginAs(const TKwBoPerson* obPerson)
    {
        TKwUserManager::GetInstance().SetCurrentUser(obPerson);
    }

    static TKwBoJournal* AddJournal(const QList<const TKwBoPerson*>& arKinder, TDateTime dtErfasst,
                                    const QString& sTitel = QStringLiteral("Titel"))
    {
        auto* journal = new TKwBoJournal;
        journal->SetTitel(sTitel);
        journal->SetNotiz(QStringLiteral("Notiz zu ") + sTitel);
        journal->SetErfassungsDatum(dtErfasst);
        journal->SetNotizDatum(dtErfasst);
        for (const TKwBoPerson* kind : arKinder) {
            auto* link = new TKwBoJournalKind;
            link->SetKindID(kind->GetID());
            link->SetWohngruppeID(kind->GetWohngruppeID());
            journal->GetJournalKindListe().Add(link);
        }
        Accessor().SaveJournal(journal);
        return journal;
    }
};
