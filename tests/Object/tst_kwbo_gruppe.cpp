/*
 * Tests the business objects for groups and memberships, application settings, licence agreement
 * versions and attachment records, each built directly in the test. FillGruppen builds a fixed set
 * of four groups that the membership queries run against. Entries marked with kDbStatusGeloescht
 * stand for a deleted group or a removed member, and the tests expect these to be left out. The
 * settings tests go through the key/value rows that GetStorageValues returns and SetStorageValue
 * reads. The agreement tests feed accepted versions into TKwBoEulaListe, and the attachment tests
 * check which fields Clone copies and which it leaves.
 */
#include "KwBoAnhang.h"
#include "KwBoAnhangMeta.h"
#include "KwBoEinstellungen.h"
#include "KwBoEula.h"
#include "KwBoGruppe.h"
#include "OwnException.h"

#include <QLocale>
#include <QTest>

namespace {
// Short names for the two membership types that the tests combine.
const int kStaff = kwgptMitarbeiter;
const int kKind = kwgptKind;

// Creates a group with the given ID and online flag and adds it to the list; the status defaults
// to 2, and kDbStatusGeloescht marks the group as deleted.
TKwBoGruppe* NeueGruppe(TKwBoGruppeListe& liste, qint32 iID, bool fMitOnline, qint32 iStatus = 2)
{
    auto* gruppe = new TKwBoGruppe();
    gruppe->SetID(iID);
    gruppe->SetMitOnline(fMitOnline);
    gruppe->SetDbStatus(iStatus);
    liste.Add(gruppe);
    return gruppe;
}

// CreateAndAddGruppePerson leaves the membership's group ID at 0 and its status at 1 (see
// newMembershipIsNewAndUnassigned), so both are set here to match the group and the wanted status.
TKwBoGruppePerson* Mitglied(TKwBoGruppe* gruppe, qint32 iPersonID, qint32 iTyp, qint32 iStatus = 2)
{
    TKwBoGruppePerson* gp = gruppe->CreateAndAddGruppePerson(iPersonID, iTyp);
    gp->SetGruppeID(gruppe->GetID());
    gp->SetDbStatus(iStatus);
    return gp;
}

// Staff 100 is in an online and an offline group, and in a deleted one;
// staff 101 was removed from group 4; child 11 is in two of 100's groups.
void FillGruppen(TKwBoGruppeListe& liste)
{
    // Group 1 is online and active, with staff 100 and children 10 and 11.
    TKwBoGruppe* g1 = NeueGruppe(liste, 1, true);
    Mitglied(g1, 100, kStaff);
    Mitglied(g1, 10, kKind);
    Mitglied(g1, 11, kKind);

    // Group 2 is offline; child 11 is in it as well as in group 1.
    TKwBoGruppe* g2 = NeueGruppe(liste, 2, false);
    Mitglied(g2, 100, kStaff);
    Mitglied(g2, 103, kStaff);
    Mitglied(g2, 11, kKind);
    Mitglied(g2, 12, kKind);

    // Group 3 is deleted, so staff 104, whose only group it is, should see no children.
    TKwBoGruppe* g3 = NeueGruppe(liste, 3, true, TOwnBoBasic::kDbStatusGeloescht);
    Mitglied(g3, 100, kStaff);
    Mitglied(g3, 104, kStaff);
    Mitglied(g3, 13, kKind);

    TKwBoGruppe* g4 = NeueGruppe(liste, 4, true);
    // Staff 101 and child 15 have removed memberships in the active online group 4.
    Mitglied(g4, 101, kStaff, TOwnBoBasic::kDbStatusGeloescht);
    Mitglied(g4, 102, kStaff);
    Mitglied(g4, 14, kKind);
    Mitglied(g4, 15, kKind, TOwnBoBasic::kDbStatusGeloescht);
}

TKwBoEula* NeueEula(double dVersion)
{
    auto* eula = new TKwBoEula();
    eula->SetVersion(dVersion);
    return eula;
}

TKwBoAnhangMeta* NeueMeta(qint32 iDokumentTyp, qint32 iStatus)
{
    auto* meta = new TKwBoAnhangMeta();
    meta->SetDokumentTyp(iDokumentTyp);
    meta->SetDbStatus(iStatus);
    return meta;
}

// Searches the storage rows one by one for the key. A missing key gives the marker "<fehlt>", so
// it fails the comparison instead of matching an empty value.
QString StoredValue(const TKwBoEinstellungen& einstellungen, const QString& sKey)
{
    for (const auto& row : einstellungen.GetStorageValues()) {
        if (row.first == sKey)
            return row.second;
    }
    return QStringLiteral("<fehlt>");
}
} // namespace

