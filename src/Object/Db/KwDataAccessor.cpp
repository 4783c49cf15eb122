#include "KwDataAccessor.h"

#include "KwAnhangManager.h"
#include "KwBoAnhang.h"
#include "KwDBManager.h"
#include "KwHelper.h"
#include "KwThreadProfilBildLoad.h"
#include "OwnClock.h"
#include "OwnLogger.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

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
    StartProfilBildThread(TKwThreadProfilBildLoad::AuftraegeFor(m_boPersonListe));
}

void TKwDataAccessor::StartProfilBildThread(QList<TKwThreadProfilBildLoad::TAuftrag> arAuftraege)
{
    // The thread gets its own copy of what it needs: the person list may
    // grow meanwhile (the default data of a new database).
    m_obThreadProfilBildLoad = std::make_unique<TKwThreadProfilBildLoad>(
        std::move(arAuftraege), [](qint32 iDbNummer, qint32 iDbId, QByteArray& arContent) {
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
        // Read before the lists: what is stored meanwhile comes again with
        // the next update, which takes it once more.
        m_obStand = TKwDBManager::GetInstance().LeseAenderungsstand();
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
    NachEigenemSpeichern();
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
    NachEigenemSpeichern();
}

void TKwDataAccessor::NachEigenemSpeichern()
{
    const qint64 eigene = TKwDBManager::GetInstance().GetConnection().GetLetzteEigeneAenderung();
    if (m_obStand.iWert >= 0 && eigene == m_obStand.iWert + 1)
        m_obStand.iWert = eigene;
}

namespace {

// The table's name without its schema ("main"."Journal" -> Journal).
QString OhneSchema(const QString& sTabelle)
{
    QString name = sTabelle.section(QLatin1Char('.'), -1);
    name.remove(QLatin1Char('"'));
    return name;
}

// Takes the loaded objects into the list: a changed one is updated in place,
// a new one joins, one that fnBehalten refuses leaves the list (into arWeg).
// fnVorher sees the object as held and as loaded before the update.
template <class T, class L>
void Einarbeiten(L& obListe, L& obNeu, QList<TOwnBoBasic*>& arGeaendert,
                 std::vector<std::unique_ptr<TOwnBoBasic>>& arWeg,
                 const std::function<bool(const T&)>& fnBehalten,
                 const std::function<void(T&, T&)>& fnVorher = {})
{
    const QList<T*> geladen(obNeu.begin(), obNeu.end());
    bool ausserReihe = false;
    for (T* ob : geladen) {
        T* alt = obListe.GetObjectWithNr(ob->GetID());
        if (!fnBehalten || fnBehalten(*ob)) {
            if (alt) {
                if (fnVorher)
                    fnVorher(*alt, *ob);
                ob->CloneDeep(alt);
                arGeaendert.append(alt);
            } else {
                obNeu.Take(ob);
                const int anzahl = obListe.Count();
                ausserReihe =
                    ausserReihe || (anzahl > 0 && obListe.GetItem(anzahl - 1)->GetID() > ob->GetID());
                obListe.Add(ob);
                arGeaendert.append(ob);
            }
        } else if (alt) {
            obListe.Take(alt);
            arWeg.emplace_back(alt);
        }
    }
    // The lists are loaded in id order.
    if (ausserReihe)
        obListe.Sort([](const T* a, const T* b) { return a->GetID() < b->GetID(); });
}

// The same for a list whose rows the views do not show.
template <class T, class L> bool Einarbeiten(L& obListe, L& obNeu)
{
    QList<TOwnBoBasic*> geaendert;
    std::vector<std::unique_ptr<TOwnBoBasic>> weg;
    Einarbeiten<T>(obListe, obNeu, geaendert, weg, std::function<bool(const T&)>());
    return !geaendert.isEmpty();
}

bool GleichesBild(const TKwBoPerson& a, const TKwBoPerson& b)
{
    const TKwBoAnhangMeta* x =
        a.GetAnhangListe().GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild);
    const TKwBoAnhangMeta* y =
        b.GetAnhangListe().GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild);
    if (!x || !y)
        return !x && !y;
    return x->GetFK_DbNummer() == y->GetFK_DbNummer() && x->GetFK_DbId() == y->GetFK_DbId() &&
           x->GetSha256() == y->GetSha256() && x->GetDbStatus() == y->GetDbStatus();
}

} // namespace

