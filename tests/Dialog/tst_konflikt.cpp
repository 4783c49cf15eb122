// Two workstations on one home: a save or delete of a row that the other
// workstation saved since it was loaded changes nothing, says so, and the
// user keeps what they typed.
#include "DlgBasis.h"
#include "DlgEinstellungen.h"
#include "DlgPasswortChange.h"
#include "KwBearbeiten.h"
#include "KwBoJournal.h"
#include "KwBoPerson.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnComboBox.h"
#include "OwnDb.h"
#include "OwnException.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The other workstation: its own connection to the same home.
void Anderswo(const QString& sSql, qint32 iID)
{
    TOwnDbConnection db;
    TTestEnv::OpenHome(db);
    TOwnDbStatement stmt(db, sSql);
    stmt.Bind(1, iID);
    stmt.Execute();
}

QString Gespeichert(const char* szSpalte, qint32 iID)
{
    TOwnDbConnection db;
    TTestEnv::OpenHome(db);
    TOwnDbStatement stmt(db,
                         QStringLiteral("SELECT %1 FROM Journal WHERE ID=?1").arg(QLatin1String(szSpalte)));
    stmt.Bind(1, iID);
    return stmt.Step() ? stmt.Text(0) : QString();
}

const char* kGeaendert = "UPDATE Journal SET Titel='Von B', ModifyDatum=ModifyDatum+0.001 WHERE ID=?1";
const char* kGeloescht = "UPDATE Journal SET DbStatus=3, ModifyDatum=ModifyDatum+0.001 WHERE ID=?1";

QString EinstellungGespeichert(const char* szKey)
{
    TOwnDbConnection db;
    TTestEnv::OpenHome(db);
    TOwnDbStatement stmt(db, QStringLiteral("SELECT \"Value\" FROM Einstellungen WHERE \"Key\"=?1"));
    stmt.Bind(1, QLatin1String(szKey));
    return stmt.Step() ? stmt.Text(0) : QString();
}

// The other workstation as a second running program (see andererplatz.cpp);
// empty when it stored, else what it printed.
QString AndererPlatz(const TTestHome& obHome, qint32 iID, const QString& sAktion)
{
    QProcess b;
    b.setProcessChannelMode(QProcess::MergedChannels);
    b.start(QStringLiteral(MORVENDO_ANDERERPLATZ),
            {obHome.Pfad(), QString::number(TOwnClock::Now().toMSecsSinceEpoch() + 60000),
             QString::number(iID), sAktion});
    if (!b.waitForFinished(60000))
        return QStringLiteral("läuft noch");
    const QString ausgabe = QString::fromUtf8(b.readAll());
    return b.exitCode() == 0 && ausgabe.contains(QStringLiteral("GESPEICHERT")) ? QString() : ausgabe;
}

// Drives the successive showings of one dialog: step i acts on showing i.
// A showing beyond the steps is cancelled, so that a save that never gets
// through ends the test instead of hanging it.
class TSchritte : public QObject
{
public:
    TSchritte(TDlgOkCancel& obDlg, QList<std::function<void()>> arSchritte)
        : m_obDlg(obDlg), m_arSchritte(std::move(arSchritte))
    {
        obDlg.installEventFilter(this);
        connect(&m_obTimer, &QTimer::timeout, this, [this] {
            if (!m_obDlg.isVisible())
                return;
            if (m_iGezeigt <= m_iBehandelt) {
                // A step that the dialog refused leaves it open, with no
                // new showing to wait for: give up, so the test fails on
                // its result instead of waiting for ever.
                if (m_iBehandelt > 0 && m_obSeitSchritt.hasExpired(10000))
                    m_obDlg.BtnAbbruch()->click();
                return;
            }
            m_obSeitSchritt.start();
            const int schritt = m_iBehandelt++;
            if (schritt < m_arSchritte.size())
                m_arSchritte[schritt]();
            else
                m_obDlg.BtnAbbruch()->click();
        });
        m_obTimer.start(10);
    }
    ~TSchritte() override { m_obDlg.removeEventFilter(this); }
    int Gezeigt() const { return m_iGezeigt; }

protected:
    bool eventFilter(QObject* obWatched, QEvent* obEvent) override
    {
        if (obWatched == &m_obDlg && obEvent->type() == QEvent::Show)
            ++m_iGezeigt;
        return false;
    }

private:
    TDlgOkCancel& m_obDlg;
    QList<std::function<void()>> m_arSchritte;
    QTimer m_obTimer;
    QElapsedTimer m_obSeitSchritt;
    int m_iGezeigt = 0;
    int m_iBehandelt = 0;
};

} // namespace