class TstKwBoGruppe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --- groups and memberships ---

    void childrenOfStaffMember_data()
    {
        QTest::addColumn<qint32>("mitarbeiter");
        QTest::addColumn<bool>("mitOnline");
        QTest::addColumn<QList<qint32>>("kinder");
        // Staff 100 is in groups 1, 2 and 3; only group 1 is online and not deleted, which gives
        // children 10 and 11.
        QTest::newRow("online groups only") << 100 << true << QList<qint32>{10, 11};
        // Groups 1 and 2 yield 10, 11, 11, 12; the child in both groups is listed once, in the
        // order first seen.
        QTest::newRow("all groups, child in two listed once") << 100 << false << QList<qint32>{10, 11, 12};
        QTest::newRow("only in an offline group, online asked") << 103 << true << QList<qint32>{};
        QTest::newRow("only in an offline group") << 103 << false << QList<qint32>{11, 12};
        QTest::newRow("only in a deleted group") << 104 << false << QList<qint32>{};
        QTest::newRow("removed membership") << 101 << false << QList<qint32>{};
        // In group 4, child 14 is active and child 15 is removed, so only 14 is listed.
        QTest::newRow("removed child not listed") << 102 << true << QList<qint32>{14};
        QTest::newRow("in no group") << 999 << false << QList<qint32>{};
    }
    void childrenOfStaffMember()
    {
        QFETCH(qint32, mitarbeiter);
        QFETCH(bool, mitOnline);
        QFETCH(QList<qint32>, kinder);
        TKwBoGruppeListe liste;
        FillGruppen(liste);
        // The list starts with 77, so the test fails if the method appends without clearing it
        // first.
        TOwnIntList result{77}; // cleared first
        liste.GetAllKinderIdFromAllGruppePerMitarbeiter(mitarbeiter, mitOnline, result);
        QCOMPARE(result.Items(), kinder);
    }

    void staffOfAllGroups_data()
    {
        QTest::addColumn<bool>("nurOnline");
        QTest::addColumn<QList<qint32>>("mitarbeiter");
        // The online groups that are not deleted are 1 and 4; staff 101 is removed from group 4,
        // which leaves 100 and 102.
        QTest::newRow("online only") << true << QList<qint32>{100, 102};
        // Across groups 1, 2 and 4, staff come in group order with 100 listed once: 100 and 103
        // from group 2, then 102.
        QTest::newRow("all groups") << false << QList<qint32>{100, 103, 102};
    }
    void staffOfAllGroups()
    {
        QFETCH(bool, nurOnline);
        QFETCH(QList<qint32>, mitarbeiter);
        TKwBoGruppeListe liste;
        FillGruppen(liste);
        TOwnIntList result{77};
        liste.GetAllMitarbeiterIdFromAllGruppen(result, nurOnline);
        QCOMPARE(result.Items(), mitarbeiter);
    }

    void isPersonInGruppe_data()
    {
        QTest::addColumn<qint32>("person");
        QTest::addColumn<bool>("mitglied");
        QTest::newRow("staff") << 102 << true;
        QTest::newRow("child") << 14 << true;
        QTest::newRow("removed staff") << 101 << false;
        QTest::newRow("removed child") << 15 << false;
        // Person 16 is added to group 4 as a removed child and then as active staff; one active
        // membership of any type counts.
        QTest::newRow("removed, then added again") << 16 << true;
        QTest::newRow("never a member") << 999 << false;
    }
    void isPersonInGruppe()
    {
        QFETCH(qint32, person);
        QFETCH(bool, mitglied);
        TKwBoGruppeListe liste;
        FillGruppen(liste);
        // The group built with ID 4 in FillGruppen; the extra memberships for person 16 are added
        // only to it.
        TKwBoGruppe* g4 = liste.GetGruppeWithNr(4);
        Mitglied(g4, 16, kKind, TOwnBoBasic::kDbStatusGeloescht);
        Mitglied(g4, 16, kStaff);
        QCOMPARE(g4->GetGruppePersonListe().IsPersonInGruppe(person), mitglied);
    }

    void memberCount_data()
    {
        QTest::addColumn<QList<qint32>>("typen");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("staff") << QList<qint32>{kStaff} << 2;
        QTest::newRow("children") << QList<qint32>{kKind} << 3;
        QTest::newRow("both") << QList<qint32>{kStaff, kKind} << 5;
        QTest::newRow("none") << QList<qint32>{} << 0;
    }
    // Active memberships are staff 1 and 3 and children 3, 4 and 5, so the counts are 2, 3, and 5
    // for both types together. Person 3 counts once in each role, and an empty type list counts
    // nothing. A new group is expected to have the online flag set.
    void memberCount()
    {
        QFETCH(QList<qint32>, typen);
        QFETCH(int, anzahl);
        TKwBoGruppe gruppe;
        QVERIFY(gruppe.GetMitOnline());
        gruppe.CreateAndAddGruppePerson(1, kStaff);
        gruppe.CreateAndAddGruppePerson(2, kStaff)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        gruppe.CreateAndAddGruppePerson(3, kStaff);
        gruppe.CreateAndAddGruppePerson(3, kKind); // one person in both roles
        gruppe.CreateAndAddGruppePerson(4, kKind);
        gruppe.CreateAndAddGruppePerson(5, kKind);
        gruppe.CreateAndAddGruppePerson(6, kKind)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        QCOMPARE(gruppe.GetAnzahlMitglieder(typen), anzahl);
    }

    // A new membership has status 1 and group ID 0 even though its group has ID 8, and it is the
    // first item of the group's list.
    void newMembershipIsNewAndUnassigned()
    {
        TKwBoGruppe gruppe;
        gruppe.SetID(8);
        TKwBoGruppePerson* gp = gruppe.CreateAndAddGruppePerson(12, kKind);
        QCOMPARE(gruppe.GetGruppePersonListe().Count(), 1);
        QCOMPARE(gruppe.GetGruppePersonListe().GetGruppePerson(0), gp);
        QCOMPARE(gp->GetDbStatus(), 1);
        QCOMPARE(gp->GetGruppeID(), 0);
        QCOMPARE(gp->GetPersonID(), 12);
        QCOMPARE(gp->GetTyp(), kKind);
    }

    // The lookup matches group, person and type without skipping deleted rows. Two rows match (5,
    // 7, staff), the active one added first and the removed one second, and the later removed one
    // is expected. No row matches a type or person the group does not have.
    void membershipByGroupPersonAndType()
    {
        TKwBoGruppePersonListe liste;
        auto add = [&liste](qint32 iGruppe, qint32 iPerson, qint32 iTyp, qint32 iStatus) {
            auto* gp = new TKwBoGruppePerson();
            gp->SetGruppeID(iGruppe);
            gp->SetPersonID(iPerson);
            gp->SetTyp(iTyp);
            gp->SetDbStatus(iStatus);
            liste.Add(gp);
            return gp;
        };
        add(5, 7, kStaff, 2);
        TKwBoGruppePerson* entfernt = add(5, 7, kStaff, TOwnBoBasic::kDbStatusGeloescht);
        TKwBoGruppePerson* alsKind = add(5, 7, kKind, 2);
        add(6, 7, kStaff, 2);
        QCOMPARE(liste.GetObjectWithGruppeAndPersonID(5, 7, kStaff), entfernt);
        QCOMPARE(liste.GetObjectWithGruppeAndPersonID(5, 7, kKind), alsKind);
        QCOMPARE(liste.GetObjectWithGruppeAndPersonID(6, 7, kKind), nullptr);
        QCOMPARE(liste.GetObjectWithGruppeAndPersonID(5, 8, kStaff), nullptr);
    }

    // Clone copies ID, name and online flag into the target, but not the memberships.
    void groupCloneLeavesMemberships()
    {
        TKwBoGruppe quelle;
        quelle.SetID(3);
        quelle.SetName(QStringLiteral("Mitarbeiter"));
        quelle.SetMitOnline(false);
        quelle.CreateAndAddGruppePerson(1, kStaff);
        TKwBoGruppe ziel;
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetID(), 3);
        QCOMPARE(ziel.GetName(), QStringLiteral("Mitarbeiter"));
        QCOMPARE(ziel.GetMitOnline(), false);
        QVERIFY(ziel.GetGruppePersonListe().IsEmpty());
    }

    // --- settings ---

    void settingsDefaults()
    {
        // A fresh settings object has logger level 1, empty company fields, a 2,000,000 byte file
        // limit, a 500,000,000 byte database limit and attachment database number 1.
        const TKwBoEinstellungen einstellungen;
        QCOMPARE(einstellungen.GetLoggerLevel(), 1);
        QVERIFY(einstellungen.GetFirmaName().isEmpty());
        QVERIFY(einstellungen.GetFirmaEMail().isEmpty());
        QVERIFY(einstellungen.GetFirmaAnsprechpartnerVorname().isEmpty());
        QVERIFY(einstellungen.GetFirmaAnsprechpartnerName().isEmpty());
        QCOMPARE(einstellungen.GetAnhangMaxFileSize(), Q_INT64_C(2000000));
        QCOMPARE(einstellungen.GetAnhangMaxDbSize(), Q_INT64_C(500000000));
        QCOMPARE(einstellungen.GetAnhangDbNummer(), 1);
    }

    // GetStorageValues gives its rows in a fixed key order. SetAnhangDbNummerPlusEins raises the
    // default 1 to "2", kwsbEigeneGruppen is stored as "2", and 6000000000 needs more than 32
    // bits. The second half feeds the same rows back through SetStorageValue and expects the
    // identical list.
    void settingsStorageKeysInOrder()
    {
        TKwBoEinstellungen einstellungen;
        einstellungen.SetLoggerLevel(4);
        einstellungen.SetFirmaName(QStringLiteral("Kinderhaus Sonnenhügel"));
        einstellungen.SetFirmaEMail(QStringLiteral("info@example.org"));
        einstellungen.SetFirmaAnsprechpartnerVorname(QStringLiteral("Eva"));
        einstellungen.SetFirmaAnsprechpartnerName(QStringLiteral("Leiterin"));
        einstellungen.SetAnhangMaxFileSize(3000000);
        einstellungen.SetAnhangMaxDbSize(Q_INT64_C(6000000000));
        einstellungen.SetAnhangDbNummerPlusEins();
        einstellungen.SetPasswortMinLaenge(12);
        einstellungen.SetSperreMinuten(0);
        einstellungen.SetSichtbarkeit(TKwBoEinstellungen::kwsbEigeneGruppen);
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("LoggerLevel"), QStringLiteral("4")},
            {QStringLiteral("FirmaName"), QStringLiteral("Kinderhaus Sonnenhügel")},
            {QStringLiteral("FirmaEMail"), QStringLiteral("info@example.org")},
            {QStringLiteral("FirmaAnsprechpartnerVorname"), QStringLiteral("Eva")},
            {QStringLiteral("FirmaAnsprechpartnerName"), QStringLiteral("Leiterin")},
            {QStringLiteral("AnhangMaxFileSize"), QStringLiteral("3000000")},
            {QStringLiteral("AnhangMaxDbSize"), QStringLiteral("6000000000")},
            {QStringLiteral("AnhangDbNummer"), QStringLiteral("2")},
            {QStringLiteral("PasswortMinLaenge"), QStringLiteral("12")},
            {QStringLiteral("SperreMinuten"), QStringLiteral("0")},
            {QStringLiteral("Sichtbarkeit"), QStringLiteral("2")},
        };
        QCOMPARE(einstellungen.GetStorageValues(), expected);

        // What is stored loads back unchanged.
        TKwBoEinstellungen geladen;
        for (const auto& row : expected)
            geladen.SetStorageValue(row.first, row.second);
        QCOMPARE(geladen.GetStorageValues(), expected);
    }

    // File sizes up to 5000 and negative ones leave the default of 2000000 in place, while 5001 is
    // taken; a database size of 5000 leaves 500000000.
    void settingsStorageValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // what GetStorageValues gives for key afterwards
        QTest::newRow("file size 4000 ignored")
            << QStringLiteral("AnhangMaxFileSize") << QStringLiteral("4000") << QStringLiteral("2000000");
        QTest::newRow("file size 5000 ignored")
            << QStringLiteral("AnhangMaxFileSize") << QStringLiteral("5000") << QStringLiteral("2000000");
        QTest::newRow("file size 5001 taken")
            << QStringLiteral("AnhangMaxFileSize") << QStringLiteral("5001") << QStringLiteral("5001");
        QTest::newRow("file size negative ignored")
            << QStringLiteral("AnhangMaxFileSize") << QStringLiteral("-1") << QStringLiteral("2000000");
        QTest::newRow("db size 5000 ignored")
            << QStringLiteral("AnhangMaxDbSize") << QStringLiteral("5000") << QStringLiteral("500000000");
        // 50000000000 is above the 32-bit range and is expected to be stored unchanged.
        QTest::newRow("db size beyond 32 bits")
            << QStringLiteral("AnhangMaxDbSize") << QStringLiteral("50000000000")
            << QStringLiteral("50000000000");
        QTest::newRow("logger level")
            << QStringLiteral("LoggerLevel") << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("attachment db number")
            << QStringLiteral("AnhangDbNummer") << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("lock off") << QStringLiteral("SperreMinuten") << QStringLiteral("0")
                                  << QStringLiteral("0");
    }
    void settingsStorageValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TKwBoEinstellungen einstellungen;
        einstellungen.SetStorageValue(key, value);
        QCOMPARE(StoredValue(einstellungen, key), stored);
    }

    // Each row is text that is not a number, or a number outside the accepted range: logger level
    // 0 or 9, database number 0 or 1.5, password length 0 or 65, or a negative lock time.
    void settingsValueUnusable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("file size") << QStringLiteral("AnhangMaxFileSize") << QStringLiteral("2 MB");
        QTest::newRow("db size") << QStringLiteral("AnhangMaxDbSize") << QStringLiteral("viel");
        QTest::newRow("logger level text") << QStringLiteral("LoggerLevel") << QStringLiteral("debug");
        QTest::newRow("logger level 0") << QStringLiteral("LoggerLevel") << QStringLiteral("0");
        QTest::newRow("logger level 9") << QStringLiteral("LoggerLevel") << QStringLiteral("9");
        QTest::newRow("db number") << QStringLiteral("AnhangDbNummer") << QStringLiteral("1.5");
        QTest::newRow("db number 0") << QStringLiteral("AnhangDbNummer") << QStringLiteral("0");
        QTest::newRow("password length 0") << QStringLiteral("PasswortMinLaenge") << QStringLiteral("0");
        QTest::newRow("password length 65") << QStringLiteral("PasswortMinLaenge") << QStringLiteral("65");
        QTest::newRow("lock negative") << QStringLiteral("SperreMinuten") << QStringLiteral("-5");
        QTest::newRow("lock text") << QStringLiteral("SperreMinuten") << QStringLiteral("15 min");
    }
    // An unusable value leaves every row unchanged and yields exactly one warning, which names the
    // key and quotes the value. TakeWarnings empties the list, so a second call returns nothing.
    void settingsValueUnusable()
    {
        // The default stays, and the log is told which row was unusable.
        QFETCH(QString, key);
        QFETCH(QString, value);
        TKwBoEinstellungen einstellungen;
        const auto vorher = einstellungen.GetStorageValues();
        einstellungen.SetStorageValue(key, value);
        QCOMPARE(einstellungen.GetStorageValues(), vorher);
        const QStringList warnungen = einstellungen.TakeWarnings();
        QCOMPARE(warnungen.size(), 1);
        QVERIFY2(warnungen[0].contains(key), qPrintable(warnungen[0]));
        QVERIFY2(warnungen[0].contains(QLatin1Char('"') + value + QLatin1Char('"')),
                 qPrintable(warnungen[0]));
        QVERIFY(einstellungen.TakeWarnings().isEmpty());
        // Storing writes the good value over the bad row.
        QVERIFY(einstellungen.GetChangedStorageValues().contains({key, StoredValue(einstellungen, key)}));
    }

    // An unknown key and a key differing only in letter case are both ignored, so keys are matched
    // exactly.
    void settingsUnknownKeyIgnored()
    {
        TKwBoEinstellungen einstellungen;
        const auto vorher = einstellungen.GetStorageValues();
        einstellungen.SetStorageValue(QStringLiteral("PasswortSalt"), QStringLiteral("x"));
        einstellungen.SetStorageValue(QStringLiteral("loggerlevel"), QStringLiteral("4"));
        QCOMPARE(einstellungen.GetStorageValues(), vorher);
    }

    // --- agreement ---

    void readEulaVersion_data()
    {
        // The number right after the first "Version" is read with "." as the separator. A missing
        // word, missing number, a comma or empty text gives 0.0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("version");
        QTest::newRow("version line") << QStringLiteral("Version 1.1 / 01.12.2026") << 1.1;
        QTest::newRow("after a heading") << QStringLiteral("Lizenz\r\nVersion 2.5 vom 1.1.2027") << 2.5;
        QTest::newRow("first occurrence") << QStringLiteral("Version 1.3, ersetzt Version 1.2") << 1.3;
        QTest::newRow("no word") << QStringLiteral("Lizenzvertrag ohne Angabe") << 0.0;
        QTest::newRow("not a number") << QStringLiteral("Version x.y") << 0.0;
        QTest::newRow("comma is no separator") << QStringLiteral("Version 1,1") << 0.0;
        QTest::newRow("word at the end") << QStringLiteral("Version") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
    }
    // The default locale is switched to German, which writes decimals with a comma, to show the
    // reading does not follow it. It is restored before QCOMPARE, so a failing row does not leave
    // the locale changed.
    void readEulaVersion()
    {
        QFETCH(QString, text);
        QFETCH(double, version);
        // The decimal separator is "." whatever the user's locale.
        const QLocale vorher;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const double gelesen = TKwBoEulaListe::ReadEulaVersion(text);
        QLocale::setDefault(vorher);
        QCOMPARE(gelesen, version);
    }

    // The built-in agreement text must contain the word with "ä", and its version is 1.1. An empty
    // list needs agreement, and adding version 1.1 removes that need.
    void builtInEula()
    {
        const QString text = TKwBoEulaListe::GetAktEulaText();
        QVERIFY(text.contains(QStringLiteral("sorgfältig"))); // decoded from Windows-1252
        QCOMPARE(TKwBoEulaListe::GetAktEulaVersion(), 1.1);
        TKwBoEulaListe liste;
        QVERIFY(liste.IsEulaZustimmungNoetig());
        liste.Add(NeueEula(1.1));
        QVERIFY(!liste.IsEulaZustimmungNoetig());
    }

    void eulaAcceptanceNeeded_data()
    {
        // zugestimmt lists accepted versions in the order they are added; letzte is the version
        // expected back as the last accepted one.
        QTest::addColumn<QList<double>>("zugestimmt");
        QTest::addColumn<double>("aktuell");
        QTest::addColumn<double>("letzte");
        QTest::addColumn<bool>("noetig");
        // 1.1005 differs from 1.1 by less than 0.001, so the versions count as equal and no new
        // agreement is needed.
        QTest::newRow("equal within 0.001") << QList<double>{1.1} << 1.1005 << 1.1 << false;
        QTest::newRow("same") << QList<double>{1.1} << 1.1 << 1.1 << false;
        QTest::newRow("newer") << QList<double>{1.1} << 1.2 << 1.1 << true;
        QTest::newRow("older current") << QList<double>{1.2} << 1.1 << 1.2 << false;
        // With nothing accepted and a current version of 0, no agreement is needed; with a current
        // version of 1.1 it is.
        QTest::newRow("nothing accepted, no version") << QList<double>{} << 0.0 << 0.0 << false;
        QTest::newRow("nothing accepted") << QList<double>{} << 1.1 << 0.0 << true;
        // After 1.2 and then 1.0 were added, the last one (1.0) is compared with 1.1, so agreement
        // is needed even though 1.2 is higher.
        QTest::newRow("last stored counts, not the highest") << QList<double>{1.2, 1.0} << 1.1 << 1.0 << true;
    }
    void eulaAcceptanceNeeded()
    {
        QFETCH(QList<double>, zugestimmt);
        QFETCH(double, aktuell);
        QFETCH(double, letzte);
        QFETCH(bool, noetig);
        TKwBoEulaListe liste;
        for (double d : zugestimmt)
            liste.Add(NeueEula(d));
        QCOMPARE(liste.GetLetzteZugestimmteEulaVersion(), letzte);
        QCOMPARE(liste.IsEulaZustimmungNoetig(aktuell), noetig);
    }

    // --- attachment records ---

    void attachmentMetaList()
    {
        // An empty list counts no active records and finds no document type.
        TKwBoAnhangMetaListe liste;
        QCOMPARE(liste.CountAktive(), 0);
        QCOMPARE(liste.GetObjectWithDokumentTyp(1), nullptr);
        TKwBoAnhangMeta* altesBild = NeueMeta(1, 2);
        liste.Add(altesBild);
        TKwBoAnhangMeta* bild = NeueMeta(1, 1);
        liste.Add(bild);
        liste.Add(NeueMeta(1, TOwnBoBasic::kDbStatusGeloescht));
        TKwBoAnhangMeta* anhang = NeueMeta(0, 2);
        liste.Add(anhang);
        liste.Add(NeueMeta(0, TOwnBoBasic::kDbStatusGeloescht));
        // Of the five records two are deleted, which leaves three active.
        QCOMPARE(liste.CountAktive(), 3);
        // Type 1 has two active records; the later-added one with status 1 is expected, and none
        // of a type that is absent.
        QCOMPARE(liste.GetObjectWithDokumentTyp(1), bild);
        QCOMPARE(liste.GetObjectWithDokumentTyp(0), anhang);
        QCOMPARE(liste.GetObjectWithDokumentTyp(2), nullptr);

        // With the later type-1 record deleted the earlier one is found, and with both deleted
        // none is.
        bild->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        QCOMPARE(liste.GetObjectWithDokumentTyp(1), altesBild);
        altesBild->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        QCOMPARE(liste.GetObjectWithDokumentTyp(1), nullptr);
    }

    void attachmentMetaCloneLeavesTempFolder()
    {
        TKwBoAnhangMeta quelle;
        quelle.SetID(4);
        quelle.SetObjektTyp(2);
        quelle.SetObjektID(30);
        quelle.SetDokumentTyp(1);
        quelle.SetDateiname(QStringLiteral("bild.png"));
        quelle.SetDateigroesse(1234);
        quelle.SetDateidatum(45000.5);
        quelle.SetFK_DbNummer(2);
        quelle.SetFK_DbId(77);
        quelle.SetTempPfadOriginal(QStringLiteral("/tmp/quelle/"));
        TKwBoAnhangMeta ziel;
        ziel.SetTempPfadOriginal(QStringLiteral("/tmp/ziel/"));
        // Clone copies every shown field except the temporary path, which keeps the target's own
        // value.
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetID(), 4);
        QCOMPARE(ziel.GetObjektTyp(), 2);
        QCOMPARE(ziel.GetObjektID(), 30);
        QCOMPARE(ziel.GetDokumentTyp(), 1);
        QCOMPARE(ziel.GetDateiname(), QStringLiteral("bild.png"));
        QCOMPARE(ziel.GetDateigroesse(), 1234);
        QCOMPARE(ziel.GetDateidatum(), 45000.5);
        QCOMPARE(ziel.GetFK_DbNummer(), 2);
        QCOMPARE(ziel.GetFK_DbId(), 77);
        QCOMPARE(ziel.GetTempPfadOriginal(), QStringLiteral("/tmp/ziel/"));
    }

    void attachmentCloneAppendsContent()
    {
        TKwBoAnhang quelle;
        quelle.SetID(9);
        quelle.GetDateiStream().write("abc\0def", 7); // stream left at its end
        TKwBoAnhang ziel;
        ziel.SetDaten(QByteArray("xy"));
        ziel.GetDateiStream().seek(0); // the target's position does not matter either

        // Clone appends the source's bytes to the target's existing data, whatever the position of
        // either stream; the explicit length keeps the embedded zero byte.
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetID(), 9);
        // "xy" plus the seven source bytes gives nine, and the source keeps its own seven.
        QCOMPARE(ziel.GetDaten(), QByteArray("xyabc\0def", 9));
        QCOMPARE(quelle.GetDaten(), QByteArray("abc\0def", 7));

        // A second copy appends again.
        quelle.Clone(&ziel);
        // Cloning again appends the seven bytes once more: 9 + 7 = 16.
        QCOMPARE(ziel.GetDaten().size(), 16);
    }
};

QTEST_GUILESS_MAIN(TstKwBoGruppe)
#include "tst_kwbo_gruppe.moc"
