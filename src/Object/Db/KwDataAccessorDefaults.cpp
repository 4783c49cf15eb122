// The data a new, empty database receives. Each part is written only when its
// list is empty, so a start that was interrupted completes the rest later.
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "OwnClock.h"

#include <QMutexLocker>

#include <memory>
#include <vector>

namespace {

// Joins the given UTF-8 lines with CRLF into one text, so that each default rating description is
// stored as several lines.
QString Lines(std::initializer_list<const char*> arLines)
{
    QStringList lines;
    for (const char* line : arLines)
        lines.append(QString::fromUtf8(line));
    return lines.join(QStringLiteral("\r\n"));
}

// A note-title type name with the titles that belong under it; saveTree stores the type first and
// later points each of its titles at it.
struct TDefaultTyp
{
    const char* sTyp;
    std::initializer_list<const char*> arTitel;
};

// Journal types with their titles, saved with kind kwnaJournal in this order: five types, then
// their 4 + 4 + 11 + 9 + 11 = 39 titles.
const std::initializer_list<TDefaultTyp> kJournalTypen = {
    {"Selbstkompetenz",
     {"Körperliche Erscheinung", "Psychische Ausstattung und Zustand", "Spielverhalten", "Arbeitsverhalten"}},
    {"Sozialkompetenz",
     {"Integrations- und Kooperationsverhalten", "Kontakt- Beziehungs- und Bindungverhalten",
      "Umgang mit Autoritäten", "Konfliktverhalten"}},
    {"Sachkompetenz",
     {"Grobmotorik", "Feinmotorik", "Wahrnehmung", "Sprache", "Denken/Kognition", "Gesundheit/Sexualität",
      "Körperpflege/Zahnpflege", "Ess- und Konsumverhalten", "Ordnung", "Bildnerischer Ausdruck",
      "Gesang und Musik"}},
    {"Medizinisch",
     {"Magen-Darmgrippe", "Erkältung", "Kinderkrankheit", "Arztbesuch", "Zahnarztbesuch", "Unfall",
      "Geburtsgebrechen", "Therapie", "Abklärungen und Untersuche"}},
    {"Aussenkontakte",
     {"Ursprungsumfeld", "Schule", "Kindergarten", "Schulkameraden", "Therapeuten", "Kontaktfamilie",
      "Nachbarn", "Freundeskreis", "Kirchliche Kontakte", "Freizeitbereich", "Behörden"}},
};

// Qualification types with their titles, saved with kind kwnaQuali: five types, then their 1 + 1 +
// 5 + 1 + 1 = 9 titles.
const std::initializer_list<TDefaultTyp> kQualiTypen = {
    {"Ausbildung / Praxisausbildung", {"Ausbildung: Detail zu definieren"}},
    {"Vereinbarungen", {"Vereinbarungen: Detail zu definieren"}},
    {"Ziele / Qualifikationen",
     {"Pädagogische Arbeit", "Sozialkompetenz allg / Team etc", "Arbeitsleistung", "Persönlichkeit",
      "Arbeitverhalten - und technik"}},
    {"Krankheit / Unfall", {"Krankheit: Detail zu definieren"}},
    {"Besonderes", {"Besonderes: Detail zu definieren"}},
};

// One default rating: its name, the value and colour passed unchanged to the setters, and its
// description text.
struct TDefaultEinstufung
{
    const char* sName;
    qint32 iWert;
    qint32 iFarbe;
    QString sBeschreibung;
};

} // namespace

