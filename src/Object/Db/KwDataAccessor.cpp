#include "KwDataAccessor.h"

#include "KwAnhangManager.h"
#include "KwBoAnhang.h"
#include "KwDBManager.h"
#include "KwHelper.h"
#include "KwThreadProfilBildLoad.h"
#include "OwnClock.h"
#include "OwnLogger.h"

#include <QMutexLocker>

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
    if (m_obThreadProfilBildLoad) {
        m_obThreadProfilBildLoad->wait();
        m_obThreadProfilBildLoad.reset();
    }
}

void TKwDataAccessor::ClearAll()
{
    // The picture thread walks the person list: it must be done first.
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

void TKwDataAccessor::LoadAll()
{
    WaitForProfilBildThread();
    TKwDBManager::GetInstance().LoadAll(*this);
    m_obThreadProfilBildLoad = std::make_unique<TKwThreadProfilBildLoad>(
        &m_boPersonListe, [this](qint32 iDbNummer, qint32 iDbId, QByteArray& arContent) {
            TKwBoAnhang anhang;
            LoadAnhang(anhang, iDbNummer, iDbId);
            arContent = anhang.GetDaten();
            return anhang.GetID() != 0;
        });
    m_obThreadProfilBildLoad->start();
    CreateDefaults();
}

template <class L, class T> void TKwDataAccessor::AppendIfNew(L& obListe, T* ob)
{
    if (ob->GetDbStatus() != TOwnBoBasic::kDbStatusNeu || obListe.IndexOf(ob) >= 0)
        return;
    obListe.Add(ob);
    // Should the write fail, the list gives the object back to the caller.
    TKwDBManager::GetInstance().GetConnection().AddUndo([&obListe, ob] { obListe.Take(ob); });
}

namespace {
// Runs a save as one write, so that a failure leaves no part of it stored.
template <class F> void InOneWrite(TOwnBoBasic* ob, F&& fnSave)
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    QMutexLocker lock(&manager.GetLock());
    TOwnDbTransaction tx(manager.GetConnection(), ob->GetDbStatus() == TOwnBoBasic::kDbStatusNeu
                                                      ? TOwnDbWriteKind::Post
                                                      : TOwnDbWriteKind::Edit);
    fnSave();
    tx.Commit();
}
} // namespace

template <class L, class T, class F> void TKwDataAccessor::SaveInList(L& obListe, T* ob, F&& fnSave)
{
    InOneWrite(ob, [&] {
        AppendIfNew(obListe, ob);
        fnSave();
    });
}

void TKwDataAccessor::SaveEinstellungen(const TKwBoEinstellungen& obEinstellungen)
{
    TKwDBManager::GetInstance().SaveEinstellungen(obEinstellungen);
}

void TKwDataAccessor::SaveEinstufung(TKwBoEinstufung* ob)
{
    SaveInList(m_boEinstufungListe, ob, [&] { TKwDBManager::GetInstance().SaveEinstufung(ob); });
}

void TKwDataAccessor::SaveEula(TKwBoEula* ob)
{
    SaveInList(m_boEulaListe, ob, [&] { TKwDBManager::GetInstance().SaveEula(ob); });
}

void TKwDataAccessor::SaveQuali(TKwBoQuali* ob)
{
    SaveInList(m_boQualiListe, ob, [&] { TKwDBManager::GetInstance().SaveQuali(ob); });
}

void TKwDataAccessor::SaveQualiVorlage(TKwBoQualiVorlage* ob)
{
    SaveInList(m_boQualiVorlageListe, ob, [&] { TKwDBManager::GetInstance().SaveQualiVorlage(ob); });
}

void TKwDataAccessor::SaveWohngruppe(TKwBoWohngruppe* ob)
{
    SaveInList(m_boWohngruppeListe, ob, [&] { TKwDBManager::GetInstance().SaveWohngruppe(ob); });
}

void TKwDataAccessor::SaveNotizTitel(TKwBoNotizTitel* ob)
{
    SaveInList(m_boNotizTitelListe, ob, [&] { TKwDBManager::GetInstance().SaveNotizTitel(ob); });
}

