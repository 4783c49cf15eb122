#include "KwDataAccessor.h"

#include "KwAnhangManager.h"
#include "KwBoAnhang.h"
#include "KwDBManager.h"
#include "KwHelper.h"
#include "KwThreadProfilBildLoad.h"
#include "OwnClock.h"
#include "OwnLogger.h"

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

void TKwDataAccessor::WaitForProfilBildThread()
{
    if (!m_obThreadProfilBildLoad)
        return;
    m_obThreadProfilBildLoad->wait();
    // The thread handed back pictures and log lines; only this thread
    // touches the persons and the logger.
    for (const QString& meldung : m_obThreadProfilBildLoad->ApplyTo(m_boPersonListe))
        TOwnLogger::GetLogger(QStringLiteral("Profilbild")).Log(meldung, TOwnLogLevel::error);
    m_obThreadProfilBildLoad.reset();
}

void TKwDataAccessor::ClearAll()
{
    // The picture thread's pictures belong to these persons: collect first.
    WaitForProfilBildThread();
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
}

void TKwDataAccessor::StartProfilBildThread()
{
    // The thread gets its own copy of what it needs: the person list may
    // grow meanwhile (the default data of a new database).
    m_obThreadProfilBildLoad = std::make_unique<TKwThreadProfilBildLoad>(
        TKwThreadProfilBildLoad::AuftraegeFor(m_boPersonListe),
        [](qint32 iDbNummer, qint32 iDbId, QByteArray& arContent) {
            TKwBoAnhang anhang;
            TKwDBManager::GetInstance().LoadAnhang(anhang, iDbNummer, iDbId);
            arContent = anhang.GetDaten();
            return anhang.GetID() != 0;
        });
    m_obThreadProfilBildLoad->start();
}

void TKwDataAccessor::LoadAll()
{
    for (int versuch = 0;; ++versuch) {
        WaitForProfilBildThread();
        // Several workstations starting on a new home: the one whose default
        // data were stored first is taken, and everything is loaded from it
        // once more.
        if (versuch > 0) {
            ClearAll();
            m_boEinstellungen = TKwBoEinstellungen();
        }
        TKwDBManager::GetInstance().LoadAll(*this);
        StartProfilBildThread();
        const bool eigene = CreateDefaults();
        // A new home of the files goes in place only now that its default
        // data are stored; another workstation's first start may have put
        // its own there first.
        const bool eingesetzt = TKwDBManager::GetInstance().ErstStartAbschliessen();
        if ((eigene && eingesetzt) || versuch >= 2)
            return;
    }
}

template <class L, class T>
void TKwDataAccessor::SaveInListe(L& obListe, T* ob, const std::function<void()>& fnSave)
{
    const bool neu = ob->GetDbStatus() == TOwnBoBasic::kDbStatusNeu && obListe.IndexOf(ob) < 0;
    fnSave();
    if (!neu)
        return;
    // Stored: the list owns it now. Inside a larger write that may still
    // roll back, the caller gets it back then.
    obListe.Add(ob);
    TKwDBManager::GetInstance().GetConnection().AddUndo([&obListe, ob] { obListe.Take(ob); });
}

void TKwDataAccessor::SaveEinstellungen(TKwBoEinstellungen& obEinstellungen)
{
    TKwDBManager::GetInstance().SaveEinstellungen(obEinstellungen);
}

void TKwDataAccessor::SaveEinstufung(TKwBoEinstufung* ob)
{
    SaveInListe(m_boEinstufungListe, ob, [ob] { TKwDBManager::GetInstance().SaveEinstufung(ob); });
}

void TKwDataAccessor::SaveEula(TKwBoEula* ob)
{
    SaveInListe(m_boEulaListe, ob, [ob] { TKwDBManager::GetInstance().SaveEula(ob); });
}

void TKwDataAccessor::SaveQuali(TKwBoQuali* ob)
{
    SaveInListe(m_boQualiListe, ob, [ob] { TKwDBManager::GetInstance().SaveQuali(ob); });
}