class TstKonflikt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveOverAnotherWorkstationsChangeIsRefused_data()
    {
        QTest::addColumn<QString>("anderswo");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("geändert, bearbeiten") << kGeaendert << false
                                              << "The record you are trying to edit has been modified by "
                                                 "another user. The table will now be refreshed";
        QTest::newRow("gelöscht, bearbeiten") << kGeloescht << false
                                              << "The record you are trying to edit has been deleted by "
                                                 "another user The table will now be refreshed";
        QTest::newRow("geändert, löschen")
            << kGeaendert << true
            << "The record you are trying to delete has been modified by another user. The table will now be "
               "refreshed. If you want to delete this record, try again.";
        QTest::newRow("gelöscht, löschen") << kGeloescht << true
                                           << "The record you are trying to delete has been deleted by "
                                              "another user The table will now be refreshed";
    }

    void saveOverAnotherWorkstationsChangeIsRefused()
    {
        QFETCH(QString, anderswo);
        QFETCH(bool, loeschen);
        QFETCH(QString, meldung);
        TTestHome home;
        TKwBoJournal* journal = TTestHome::AddJournal({}, TOwnClock::TodayDt(), QStringLiteral("Von A"));
        Anderswo(anderswo, journal->GetID());
        const QString vorher =
            Gespeichert("Titel", journal->GetID()) + Gespeichert("DbStatus", journal->GetID());
        try {
            if (loeschen)
                TKwDataAccessor::Loeschen(journal, [journal] { TTestHome::Accessor().Save(journal); });
            else {
                journal->SetTitel(QStringLiteral("Meins"));
                TTestHome::Accessor().Save(journal);
            }
            QFAIL("kein Konflikt gemeldet");
        } catch (const EOwnKonflikt& e) {
            QCOMPARE(e.Message(), meldung);
            QCOMPARE(e.IsGeloescht(), anderswo == QLatin1String(kGeloescht));
        }
        // Nothing of the other workstation's save was overwritten, and the
        // object still counts as stored.
        QCOMPARE(Gespeichert("Titel", journal->GetID()) + Gespeichert("DbStatus", journal->GetID()), vorher);
        QCOMPARE(journal->GetDbStatus(), TOwnBoBasic::kDbStatusGespeichert);
        QVERIFY(EOwnKonflikt::AktualisierenAngefordert());
    }

    // The edit dialog comes back with the user's text; the second OK, after
    // the message, stores it.
    void theUserKeepsWhatTheyTyped()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoJournal* journal = TTestHome::AddJournal({}, TOwnClock::TodayDt(), QStringLiteral("Von A"));
        Anderswo(QString::fromLatin1(kGeaendert), journal->GetID());
        QList<QString> gezeigt;
        const int ergebnis = KwBearbeitenUndSpeichern<TKwBoJournal>(
            *journal,
            [&](bool fUngespeichert) {
                gezeigt.append(journal->GetTitel() + (fUngespeichert ? QStringLiteral("*") : QString()));
                journal->SetTitel(QStringLiteral("Meins"));
                return int(mrOk);
            },
            [&] { TTestHome::Accessor().Save(journal); }, QStringLiteral("Das Journal"));
        QCOMPARE(ergebnis, int(mrOk));
        QCOMPARE(gezeigt, QList<QString>({QStringLiteral("Von A"), QStringLiteral("Meins*")}));
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        QCOMPARE(Gespeichert("Titel", journal->GetID()), QStringLiteral("Meins"));
    }

    // Saving what this workstation saved itself never counts as a conflict,
    // with children and over a reload.
    void ownSavesAreNoConflict()
    {
        TTestHome home;
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Lena"), QStringLiteral("Kind"), {kwfKlient});
        TKwBoJournal* journal = TTestHome::AddJournal({kind}, TOwnClock::TodayDt(), QStringLiteral("Eins"));
        for (const char* titel : {"Zwei", "Drei"}) {
            journal->SetTitel(QLatin1String(titel));
            TTestHome::Accessor().Save(journal);
        }
        kind->SetStrasse(QStringLiteral("Weg 1"));
        TTestHome::Accessor().Save(kind);
        const qint32 id = journal->GetID();
        // Loading again frees the objects: only the id goes on.
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TKwBoJournal* geladen = TTestHome::Accessor().GetJournalListe().GetObjectWithNr(id);
        QVERIFY(geladen);
        geladen->SetTitel(QStringLiteral("Vier"));
        TTestHome::Accessor().Save(geladen);
        TTestHome::Accessor().Loeschen(geladen);
        QCOMPARE(Gespeichert("DbStatus", id), QStringLiteral("3"));
    }

    // Two running programs on one home, each with its own connection and
    // objects: the second save over the other program's change is refused
    // and leaves its row as that program stored it.
    void twoProgramsEditingOneEntry_data()
    {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("geändert")
            << QStringLiteral("aendern") << QStringLiteral("Von B 2")
            << "The record you are trying to edit has been modified by another user. The "
               "table will now be refreshed";
        QTest::newRow("gelöscht") << QStringLiteral("loeschen") << QStringLiteral("Von A 3")
                                  << "The record you are trying to edit has been deleted by another user The "
                                     "table will now be refreshed";
    }
    void twoProgramsEditingOneEntry()
    {
        QFETCH(QString, aktion);
        QFETCH(QString, gespeichert);
        QFETCH(QString, meldung);
        TTestHome home;
        TKwBoJournal* journal = TTestHome::AddJournal({}, TOwnClock::TodayDt(), QStringLiteral("Von A"));
        QProcess b;
        b.setProcessChannelMode(QProcess::MergedChannels);
        b.start(QStringLiteral(MORVENDO_ANDERERPLATZ),
                {home.Pfad(), QString::number(TOwnClock::Now().toMSecsSinceEpoch() + 60000),
                 QString::number(journal->GetID()), aktion});
        QVERIFY(b.waitForFinished(60000));
        const QString ausgabe = QString::fromUtf8(b.readAll());
        QVERIFY2(b.exitCode() == 0 && ausgabe.contains(QStringLiteral("GESPEICHERT")), qPrintable(ausgabe));
        journal->SetTitel(QStringLiteral("Meins"));
        try {
            TTestHome::Accessor().Save(journal);
            QFAIL("kein Konflikt gemeldet");
        } catch (const EOwnKonflikt& e) {
            QCOMPARE(e.Message(), meldung);
        }
        QCOMPARE(Gespeichert("Titel", journal->GetID()) + QLatin1Char(' ') +
                     Gespeichert("DbStatus", journal->GetID()),
                 gespeichert);
    }

    // Two workstations change the settings at once: the second is told, its
    // OK writes nothing over the other's choice, and with the stamp brought
    // up to date its next OK stores its own choice. What it did not change
    // stays as the other stored it.
    void settingsChangedOnTwoWorkstations()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin()); // the settings are the System Admin's
        TTestPrompt prompt;
        TKwBoEinstellungen& einstellungen = TTestHome::Accessor().GetEinstellungen();
        const qint32 dateiVorher = qint32(einstellungen.GetAnhangMaxFileSize());
        QCOMPARE(AndererPlatz(home, 0, QStringLiteral("einstellungen")), QString());
        QCOMPARE(EinstellungGespeichert("LoggerLevel"), QStringLiteral("3"));

        TDlgEinstellungen dlg;
        dlg.InitDialog();
        QString imDb;
        QString zweitesMal;
        TSchritte schritte(dlg, {[&] {
                                     // "Debug", the last level, by keyboard
                                     dlg.m_CbxLoggerLevel->setFocus();
                                     QTest::keyClick(dlg.m_CbxLoggerLevel, Qt::Key_End);
                                     QTest::mouseClick(dlg.BtnOk(), Qt::LeftButton);
                                 },
                                 [&] {
                                     imDb = EinstellungGespeichert("LoggerLevel");
                                     zweitesMal = dlg.m_CbxLoggerLevel->currentText();
                                     QTest::mouseClick(dlg.BtnOk(), Qt::LeftButton);
                                 }});
        QCOMPARE(dlg.EditAndApply(einstellungen), int(mrOk));
        QCOMPARE(schritte.Gezeigt(), 2);
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        QVERIFY2(prompt.LastText().startsWith(QStringLiteral(
                     "Die Einstellungen wurden inzwischen an einem anderen Arbeitsplatz geändert.")),
                 qPrintable(prompt.LastText()));
        QCOMPARE(imDb, QStringLiteral("3"));           // nothing written over unseen
        QCOMPARE(zweitesMal, QStringLiteral("Debug")); // the choice came back
        QCOMPARE(EinstellungGespeichert("LoggerLevel"), QStringLiteral("4"));
        QCOMPARE(EinstellungGespeichert("AnhangMaxFileSize"), QStringLiteral("5000000"));
        QCOMPARE(qint32(einstellungen.GetAnhangMaxFileSize()), dateiVorher);
        // stored: a further save is no conflict
        TTestHome::Accessor().SaveEinstellungen(einstellungen);
    }

    // The password of a person another workstation saved meanwhile: told
    // once, the dialog comes back with what was typed, the next OK stores.
    void passwordOfAPersonSavedElsewhere()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* mia = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                                {kwfMitarbeiter}, QStringLiteral("alt123"));
        TTestHome::LoginAs(mia);
        QCOMPARE(AndererPlatz(home, mia->GetID(), QStringLiteral("person")), QString());

        TDlgPasswortChange dlg;
        dlg.InitDialog();
        QStringList zweitesMal;
        TSchritte schritte(dlg,
                           {[&] {
                                QTest::keyClicks(dlg.m_EdtPasswortOld, QStringLiteral("alt123"));
                                QTest::keyClicks(dlg.m_EdtPasswortNew, QStringLiteral("Neu-Passwort-456"));
                                QTest::keyClicks(dlg.m_EdtPasswortNew2, QStringLiteral("Neu-Passwort-456"));
                                QTest::keyClick(dlg.m_EdtPasswortNew2, Qt::Key_Return);
                            },
                            [&] {
                                zweitesMal = {dlg.m_EdtPasswortOld->text(), dlg.m_EdtPasswortNew->text(),
                                              dlg.m_EdtPasswortNew2->text()};
                                QTest::keyClick(dlg.m_EdtPasswortNew2, Qt::Key_Return);
                            }});
        QCOMPARE(dlg.AendernUndSpeichern(TTestHome::Accessor(), mia), int(mrOk));
        QCOMPARE(schritte.Gezeigt(), 2);
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        QCOMPARE(zweitesMal, QStringList({QStringLiteral("alt123"), QStringLiteral("Neu-Passwort-456"),
                                          QStringLiteral("Neu-Passwort-456")}));
        const qint32 id = mia->GetID();
        TTestHome::Accessor().ClearAll(); // frees mia
        TTestHome::Accessor().LoadAll();
        const TKwBoPerson* gespeichert = TTestHome::Accessor().GetPersonListe().GetPersonWithNr(id);
        QVERIFY(gespeichert && gespeichert->CheckPasswort(QStringLiteral("Neu-Passwort-456")));
        QVERIFY(TKwUserManager::GetInstance().GetCurrentUser()->CheckPasswort(
            QStringLiteral("Neu-Passwort-456")));
    }
};

QTEST_MAIN(TstKonflikt)
#include "tst_konflikt.moc"