void TKwDataAccessor::SaveJournalVorlage(TKwBoJournalVorlage* ob)
{
    SaveInList(m_boJournalVorlageListe, ob, [&] { TKwDBManager::GetInstance().SaveJournalVorlage(ob); });
}

void TKwDataAccessor::SaveGruppe(TKwBoGruppe* ob)
{
    InOneWrite(ob, [&] {
        AppendIfNew(m_boGruppeListe, ob);
        TKwDBManager& manager = TKwDBManager::GetInstance();
        manager.SaveGruppe(ob);
        for (TKwBoGruppePerson* gp : ob->GetGruppePersonListe()) {
            const qint32 old = gp->GetGruppeID();
            gp->SetGruppeID(ob->GetID());
            manager.GetConnection().AddUndo([gp, old] { gp->SetGruppeID(old); });
            manager.SaveGruppePerson(gp);
        }
    });
}

void TKwDataAccessor::PrepareAnhangListe(TKwBoAnhangMetaListe& obListe)
{
    // Choosing the attachment database and attaching the files happens
    // before the write begins: the engine attaches files only outside one.
    TKwDBManager& manager = TKwDBManager::GetInstance();
    for (TKwBoAnhangMeta* meta : obListe) {
        QString name = TKwHelper::GetDatabaseAnhangNameAktuell(true);
        if (TKwAnhangManager::GetInstance().SetConfigForAnhang(meta, name))
            name = TKwHelper::GetDatabaseAnhangNameAktuell(true);
        const bool replaced = meta->GetDbStatus() == TOwnBoBasic::kDbStatusGespeichert &&
                              !meta->GetTempPfadOriginal().isEmpty();
        if (meta->GetDbStatus() == TOwnBoBasic::kDbStatusNeu || replaced)
            manager.InitializeAnhang(name);
        if (replaced || meta->GetDbStatus() == TOwnBoBasic::kDbStatusGeloescht)
            manager.InitializeAnhang(TKwHelper::GetDatabaseAnhangNameSpez(meta->GetFK_DbNummer(), true));
    }
}

void TKwDataAccessor::SaveAnhangListe(TKwBoAnhangMetaListe& obListe, qint32 iObjektTyp, qint32 iObjektID)
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    for (TKwBoAnhangMeta* meta : obListe) {
        const qint32 oldTyp = meta->GetObjektTyp();
        const qint32 oldId = meta->GetObjektID();
        meta->SetObjektID(iObjektID);
        meta->SetObjektTyp(iObjektTyp);
        manager.GetConnection().AddUndo([meta, oldTyp, oldId] {
            meta->SetObjektTyp(oldTyp);
            meta->SetObjektID(oldId);
        });
        manager.SaveAnhang(meta, TKwHelper::GetDatabaseAnhangNameAktuell(true));
    }
}

void TKwDataAccessor::SaveJournal(TKwBoJournal* ob)
{
    TOwnLogger::GetLogger(QStringLiteral("TKwDataAccessor"))
        .Log(QStringLiteral("SaveJournal: Start"), TOwnLogLevel::debug);
    TKwDBManager& manager = TKwDBManager::GetInstance();
    QMutexLocker lock(&manager.GetLock());
    PrepareAnhangListe(ob->GetAnhangListe());
    InOneWrite(ob, [&] {
        AppendIfNew(m_boJournalListe, ob);
        manager.SaveJournal(ob);
        SaveAnhangListe(ob->GetAnhangListe(), TKwBoAnhangMeta::kObjektTypJournal, ob->GetID());
    });
    TOwnLogger::GetLogger(QStringLiteral("TKwDataAccessor"))
        .Log(QStringLiteral("SaveJournal: Ende"), TOwnLogLevel::debug);
}

void TKwDataAccessor::SavePerson(TKwBoPerson* ob)
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    QMutexLocker lock(&manager.GetLock());
    PrepareAnhangListe(ob->GetAnhangListe());
    InOneWrite(ob, [&] {
        AppendIfNew(m_boPersonListe, ob);
        manager.SavePerson(ob);
        SaveAnhangListe(ob->GetAnhangListe(), TKwBoAnhangMeta::kObjektTypPerson, ob->GetID());
    });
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
