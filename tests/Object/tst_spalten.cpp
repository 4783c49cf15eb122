// Every column of every table, proven: one object of each table is saved
// through the program's saves with a value of its own in every field, the
// row is read back column by column with SQL, and the object is loaded again
// through the program's own load and compared field by field. A column that
// is written from the wrong field, read into the wrong field or not at all
// shows up here, also where two fields of one object have the same type
// (the two dates of a note, the ids of a journal).
#include "KwDBTables.h"
#include "KwHelper.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// One field: its column, the value it is given, and how the test itself
// sets and reads it on the object.
template <class T> struct TFeld
{
    // Column name: it is the column that Gespeichert selects, the word put after the table name in
    // failure messages, and the entry that Pruefe sets against the adapter's column list.
    QString sSpalte;
    // The expected value: Neu hands it to the setter, and Pruefe compares both the stored column
    // and the reloaded field with it. Its QVariant type also chooses how Gespeichert reads the
    // column.
    QVariant wert;
    // Only Neu calls this, to fill a fresh object before it is saved.
    std::function<void(T&)> fnSetze;
    // Pruefe calls this on the reloaded object. The result's QVariant type is whatever the getter
    // returns, so Gleich compares across types.
    std::function<QVariant(const T&)> fnLies;
};

// Only declared, never defined; it is used only inside decltype, where nothing is evaluated.
// Matching a non-const member pointer with one argument and a void return, it gives that argument
// with reference and const removed. For example, void SetName(const QString&) yields QString.
template <class C, class A> std::decay_t<A> ArgumentVon(void (C::*)(A));

// T is given explicitly. S and G are deduced from the member pointers, and A is the setter's plain
// argument type, so wert is converted to exactly what the setter takes.
template <class T, class S, class G> TFeld<T> Feld(const char* szSpalte, const QVariant& wert, S set, G get)
{
    using A = decltype(ArgumentVon(set));
    // Both lambdas capture by value (wert, set, get), so a TFeld stays usable after copying, as
    // Pruefe does with felder = arFelder. The setter converts with value<A>(). For example, the
    // int 41 given for a template's type column reaches SetTyp as A.
    return {QString::fromLatin1(szSpalte), wert, [set, wert](T& o) { (o.*set)(wert.value<A>()); },
            [get](const T& o) { return QVariant::fromValue((o.*get)()); }};
}

// Creates the object on the heap and runs every setter in list order. The raw pointer is then
// passed to Save or added to an owner's list by the caller.
template <class T> T* Neu(const QList<TFeld<T>>& arFelder)
{
    auto* ob = new T;
    for (const TFeld<T>& feld : arFelder)
        feld.fnSetze(*ob);
    return ob;
}

