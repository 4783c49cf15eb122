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

template <class T> auto& TKwDataAccessor::Liste()
{
    if constexpr (std::is_same_v<T, TKwBoPerson>)
        return m_boPersonListe;
    else if constexpr (std::is_same_v<T, TKwBoWohngruppe>)
        return m_boWohngruppeListe;
    else if constexpr (std::is_same_v<T, TKwBoJournal>)
        return m_boJournalListe;
    else if constexpr (std::is_same_v<T, TKwBoJournalVorlage>)
        return m_boJournalVorlageListe;
    else if constexpr (std::is_same_v<T, TKwBoQuali>)
        return m_boQualiListe;
    else if constexpr (std::is_same_v<T, TKwBoQualiVorlage>)
        return m_boQualiVorlageListe;
    else if constexpr (std::is_same_v<T, TKwBoNotizTitel>)
        return m_boNotizTitelListe;
    else if constexpr (std::is_same_v<T, TKwBoEinstufung>)
        return m_boEinstufungListe;
    else if constexpr (std::is_same_v<T, TKwBoGruppe>)
        return m_boGruppeListe;
    else if constexpr (std::is_same_v<T, TKwBoEula>)
        return m_boEulaListe;
    else
        static_assert(sizeof(T) == 0, "no list holds this class");
}

template <class T> void TKwDataAccessor::Save(T* ob)
{
    auto& liste = Liste<T>();
    const bool neu = ob->GetDbStatus() == TOwnBoBasic::kDbStatusNeu && liste.IndexOf(ob) < 0;
    TKwDBManager& manager = TKwDBManager::GetInstance();
    // Attachments need the settings: where their content goes.
    if constexpr (requires { manager.Save(ob, m_boEinstellungen); })
        manager.Save(ob, m_boEinstellungen);
    else
        manager.Save(ob);
    if (!neu)
        return;
    // Stored: the list owns it now. Inside a larger write that may still
    // roll back, the caller gets it back then.
    liste.Add(ob);
    manager.GetConnection().AddUndo([&liste, ob] { liste.Take(ob); });
}

// One Save for each list's class.
template void TKwDataAccessor::Save(TKwBoPerson*);
template void TKwDataAccessor::Save(TKwBoWohngruppe*);
template void TKwDataAccessor::Save(TKwBoJournal*);
template void TKwDataAccessor::Save(TKwBoJournalVorlage*);
template void TKwDataAccessor::Save(TKwBoQuali*);
template void TKwDataAccessor::Save(TKwBoQualiVorlage*);
template void TKwDataAccessor::Save(TKwBoNotizTitel*);
template void TKwDataAccessor::Save(TKwBoEinstufung*);
template void TKwDataAccessor::Save(TKwBoGruppe*);
template void TKwDataAccessor::Save(TKwBoEula*);

void TKwDataAccessor::SaveEinstellungen(TKwBoEinstellungen& obEinstellungen)
{
    TKwDBManager::GetInstance().SaveEinstellungen(obEinstellungen);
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