void TKwDataAccessor::SaveQualiVorlage(TKwBoQualiVorlage* ob)
{
    SaveInListe(m_boQualiVorlageListe, ob, [ob] { TKwDBManager::GetInstance().SaveQualiVorlage(ob); });
}

void TKwDataAccessor::SaveWohngruppe(TKwBoWohngruppe* ob)
{
    SaveInListe(m_boWohngruppeListe, ob, [ob] { TKwDBManager::GetInstance().SaveWohngruppe(ob); });
}

void TKwDataAccessor::SaveNotizTitel(TKwBoNotizTitel* ob)
{
    SaveInListe(m_boNotizTitelListe, ob, [ob] { TKwDBManager::GetInstance().SaveNotizTitel(ob); });
}

void TKwDataAccessor::SaveJournalVorlage(TKwBoJournalVorlage* ob)
{
    SaveInListe(m_boJournalVorlageListe, ob, [ob] { TKwDBManager::GetInstance().SaveJournalVorlage(ob); });
}

void TKwDataAccessor::SaveGruppe(TKwBoGruppe* ob)
{
    SaveInListe(m_boGruppeListe, ob, [ob] { TKwDBManager::GetInstance().SaveGruppe(ob); });
}

void TKwDataAccessor::SaveJournal(TKwBoJournal* ob)
{
    TOwnLogger::GetLogger(QStringLiteral("TKwDataAccessor"))
        .Log(QStringLiteral("SaveJournal: Start"), TOwnLogLevel::debug);
    SaveInListe(m_boJournalListe, ob, [ob] { TKwDBManager::GetInstance().SaveJournal(ob); });
    TOwnLogger::GetLogger(QStringLiteral("TKwDataAccessor"))
        .Log(QStringLiteral("SaveJournal: Ende"), TOwnLogLevel::debug);
}

void TKwDataAccessor::SavePerson(TKwBoPerson* ob)
{
    SaveInListe(m_boPersonListe, ob, [ob] { TKwDBManager::GetInstance().SavePerson(ob); });
}

void TKwDataAccessor::Loeschen(TOwnBoBasic* ob, const std::function<void()>& fnSave)
{
    const qint32 status = ob->GetDbStatus();
    ob->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
    try {
        fnSave();
    } catch (...) {
        ob->SetDbStatus(status);
        throw;
    }
}

void TKwDataAccessor::LoadAnhang(TKwBoAnhang& boAnhang, qint32 iDbNummer, qint32 iDbId)
{
    TKwDBManager::GetInstance().LoadAnhang(boAnhang, iDbNummer, iDbId);
}

void TKwDataAccessor::LoadJournalListeWithSQL(TKwBoJournalListe& obListe, const QString& sSQL,
                                              const QVariantList& arParams, bool fWithKinderReferenz,
                                              bool fWithAnhangMeta)
{
    TKwDBManager::GetInstance().LoadJournalListeWithSQL(obListe, sSQL, arParams, fWithKinderReferenz,
                                                        fWithAnhangMeta);
}

void TKwDataAccessor::LoadPersonListeWithSQL(TKwBoPersonListe& obListe, const QString& sSQL,
                                             const QVariantList& arParams)
{
    TKwDBManager::GetInstance().LoadPersonListeWithSQL(obListe, sSQL, arParams);
}

void TKwDataAccessor::LoadQualiListeWithSQL(TKwBoQualiListe& obListe, const QString& sSQL,
                                            const QVariantList& arParams)
{
    TKwDBManager::GetInstance().LoadQualiListeWithSQL(obListe, sSQL, arParams);
}

QList<QPair<qint32, qint32>> TKwDataAccessor::LoadAnzahlProIdWithSQL(const QString& sSQL,
                                                                     const QVariantList& arParams)
{
    return TKwDBManager::GetInstance().LoadAnzahlProIdWithSQL(sSQL, arParams);
}