// What a column holds, in the type of the value expected there.
QVariant Gespeichert(const QString& sTabelle, qint32 iId, const QString& sSpalte, const QVariant& erwartet)
{
    // Table and column names are inserted as text with arg. Only the id is bound, as parameter ?1.
    // The names come from the test's own field lists and the adapter's table name.
    TOwnDbStatement stmt(TKwDBManager::GetInstance().GetConnection(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?1;").arg(sSpalte, sTabelle));
    stmt.Bind(1, iId);
    // With no row, an invalid QVariant is returned, and the Gleich that follows then fails against
    // the values used here.
    if (!stmt.Step())
        return QVariant();
    // The expected value's type chooses the accessor. Double is read as double (Eula Version
    // 3.25), QString as text (PLZ "3011" stays text), and Bool as Int(0) != 0. Every other type,
    // the plain ints such as Farbe 0x336699 among them, is read as a 32-bit integer.
    switch (erwartet.typeId()) {
    case QMetaType::Double:
        return stmt.Double(0);
    case QMetaType::QString:
        return stmt.Text(0);
    case QMetaType::Bool:
        return stmt.Int(0) != 0;
    default:
        return qint32(stmt.Int(0));
    }
}

// Compares across QVariant types. If either side is Double, the values are compared numerically;
// if either side is Bool, they are compared as truth values. Everything else is compared as text,
// so a qint32 41 read from the column equals an expected int 41 ("41" == "41") whatever integer
// type each side carries.
bool Gleich(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

// The row of the object holds each value in its column, and the object
// loaded again holds it in its field; the columns every table has are
// those of the saved object. The fields are those of the adapter's column
// list, each once: a column added to an adapter fails here until it is
// proven too (arAnders: columns the caller proves its own way).
template <class T>
void Pruefe(const TOwnDBTableBasic& obAdapter, const T* obGeladen, const T& obGespeichert,
            const QList<TFeld<T>>& arFelder, const QStringList& arAnders = {})
{
    // The adapter's column names are gathered, and so are the columns this call proves: arAnders
    // plus one entry per field.
    const QString sTabelle = obAdapter.GetTableName();
    QStringList spalten;
    for (const TOwnDbColumnDef& spalte : obAdapter.Columns())
        spalten.append(spalte.sName);
    QStringList bewiesen = arAnders;
    for (const TFeld<T>& feld : arFelder)
        bewiesen.append(feld.sSpalte);
    // Both lists are sorted and joined with spaces, so the field order does not matter and a
    // failure message prints both lists. Because the lists must match entry for entry, a
    // duplicated field fails as well. The check passes only if Columns() lists neither ID nor the
    // four common columns appended below.
    spalten.sort();
    bewiesen.sort();
    QCOMPARE(bewiesen.join(QLatin1Char(' ')), spalten.join(QLatin1Char(' ')));
    // This must come before any access through obGeladen. QVERIFY2 returns from Pruefe when it
    // fails.
    QVERIFY2(obGeladen, qPrintable(sTabelle + QStringLiteral(": not loaded again")));
    // The id that Save gave the object, taken from the copy made before the restart.
    const qint32 id = obGespeichert.GetID();
    QCOMPARE(obGeladen->GetID(), id);
    QList<TFeld<T>> felder = arFelder;
    // The four common columns are proven with the saved copy's own values rather than values
    // chosen by the test. Their setters are never called, but Feld needs one to deduce the
    // argument type.
    felder.append(Feld<T>("DbStatus", obGespeichert.GetDbStatus(), &T::SetDbStatus, &T::GetDbStatus));
    felder.append(
        Feld<T>("CreateDatum", obGespeichert.GetCreateDatum(), &T::SetCreateDatum, &T::GetCreateDatum));
    felder.append(
        Feld<T>("ModifyDatum", obGespeichert.GetModifyDatum(), &T::SetModifyDatum, &T::GetModifyDatum));
    felder.append(Feld<T>("ModifyUser", obGespeichert.GetModifyUser(), &T::SetModifyUser, &T::GetModifyUser));
    // std::as_const keeps the range-for from detaching the list.
    for (const TFeld<T>& feld : std::as_const(felder)) {
        // For example "Person.Vorname", so a failure names table and column.
        const QString name = sTabelle + QLatin1Char('.') + feld.sSpalte;
        // The stored column is checked before the reloaded field. The "holds" message points at
        // the write, the "loads as" message at the read.
        const QVariant spalte = Gespeichert(sTabelle, id, feld.sSpalte, feld.wert);
        QVERIFY2(Gleich(spalte, feld.wert), qPrintable(name + QStringLiteral(" holds ") + spalte.toString() +
                                                       QStringLiteral(", not ") + feld.wert.toString()));
        const QVariant geladen = feld.fnLies(*obGeladen);
        QVERIFY2(Gleich(geladen, feld.wert),
                 qPrintable(name + QStringLiteral(" loads as ") + geladen.toString() +
                            QStringLiteral(", not ") + feld.wert.toString()));
    }
}

// Default-constructs a T and lets Clone fill it from ob, ID included. Pruefe then reads expected
// ids and common-column values from this copy.
template <class T> std::unique_ptr<T> Kopie(const T* ob)
{
    auto kopie = std::make_unique<T>();
    ob->Clone(kopie.get());
    return kopie;
}

} // namespace

class TstSpalten : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each table's object is saved in turn, in the order its foreign keys need. The database is
    // then restarted, and every table is proven against copies of what was saved.
    void everyColumnRoundTrips()
    {
        TDbFixture db;
        // Must run before the accessor and user manager are used below.
        db.Start();
        TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
        const TKwBoPerson* admin = accessor.GetPersonListe().GetSystemAdmin();
        // The saves below run with the system administrator as current user. That administrator's
        // id is also used as ErfasserID.
        TKwUserManager::GetInstance().SetCurrentUser(admin);
        // The base date. Each date field gets its own offset from it (−4000, −300, +200, −1, −3,
        // −2, −20), so no two dates can stand in for each other.
        const TDateTime heute = TOwnClock::TodayDt();

        // Ids of rows that exist, so that every id column gets a value of
        // its own; the dates lie apart.
        const QList<TFeld<TKwBoWohngruppe>> wohngruppe{Feld<TKwBoWohngruppe>(
            "Name", QStringLiteral("Sonnenhof"), &TKwBoWohngruppe::SetName, &TKwBoWohngruppe::GetName)};
        // Saved first, because its id is the FK_WohngruppeID of both the person and the journal's
        // child row.
        auto* wg = Neu(wohngruppe);
        accessor.Save(wg);

        const QList<TFeld<TKwBoEinstufung>> einstufung{
            Feld<TKwBoEinstufung>("Name", QStringLiteral("Gut"), &TKwBoEinstufung::SetName,
                                  &TKwBoEinstufung::GetName),
            Feld<TKwBoEinstufung>("Beschreibung", QStringLiteral("Lief gut\nim Ganzen"),
                                  &TKwBoEinstufung::SetBeschreibung, &TKwBoEinstufung::GetBeschreibung),
            Feld<TKwBoEinstufung>("Farbe", 0x336699, &TKwBoEinstufung::SetFarbe, &TKwBoEinstufung::GetFarbe),
            Feld<TKwBoEinstufung>("Einstufungswert", -3, &TKwBoEinstufung::SetEinstufungsWert,
                                  &TKwBoEinstufung::GetEinstufungsWert)};
        // The rating's id becomes FK_EinstufungID in both templates, the journal and the quali.
        // Its Einstufungswert −3 differs from the journal's −2 and the quali's 4.
        auto* rating = Neu(einstufung);
        accessor.Save(rating);

        const QList<TFeld<TKwBoNotizTitel>> notizTitel{
            Feld<TKwBoNotizTitel>("Titel", QStringLiteral("Besuch"), &TKwBoNotizTitel::SetTitel,
                                  &TKwBoNotizTitel::GetTitel),
            Feld<TKwBoNotizTitel>("TitelOwnerID", 17, &TKwBoNotizTitel::SetTitelOwnerID,
                                  &TKwBoNotizTitel::GetTitelOwnerID),
            Feld<TKwBoNotizTitel>("Reihenfolge", 5, &TKwBoNotizTitel::SetReihenfolge,
                                  &TKwBoNotizTitel::GetReihenfolge),
            Feld<TKwBoNotizTitel>("Typ", int(kwnaQuali), &TKwBoNotizTitel::SetTyp, &TKwBoNotizTitel::GetTyp)};
        // The title carries no foreign key to the other rows, so its place in the order does not
        // matter.
        auto* titel = Neu(notizTitel);
        accessor.Save(titel);

        // A generic lambda: the null pointer only carries the type T and is never dereferenced.
        // szTyp names the type column, which differs per table (JournalTyp, QualiTyp), while the
        // setter is SetTyp in both.
        const auto vorlageFelder = [&](auto* muster, const char* szTyp, const QString& sTitel) {
            using T = std::remove_pointer_t<decltype(muster)>;
            return QList<TFeld<T>>{
                Feld<T>("Titel", sTitel, &T::SetTitel, &T::GetTitel),
                Feld<T>("Notiz", sTitel + QStringLiteral(":\nText"), &T::SetNotiz, &T::GetNotiz),
                Feld<T>(szTyp, 41, &T::SetTyp, &T::GetTyp),
                Feld<T>("FK_EinstufungID", rating->GetID(), &T::SetEinstufungID, &T::GetEinstufungID)};
        };
        // Saved before the journal, which takes jv's id as FK_JournalVorlageID.
        const auto journalVorlage = vorlageFelder(static_cast<TKwBoJournalVorlage*>(nullptr), "JournalTyp",
                                                  QStringLiteral("Wochenbericht"));
        auto* jv = Neu(journalVorlage);
        accessor.Save(jv);
        const auto qualiVorlage =
            vorlageFelder(static_cast<TKwBoQualiVorlage*>(nullptr), "QualiTyp", QStringLiteral("Gespräch"));
        // Saved before the quali, which takes qv's id as FK_QualiVorlageID.
        auto* qv = Neu(qualiVorlage);
        accessor.Save(qv);

        // Passwort and PasswortHomepage get hashes of different inputs, so a column written from
        // the other password field shows up.
        const QString hash = TKwHelper::GetPasswortHash(QStringLiteral("geheim"));
        const QList<TFeld<TKwBoPerson>> person{
            Feld<TKwBoPerson>("Name", QStringLiteral("Muster"), &TKwBoPerson::SetName, &TKwBoPerson::GetName),
            Feld<TKwBoPerson>("Vorname", QStringLiteral("Lea"), &TKwBoPerson::SetVorname,
                              &TKwBoPerson::GetVorname),
            Feld<TKwBoPerson>("Strasse", QStringLiteral("Bahnhofstrasse 1"), &TKwBoPerson::SetStrasse,
                              &TKwBoPerson::GetStrasse),
            Feld<TKwBoPerson>("Ort", QStringLiteral("Bern"), &TKwBoPerson::SetOrt, &TKwBoPerson::GetOrt),
            Feld<TKwBoPerson>("PLZ", QStringLiteral("3011"), &TKwBoPerson::SetPLZ, &TKwBoPerson::GetPLZ),
            Feld<TKwBoPerson>("Passwort", hash, &TKwBoPerson::SetPasswort, &TKwBoPerson::GetPasswort),
            Feld<TKwBoPerson>("PasswortHomepage", TKwHelper::GetPasswortHash(QStringLiteral("homepage")),
                              &TKwBoPerson::SetPasswortHomepage, &TKwBoPerson::GetPasswortHomepage),
            Feld<TKwBoPerson>("Geschlecht", 2, &TKwBoPerson::SetGeschlecht, &TKwBoPerson::GetGeschlecht),
            Feld<TKwBoPerson>("Geburtsdatum", heute - 4000, &TKwBoPerson::SetGeburtsdatum,
                              &TKwBoPerson::GetGeburtsdatum),
            Feld<TKwBoPerson>("SozialVersNr", QStringLiteral("756.1234.5678.97"),
                              &TKwBoPerson::SetSozialVersNr, &TKwBoPerson::GetSozialVersNr),
            Feld<TKwBoPerson>("EMailOnline", QStringLiteral("lea@example.ch"), &TKwBoPerson::SetEMailOnline,
                              &TKwBoPerson::GetEMailOnline),
            Feld<TKwBoPerson>("FK_WohngruppeID", wg->GetID(), &TKwBoPerson::SetWohngruppeID,
                              &TKwBoPerson::GetWohngruppeID),
            Feld<TKwBoPerson>("GueltigVon", heute - 300, &TKwBoPerson::SetGueltigVon,
                              &TKwBoPerson::GetGueltigVon),
            Feld<TKwBoPerson>("GueltigBis", heute + 200, &TKwBoPerson::SetGueltigBis,
                              &TKwBoPerson::GetGueltigBis)};
        // Funktionen is a list rather than a single field. It is therefore set apart from the
        // TFeld list and proven separately after the reload.
        auto* kind = Neu(person);
        // The same two values as set on the object, kept to compare the column and the reloaded
        // list.
        const TOwnIntList funktionen{kwfKlient, kwfVerwandt};
        kind->SetFunktionen({kwfKlient, kwfVerwandt});
        accessor.Save(kind);

        const QList<TFeld<TKwBoGruppe>> gruppe{
            Feld<TKwBoGruppe>("Name", QStringLiteral("Nachtdienst"), &TKwBoGruppe::SetName,
                              &TKwBoGruppe::GetName),
            Feld<TKwBoGruppe>("MitOnline", true, &TKwBoGruppe::SetMitOnline, &TKwBoGruppe::GetMitOnline)};
        // The member row is added to the group's list and saved with the group. Save fills its
        // FK_GruppeID, which is why that column is added only afterwards, in mitgliedGespeichert.
        auto* grp = Neu(gruppe);
        const QList<TFeld<TKwBoGruppePerson>> mitglied{
            Feld<TKwBoGruppePerson>("FK_PersonID", kind->GetID(), &TKwBoGruppePerson::SetPersonID,
                                    &TKwBoGruppePerson::GetPersonID),
            Feld<TKwBoGruppePerson>("Typ", 2, &TKwBoGruppePerson::SetTyp, &TKwBoGruppePerson::GetTyp)};
        // gp is kept so the member can be copied after the save.
        TKwBoGruppePerson* gp = Neu(mitglied);
        grp->GetGruppePersonListe().Add(gp);
        accessor.Save(grp);

        const QList<TFeld<TKwBoEula>> eula{
            Feld<TKwBoEula>("Version", 3.25, &TKwBoEula::SetVersion, &TKwBoEula::GetVersion)};
        // Version 3.25 is the only Double value in the test, so this is the one column read
        // through stmt.Double.
        auto* zustimmung = Neu(eula);
        accessor.Save(zustimmung);

        // the journal is loaded again only when it was recorded lately
        const QList<TFeld<TKwBoJournal>> journal{
            Feld<TKwBoJournal>("Titel", QStringLiteral("Ausflug"), &TKwBoJournal::SetTitel,
                               &TKwBoJournal::GetTitel),
            Feld<TKwBoJournal>("Notiz", QStringLiteral("Zum See.\nAlle zurück."), &TKwBoJournal::SetNotiz,
                               &TKwBoJournal::GetNotiz),
            Feld<TKwBoJournal>("JournalTyp", 43, &TKwBoJournal::SetTyp, &TKwBoJournal::GetTyp),
            Feld<TKwBoJournal>("ErfassungDatum", heute - 1, &TKwBoJournal::SetErfassungsDatum,
                               &TKwBoJournal::GetErfassungsDatum),
            Feld<TKwBoJournal>("JournalDatum", heute - 3, &TKwBoJournal::SetNotizDatum,
                               &TKwBoJournal::GetNotizDatum),
            Feld<TKwBoJournal>("ErfasserID", admin->GetID(), &TKwBoJournal::SetErfasserID,
                               &TKwBoJournal::GetErfasserID),
            Feld<TKwBoJournal>("AlleKinder", true, &TKwBoJournal::SetAlleKinder,
                               &TKwBoJournal::GetAlleKinder),
            Feld<TKwBoJournal>("FK_EinstufungID", rating->GetID(), &TKwBoJournal::SetEinstufungID,
                               &TKwBoJournal::GetEinstufungID),
            Feld<TKwBoJournal>("Einstufungswert", -2, &TKwBoJournal::SetEinstufungsWert,
                               &TKwBoJournal::GetEinstufungsWert),
            Feld<TKwBoJournal>("BeziehungTyp", int(kwbtKlientGegenDritte), &TKwBoJournal::SetBeziehungTyp,
                               &TKwBoJournal::GetBeziehungTyp),
            Feld<TKwBoJournal>("FK_JournalVorlageID", jv->GetID(), &TKwBoJournal::SetVorlageID,
                               &TKwBoJournal::GetVorlageID)};
        // The child row and the attachment are attached before the single Save of the journal,
        // which then fills their links to it.
        auto* jour = Neu(journal);
        const QList<TFeld<TKwBoJournalKind>> journalKind{
            Feld<TKwBoJournalKind>("FK_KindID", kind->GetID(), &TKwBoJournalKind::SetKindID,
                                   &TKwBoJournalKind::GetKindID),
            Feld<TKwBoJournalKind>("FK_WohngruppeID", wg->GetID(), &TKwBoJournalKind::SetWohngruppeID,
                                   &TKwBoJournalKind::GetWohngruppeID)};
        // FK_JournalID is left unset here and proven in journalKindGespeichert.
        TKwBoJournalKind* jk = Neu(journalKind);
        jour->GetJournalKindListe().Add(jk);
        // The same Pattern(3000, 7) call later gives both the expected Sha256 and the content
        // compared after the reload.
        TKwBoAnhangMeta* meta = NewAnhang(WriteFile(db.env, QStringLiteral("plan.pdf"), Pattern(3000, 7)));
        jour->GetAnhangListe().Add(meta);
        accessor.Save(jour);

        const QList<TFeld<TKwBoQuali>> quali{
            Feld<TKwBoQuali>("Titel", QStringLiteral("Standort"), &TKwBoQuali::SetTitel,
                             &TKwBoQuali::GetTitel),
            Feld<TKwBoQuali>("Notiz", QStringLiteral("Ziele erreicht."), &TKwBoQuali::SetNotiz,
                             &TKwBoQuali::GetNotiz),
            Feld<TKwBoQuali>("QualiTyp", 47, &TKwBoQuali::SetTyp, &TKwBoQuali::GetTyp),
            Feld<TKwBoQuali>("ErfassungDatum", heute - 2, &TKwBoQuali::SetErfassungsDatum,
                             &TKwBoQuali::GetErfassungsDatum),
            Feld<TKwBoQuali>("QualiDatum", heute - 20, &TKwBoQuali::SetNotizDatum,
                             &TKwBoQuali::GetNotizDatum),
            Feld<TKwBoQuali>("ErfasserID", admin->GetID(), &TKwBoQuali::SetErfasserID,
                             &TKwBoQuali::GetErfasserID),
            Feld<TKwBoQuali>("MitarbeiterID", kind->GetID(), &TKwBoQuali::SetMitarbeiterID,
                             &TKwBoQuali::GetMitarbeiterID),
            Feld<TKwBoQuali>("FK_EinstufungID", rating->GetID(), &TKwBoQuali::SetEinstufungID,
                             &TKwBoQuali::GetEinstufungID),
            Feld<TKwBoQuali>("Einstufungswert", 4, &TKwBoQuali::SetEinstufungsWert,
                             &TKwBoQuali::GetEinstufungsWert),
            Feld<TKwBoQuali>("FK_QualiVorlageID", qv->GetID(), &TKwBoQuali::SetVorlageID,
                             &TKwBoQuali::GetVorlageID)};
        auto* qua = Neu(quali);
        accessor.Save(qua);

        // What the saves set themselves: the links to the owners and the
        // attachment's place and content.
        const QList<TFeld<TKwBoGruppePerson>> mitgliedGespeichert =
            mitglied + QList<TFeld<TKwBoGruppePerson>>{Feld<TKwBoGruppePerson>(
                           "FK_GruppeID", grp->GetID(), &TKwBoGruppePerson::SetGruppeID,
                           &TKwBoGruppePerson::GetGruppeID)};
        const QList<TFeld<TKwBoJournalKind>> journalKindGespeichert =
            journalKind + QList<TFeld<TKwBoJournalKind>>{Feld<TKwBoJournalKind>(
                              "FK_JournalID", jour->GetID(), &TKwBoJournalKind::SetJournalID,
                              &TKwBoJournalKind::GetJournalID)};
        // If FK_DbId equalled ObjektID and FK_DbNummer equalled ObjektTyp, each column of a pair
        // could hold its partner's value and still pass. This guards against that.
        QVERIFY(meta->GetFK_DbId() != meta->GetObjektID() || meta->GetFK_DbNummer() != meta->GetObjektTyp());
        // ObjektTyp, Dateidatum, FK_DbNummer and FK_DbId are set by the save, so their expected
        // values are read from meta after it. The other five values are fixed by the test.
        const QList<TFeld<TKwBoAnhangMeta>> anhang{
            Feld<TKwBoAnhangMeta>("ObjektTyp", meta->GetObjektTyp(), &TKwBoAnhangMeta::SetObjektTyp,
                                  &TKwBoAnhangMeta::GetObjektTyp),
            Feld<TKwBoAnhangMeta>("FK_ObjektID", jour->GetID(), &TKwBoAnhangMeta::SetObjektID,
                                  &TKwBoAnhangMeta::GetObjektID),
            Feld<TKwBoAnhangMeta>("DokumentTyp", int(TKwBoAnhangMeta::kDokumentTypAnhang),
                                  &TKwBoAnhangMeta::SetDokumentTyp, &TKwBoAnhangMeta::GetDokumentTyp),
            Feld<TKwBoAnhangMeta>("Dateiname", QStringLiteral("plan.pdf"), &TKwBoAnhangMeta::SetDateiname,
                                  &TKwBoAnhangMeta::GetDateiname),
            Feld<TKwBoAnhangMeta>("Dateigroesse", 3000, &TKwBoAnhangMeta::SetDateigroesse,
                                  &TKwBoAnhangMeta::GetDateigroesse),
            Feld<TKwBoAnhangMeta>("Dateidatum", meta->GetDateidatum(), &TKwBoAnhangMeta::SetDateidatum,
                                  &TKwBoAnhangMeta::GetDateidatum),
            Feld<TKwBoAnhangMeta>("FK_DbNummer", meta->GetFK_DbNummer(), &TKwBoAnhangMeta::SetFK_DbNummer,
                                  &TKwBoAnhangMeta::GetFK_DbNummer),
            Feld<TKwBoAnhangMeta>("FK_DbID", meta->GetFK_DbId(), &TKwBoAnhangMeta::SetFK_DbId,
                                  &TKwBoAnhangMeta::GetFK_DbId),
            Feld<TKwBoAnhangMeta>(
                "Sha256",
                QString::fromLatin1(
                    QCryptographicHash::hash(Pattern(3000, 7), QCryptographicHash::Sha256).toHex()),
                &TKwBoAnhangMeta::SetSha256, &TKwBoAnhangMeta::GetSha256)};
        // A zero Dateidatum could match a column or field that was never written, so the date must
        // differ from zero.
        QVERIFY(meta->GetDateidatum() != 0);

        // Copies of what was saved: the load below frees the objects.
        const auto wgK = Kopie(wg);
        const auto ratingK = Kopie(rating);
        const auto titelK = Kopie(titel);
        const auto jvK = Kopie(jv);
        const auto qvK = Kopie(qv);
        const auto kindK = Kopie(kind);
        const auto grpK = Kopie(grp);
        const auto gpK = Kopie(gp);
        const auto eulaK = Kopie(zustimmung);
        const auto jourK = Kopie(jour);
        const auto jkK = Kopie(jk);
        const auto metaK = Kopie(meta);
        const auto quaK = Kopie(qua);

        // After the restart every object below comes from the database, not from memory. The
        // accessor is fetched again as neu.
        db.Restart();
        TKwDataAccessor& neu = TKwDataAccessor::GetInstance();
        // Looks an object up by id in a reloaded list. Pruefe checks its result before using it.
        const auto geladen = [](const auto& liste, qint32 iId) { return liste.GetObjectWithNr(iId); };
        // the adapters, for their column lists
        TOwnDbConnection& spalten = TKwDBManager::GetInstance().GetConnection();

        // Tables without owned rows come first, each proven against its copy and its own field
        // list.
        Pruefe(TKwDBTableWohngruppe(spalten), geladen(neu.GetWohngruppeListe(), wgK->GetID()), *wgK,
               wohngruppe);
        Pruefe(TKwDBTableEinstufung(spalten), geladen(neu.GetEinstufungListe(), ratingK->GetID()), *ratingK,
               einstufung);
        Pruefe(TKwDBTableNotizTitel(spalten), geladen(neu.GetNotizTitelListe(), titelK->GetID()), *titelK,
               notizTitel);
        Pruefe(TKwDBTableJournalVorlage(spalten), geladen(neu.GetJournalVorlageListe(), jvK->GetID()), *jvK,
               journalVorlage);
        Pruefe(TKwDBTableQualiVorlage(spalten), geladen(neu.GetQualiVorlageListe(), qvK->GetID()), *qvK,
               qualiVorlage);

        const TKwBoPerson* lea = geladen(neu.GetPersonListe(), kindK->GetID());
        // Funktionen is passed as a column proven by the caller, so the column-list comparison
        // still passes. It is proven on the next lines instead.
        Pruefe(TKwDBTablePerson(spalten), lea, *kindK, person, {QStringLiteral("Funktionen")});
        // An empty QString as the expected value makes Gespeichert read the column as text. The
        // text must equal the helper's database form of the same list, and the reloaded list must
        // equal the original.
        QCOMPARE(Gespeichert(QStringLiteral("Person"), lea->GetID(), QStringLiteral("Funktionen"), QString()),
                 QVariant(TKwHelper::GetFunktionListAsDbStr(funktionen)));
        QCOMPARE(lea->GetFunktionen(), funktionen);

        const TKwBoGruppe* nacht = geladen(neu.GetGruppeListe(), grpK->GetID());
        Pruefe(TKwDBTableGruppe(spalten), nacht, *grpK, gruppe);
        // The count is confirmed as one before GetItem(0) is used.
        QCOMPARE(nacht->GetGruppePersonListe().Count(), 1);
        // Compared with mitgliedGespeichert, so the FK_GruppeID that the save set is proven as
        // well.
        Pruefe(TKwDBTableGruppePerson(spalten), nacht->GetGruppePersonListe().GetItem(0), *gpK,
               mitgliedGespeichert);

        Pruefe(TKwDBTableEula(spalten), geladen(neu.GetEulaListe(), eulaK->GetID()), *eulaK, eula);

        const TKwBoJournal* ausflug = geladen(neu.GetJournalListe(), jourK->GetID());
        Pruefe(TKwDBTableJournal(spalten), ausflug, *jourK, journal);
        // The journal owns two lists. Each must come back with exactly one item before its row is
        // proven.
        QCOMPARE(ausflug->GetJournalKindListe().Count(), 1);
        Pruefe(TKwDBTableJournalKind(spalten), ausflug->GetJournalKindListe().GetItem(0), *jkK,
               journalKindGespeichert);
        QCOMPARE(ausflug->GetAnhangListe().Count(), 1);
        Pruefe(TKwDBTableAnhangMeta(spalten), ausflug->GetAnhangListe().GetItem(0), *metaK, anhang);
        // Beyond the metadata columns, the stored content itself must come back byte for byte.
        QCOMPARE(LoadContent(ausflug->GetAnhangListe().GetItem(0)), Pattern(3000, 7));

        // The quali's ErfasserID and MitarbeiterID are two ids of one object, set to different
        // rows (the administrator and the person).
        Pruefe(TKwDBTableQuali(spalten), geladen(neu.GetQualiListe(), quaK->GetID()), *quaK, quali);
    }
};

// Generates main with a non-GUI application object. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstSpalten)
#include "tst_spalten.moc"
