#pragma once

#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A new database with its default data, open for one test, and a few ways
// to add what a test needs through the normal save paths.
class TTestHome : public TTestEnv
{
public:
    explicit TTestHome(const QDateTime& now = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0))) : TTestEnv(now)
    {
        // A new encrypted home costs a key derivation and the default data:
        // the first home of a test program (per clock time) is made so and
        // kept, every later one starts from a copy of its files.
        const QString datenbank = FilePath(QStringLiteral("Database/"));
        // (A home on the server is made anew: it costs neither.)
        const bool kopiert = IsServer() || Vorlage(now, datenbank, false);
        TKwDBManager::GetInstance().Initialize();
        // Passwords at a test's cost: checking reads it from the stored text.
        TKwDBManager::GetInstance().SetPasswortHasher(TKwPasswortHasher::Schnell());
        Accessor().LoadAll();
        Accessor().WaitForProfilBildThread();
        if (!kopiert)
            Vorlage(now, datenbank, true);
    }
    ~TTestHome()
    {
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();
    }

    // Copies the kept home of that clock time into sOrdner (false: none
    // kept yet), or keeps the files of sOrdner as it (fMerken).
    static bool Vorlage(const QDateTime& now, const QString& sOrdner, bool fMerken)
    {
        static QTemporaryDir ablage;
        const QString vorlage = ablage.filePath(QString::number(now.toMSecsSinceEpoch()));
        const QString von = fMerken ? sOrdner : vorlage;
        const QString nach = fMerken ? vorlage : sOrdner;
        if (!QFileInfo::exists(von))
            return false;
        QDir().mkpath(nach);
        for (const QFileInfo& datei : QDir(von).entryInfoList(QDir::Files))
            QFile::copy(datei.absoluteFilePath(), QDir(nach).filePath(datei.fileName()));
        return true;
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
            person->SetPasswort(TKwDBManager::GetInstance().GetPasswortHasher().Hash(sPasswort));
        Accessor().Save(person);
        return person;
    }

    static void LoginAs(const TKwBoPerson* obPerson)
    {
        TKwUserManager::GetInstance().SetCurrentUser(obPerson);
    }

    // A group of those staff members and children, saved.
    static TKwBoGruppe* AddGruppe(const QString& sName, const QList<const TKwBoPerson*>& arMitarbeiter,
                                  const QList<const TKwBoPerson*>& arKinder)
    {
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(sName);
        gruppe->SetMitOnline(false);
        for (const TKwBoPerson* mitarbeiter : arMitarbeiter)
            gruppe->CreateAndAddGruppePerson(mitarbeiter->GetID(), kwgptMitarbeiter);
        for (const TKwBoPerson* kind : arKinder)
            gruppe->CreateAndAddGruppePerson(kind->GetID(), kwgptKind);
        Accessor().Save(gruppe);
        return gruppe;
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
        Accessor().Save(journal);
        return journal;
    }
};