void TKwDataAccessor::Aktualisieren(TKwAktualisierung& obErgebnis, bool fBemerkt, qint64 iHoechstens)
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    // The pictures the start-up thread loaded belong to the persons first.
    WaitForProfilBildThread();
    const qint64 zeilenVorher = manager.GetConnection().GetGeleseneZeilen();
    auto gelesen = [&] { obErgebnis.iZeilen = manager.GetConnection().GetGeleseneZeilen() - zeilenVorher; };
    const TKwAenderungsstand::TStand stand = manager.LeseAenderungsstand();
    // Another home, or this one from a backup: what is loaded has no common
    // past with it.
    if (m_obStand.iWert < 0 || stand.sKennung != m_obStand.sKennung || stand.iWert < m_obStand.iWert) {
        obErgebnis.fNeuLaden = true;
        gelesen();
        return;
    }
    if (stand.iWert == m_obStand.iWert) {
        obErgebnis.fNeuLaden = fBemerkt;
        gelesen();
        return;
    }
    if (manager.ZaehleAenderungen(m_obStand.iWert) > iHoechstens) {
        obErgebnis.fNeuLaden = true;
        gelesen();
        return;
    }
    TKwAenderungen neu;
    manager.LadeAenderungen(m_obStand.iWert, neu);
    // A row deleted outright: a listed object leaves its list; what belonged
    // to one (a child's link, an attachment) is not known any more, so
    // everything is loaded.
    QHash<QString, QList<qint32>> entfernt;
    for (const auto& [tabelle, schluessel] : std::as_const(neu.arEntfernt)) {
        const QString name = OhneSchema(tabelle);
        if (name == QLatin1String("Einstellungen"))
            continue;
        if (!QStringList{QStringLiteral("Person"), QStringLiteral("Journal"), QStringLiteral("Quali"),
                         QStringLiteral("Gruppe")}
                 .contains(name)) {
            obErgebnis.fNeuLaden = true;
            gelesen();
            return;
        }
        entfernt[name].append(schluessel.toInt());
    }
    auto entferne = [&](auto& liste, const QString& sName) {
        for (const qint32 id : entfernt.value(sName))
            if (auto* ob = liste.GetObjectWithNr(id)) {
                liste.Take(ob);
                obErgebnis.arWeg.emplace_back(ob);
            }
    };
    entferne(m_boPersonListe, QStringLiteral("Person"));
    entferne(m_boJournalListe, QStringLiteral("Journal"));
    entferne(m_boQualiListe, QStringLiteral("Quali"));
    entferne(m_boGruppeListe, QStringLiteral("Gruppe"));

    // The lists the rows of the views refer to.
    bool verweise = Einarbeiten<TKwBoJournalVorlage>(m_boJournalVorlageListe, neu.journalVorlagen);
    verweise = Einarbeiten<TKwBoQualiVorlage>(m_boQualiVorlageListe, neu.qualiVorlagen) || verweise;
    verweise = Einarbeiten<TKwBoNotizTitel>(m_boNotizTitelListe, neu.titel) || verweise;
    verweise = Einarbeiten<TKwBoEinstufung>(m_boEinstufungListe, neu.einstufungen) || verweise;
    obErgebnis.fWohngruppen = Einarbeiten<TKwBoWohngruppe>(m_boWohngruppeListe, neu.wohngruppen);
    Einarbeiten<TKwBoEula>(m_boEulaListe, neu.eulas);

    // Persons: a picture that stayed the same is kept; a changed one is
    // loaded below, alone.
    QList<qint32> bilder;
    const auto vorher = [&bilder](TKwBoPerson& alt, TKwBoPerson& geladen) {
        if (GleichesBild(alt, geladen))
            geladen.SetProfilBild(alt.GetProfilBild());
        else
            bilder.append(alt.GetID());
    };
    const int personenVorher = m_boPersonListe.Count();
    Einarbeiten<TKwBoPerson>(m_boPersonListe, neu.personen, obErgebnis.arPersonen, obErgebnis.arWeg, {},
                             vorher);
    for (int i = personenVorher; i < m_boPersonListe.Count(); ++i)
        bilder.append(m_boPersonListe.GetItem(i)->GetID());
    if (!obErgebnis.arPersonen.isEmpty()) {
        // In the order the database gives them: by name, then id.
        QCollator collator(QLocale(QLocale::German, QLocale::Switzerland));
        m_boPersonListe.Sort([&collator](const TKwBoPerson* a, const TKwBoPerson* b) {
            const int c = collator.compare(a->GetName(), b->GetName());
            return c != 0 ? c < 0 : a->GetID() < b->GetID();
        });
    }

    // The journal keeps the start's window: the last twelve months.
    TDateTime von = 0;
    TDateTime bis = 0;
    TKwHelper::ConvertDatumIdsToVonBis(7, von, bis);
    Einarbeiten<TKwBoJournal>(m_boJournalListe, neu.journale, obErgebnis.arJournale, obErgebnis.arWeg,
                              [von, bis](const TKwBoJournal& j) {
                                  return j.GetDbStatus() != 0 && j.GetErfassungsDatum() >= von &&
                                         j.GetErfassungsDatum() <= bis;
                              });
    Einarbeiten<TKwBoQuali>(m_boQualiListe, neu.qualis, obErgebnis.arQualis, obErgebnis.arWeg, {});
    Einarbeiten<TKwBoGruppe>(m_boGruppeListe, neu.gruppen, obErgebnis.arGruppen, obErgebnis.arWeg, {});

    // Rows that show what changed: every entry after a rating, title or
    // template changed; otherwise those naming a changed person.
    QSet<qint32> personen;
    for (const TOwnBoBasic* person : std::as_const(obErgebnis.arPersonen))
        personen.insert(person->GetID());
    auto dazu = [](QList<TOwnBoBasic*>& arListe, TOwnBoBasic* ob) {
        if (!arListe.contains(ob))
            arListe.append(ob);
    };
    if (verweise || !personen.isEmpty()) {
        TOwnIntList kinder;
        for (TKwBoJournal* journal : m_boJournalListe) {
            bool betroffen = verweise || personen.contains(journal->GetErfasserID());
            if (!betroffen) {
                journal->GetJournalKindListe().GetAllKinderId(kinder);
                for (int i = 0; i < kinder.Count() && !betroffen; ++i)
                    betroffen = personen.contains(kinder.Get(i));
            }
            if (betroffen)
                dazu(obErgebnis.arJournale, journal);
        }
        for (TKwBoQuali* quali : m_boQualiListe)
            if (verweise || personen.contains(quali->GetErfasserID()) ||
                personen.contains(quali->GetMitarbeiterID()))
                dazu(obErgebnis.arQualis, quali);
    }
    if (obErgebnis.fWohngruppen)
        for (TKwBoPerson* person : m_boPersonListe)
            dazu(obErgebnis.arPersonen, person);

    if (neu.fEinstellungen) {
        manager.LoadEinstellungen(m_boEinstellungen);
        obErgebnis.fEinstellungen = true;
    }

    // Only the pictures that changed are read.
    QList<TKwThreadProfilBildLoad::TAuftrag> auftraege;
    for (const auto& auftrag : TKwThreadProfilBildLoad::AuftraegeFor(m_boPersonListe))
        if (bilder.contains(auftrag.iPersonID))
            auftraege.append(auftrag);
    if (!auftraege.isEmpty()) {
        StartProfilBildThread(auftraege);
        WaitForProfilBildThread();
    }
    obErgebnis.arBilder = bilder;
    m_obStand = stand;
    gelesen();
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