// The group part is only needed once there is more than one person. A fresh database whose only
// person is the admin created below counts 1, so no staff group is written and none is required by
// the early check.
bool TKwDataAccessor::CreateDefaults()
{
    // One write: a first start that is interrupted leaves either all of it
    // or nothing, and the next start writes what is missing. The lock keeps
    // the picture thread off the connection while the write is open.
    // Nothing to write: no write lock is taken either.
    if (!m_boPersonListe.IsEmpty() && !m_boNotizTitelListe.IsEmpty() && !m_boEinstufungListe.IsEmpty() &&
        !m_boWohngruppeListe.IsEmpty() && !(m_boGruppeListe.IsEmpty() && m_boPersonListe.Count() > 1))
        return true;
    // The lock is held until the function returns, which covers the whole transaction and the
    // check for empty tables.
    TKwDBManager& manager = TKwDBManager::GetInstance();
    QMutexLocker lock(&manager.GetLock());
    // Should the write roll back, the lists give the objects back: they are
    // freed here then.
    std::vector<std::unique_ptr<TOwnBoBasic>> neu;
    // Neu takes each freshly created object into neu and hands back the same pointer, so it can be
    // filled in and saved in one step. Leaving before the release loop, whether by return or by
    // exception, frees every object gathered so far.
    auto Neu = [&neu](auto* ob) {
        neu.emplace_back(ob);
        return ob;
    };
    // Commit is reached only at the end; an early return false or an exception leaves the function
    // without it.
    TOwnDbTransaction tx(manager.GetConnection(), TOwnDbWriteKind::Post);
    // What was empty when loaded must still be empty now that no other
    // workstation writes its default data: else that one's are taken.
    QStringList leer;
    // The names of every table that is empty in memory. The group table is listed whenever it is
    // empty, even when no group will be written.
    if (m_boPersonListe.IsEmpty())
        leer.append(QStringLiteral("Person"));
    if (m_boNotizTitelListe.IsEmpty())
        leer.append(QStringLiteral("NotizTitel"));
    if (m_boEinstufungListe.IsEmpty())
        leer.append(QStringLiteral("Einstufung"));
    if (m_boWohngruppeListe.IsEmpty())
        leer.append(QStringLiteral("Wohngruppe"));
    if (m_boGruppeListe.IsEmpty())
        leer.append(QStringLiteral("Gruppe"));
    // The database check runs under the lock and inside the transaction. False means another
    // workstation filled one of these tables since loading, so nothing is written here.
    if (!manager.SindLeerFuerErsteinrichtung(leer))
        return false;
    if (m_boPersonListe.IsEmpty()) {
        // A new home shows each user the children of his own groups; a home
        // that existed before this setting keeps seeing all of them.
        const qint32 sichtbarkeit = m_boEinstellungen.GetSichtbarkeit();
        m_boEinstellungen.SetSichtbarkeit(TKwBoEinstellungen::kwsbEigeneGruppen);
        manager.GetConnection().AddUndo(
            [this, sichtbarkeit] { m_boEinstellungen.SetSichtbarkeit(sichtbarkeit); });
        manager.SaveEinstellungen(m_boEinstellungen);
        // The first person is a system administrator, valid from now; the other fields get fixed
        // starting values.
        auto* admin = Neu(new TKwBoPerson());
        admin->SetName(QStringLiteral("Admin"));
        admin->SetVorname(QStringLiteral("System"));
        admin->SetGeburtsdatum(0);
        admin->SetGeschlecht(1);
        admin->SetFunktionen({kwfSystemAdmin});
        admin->SetGueltigVon(TOwnClock::NowDt());
        Save(admin);
    }

    if (m_boNotizTitelListe.IsEmpty()) {
        // Types of a kind first, then their titles type by type.
        auto saveTree = [this, &Neu](const std::initializer_list<TDefaultTyp>& typen, qint32 iArt) {
            // The IDs of the types, in the order they were saved. The second loop walks the same
            // list in the same order, so typIds[i] belongs to the i-th type.
            QList<qint32> typIds;
            for (const TDefaultTyp& typ : typen) {
                auto* t = Neu(new TKwBoNotizTitel());
                t->SetTitel(QString::fromUtf8(typ.sTyp));
                t->SetTyp(iArt);
                Save(t);
                // The ID is read after Save, once the save has assigned it.
                typIds.append(t->GetID());
            }
            int i = 0;
            for (const TDefaultTyp& typ : typen) {
                for (const char* titel : typ.arTitel) {
                    auto* t = Neu(new TKwBoNotizTitel());
                    t->SetTitel(QString::fromUtf8(titel));
                    // Only titles get an owner; the types saved above have none, which is what
                    // makes them the top level of the tree.
                    t->SetTitelOwnerID(typIds[i]);
                    t->SetTyp(iArt);
                    Save(t);
                }
                ++i;
            }
        };
        saveTree(kJournalTypen, kwnaJournal);
        saveTree(kQualiTypen, kwnaQuali);
    }

    if (m_boEinstufungListe.IsEmpty()) {
        // Four ratings with values -1 to -4. The colours are stored as the integers given.
        const QList<TDefaultEinstufung> ratings = {
            {"Alltägliche Situationen", -1, 16777184,
             Lines({"1. Grosser Machtkampf", "2. Lautes Reden", "3. Streit wegen dem Durchsetzen der Regeln",
                    "4. Alltägliche Auseinandersetzungen", "5. Konsequenzen durchsetzen",
                    "6. Meinungsverschiedenheiten"})},
            {"Leichte Grenzverletzungen", -2, 55295,
             Lines({"1. Leichte verbale und nonverbale Drohungen", "2. Festhalten unter Aggression",
                    "3. Kleiner Diebstahl (Ladendiebstahl)", "4. Sachbeschädigung (leichtere)", "5. Rauchen",
                    "6. Sexistische Sprüche", "7. Handgreiflichkeiten unter Klienten",
                    "8. Beschimpfungen und Beleidigungen"})},
            {"Schwere Grenzverletzungen", -3, 5219839,
             Lines({"- KL/KL: angewandte/versuchte Gewalt, Übergriffe unter den Klienten",
                    "- KL/KL: Sexuelle Belästigung",
                    "- MA/KL: Nicht angemessene pädagogische Intervention (gemäss Konzept)",
                    "- MA/KL: Sexuelle / physische und psychische Übertretungen",
                    "- MA/KL: Verdacht/Anschuldigung auf schwere Vorfälle mit allfälligen strafrechtlichen "
                    "Konsequenzen",
                    "- KL/MA: Gewalt gegen Mitarbeitende", "- KL/MA: Sexuelle Belästigung",
                    "- KL/MA: Übergriffe auf die eigene Integrität", "- KL/MA: Massive verbale Drohungen",
                    "- KL:    Alkohol- und Drogenkonsum",
                    "- KL:    Massives selbstverletzendes Verhalten (Bsp: Ritzen; Suizidversuch)",
                    "- KL:    Pornografie und Gewalt auf Datenträger oder Papier",
                    "- KL/gD: Strafbare Handlungen mit Anzeige (Sachbeschädigung, Diebstahl, Feuerlegen)",
                    "- KL/gD: Schwere Gewaltvorfälle ausserhalb SPP (Schule, Kontaktfam. AP etc.)"})},
            {"Massive Grenzverletzungen", -4, 3158271,
             Lines({"- KL/KL: Vorfälle mit strafrechtlichen Konsequenzen (Bereich: Sexualität, Nötigung, "
                    "Gewalt)",
                    "- MA/KL: Nicht angemessene pädagogische Intervention",
                    "- MA/KL: Sexuelle / physische und psychische Gewalt",
                    "- MA/KL: Verdacht/Anschuldigung auf massive Vorfälle mit allfälligen strafrechtlichen "
                    "Konsequenzen",
                    "- KL/MA: Massive Gewalt oder versuchte Gewalt gegen Mitarbeitende, Langzeitfolgen",
                    "- KL: Abhängigkeit von substanzgebundenen Drogen und Dealen",
                    "- KL: Alle Ebenen: Schwere Unfälle / Todesfall / Medienrelevante Anschuldigungen",
                    "- KL/gD: Vorfälle mit strafrechtlichen Konsequenzen (Bereich Sexualität, Nötigung, "
                    "Gewalt, "
                    "Feuerlegen, Sachbeschädigung)",
                    "- KL/gD: Massive Vorfälle ausserhalb SPP (Schule, AP, Nachbarschaft etc.)"})},
        };
        // Each rating is saved separately, in the order of the list.
        for (const TDefaultEinstufung& r : ratings) {
            auto* e = Neu(new TKwBoEinstufung());
            e->SetName(QString::fromUtf8(r.sName));
            e->SetEinstufungsWert(r.iWert);
            e->SetFarbe(r.iFarbe);
            e->SetBeschreibung(r.sBeschreibung);
            Save(e);
        }
    }

    if (m_boWohngruppeListe.IsEmpty()) {
        // A single residential group is created.
        auto* w = Neu(new TKwBoWohngruppe());
        w->SetName(QStringLiteral("Haupthaus"));
        Save(w);
    }

    // On a database where persons were just created, Count includes the admin saved above. The
    // check therefore runs against what the lists hold now, not what they held when loaded.
    if (m_boGruppeListe.IsEmpty() && m_boPersonListe.Count() > 1) {
        auto* gruppe = Neu(new TKwBoGruppe());
        gruppe->SetName(QStringLiteral("Mitarbeiter"));
        gruppe->SetMitOnline(false);
        for (const TKwBoPerson* person : m_boPersonListe) {
            // Deleted persons and those who have left are not put in the group.
            if (!person->IsDbStatusNotDelete() || !person->IsPersonNichtAusgetreten())
                continue;
            // The two checks are independent, so a person with both a staff function and kwfKlient
            // is added twice, once with each membership type.
            if (person->IsFunktionSet({kwfSystemAdmin, kwfLeitung, kwfMitarbeiter, kwfPersonenAdmin}))
                gruppe->CreateAndAddGruppePerson(person->GetID(), kwgptMitarbeiter);
            if (person->IsFunktionSet(kwfKlient))
                gruppe->CreateAndAddGruppePerson(person->GetID(), kwgptKind);
        }
        Save(gruppe);
    }
    // Only after the commit are the new objects released from neu.
    tx.Commit();
    // Stored: the lists own them.
    for (auto& ob : neu)
        (void)ob.release();
    // True also tells the caller that the lists match the database.
    return true;
}
