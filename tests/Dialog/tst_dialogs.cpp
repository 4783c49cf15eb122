// Login, password change, agreement and the OK/cancel close protocol.
#include "DlgEula.h"
#include "DlgListeBasis.h"
#include "DlgLogin.h"
#include "DlgOkCancel.h"
#include "DlgPasswortChange.h"
#include "KwAnmeldung.h"
#include "KwBoGruppe.h"
#include "KwDBManager.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "KwInstallation.h"
#include "KwPasswort.h"
#include "KwUserManager.h"
#include "ModalDriver.h"
#include "OwnBalloonHint.h"
#include "OwnClock.h"
#include "OwnComboBox.h"
#include "OwnDb.h"
#include "OwnListBox.h"
#include "OwnListView.h"
#include "OwnLogger.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include "OwnDateEdit.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Collects the item texts in index order, so a whole combo compares against one QStringList.
QStringList Entries(const QComboBox* obCombo)
{
    QStringList texts;
    for (int i = 0; i < obCombo->count(); ++i)
        texts.append(obCombo->itemText(i));
    return texts;
}

// Counts how often the OK/cancel protocol calls CheckData and SaveData; fCheckOk sets the check's
// answer.
class TDlgProtokoll : public TDlgOkCancel
{
public:
    bool fCheckOk = true;
    int iChecks = 0;
    int iSaves = 0;
    bool CheckData() override
    {
        ++iChecks;
        return fCheckOk;
    }
    void SaveData() override { ++iSaves; }
};

// A list of residential groups kept in memory; the edit dialog is a script.
class TDlgListeTest : public TDlgListeBasis
{
public:
    // Holds the groups shown in the list; ListObjects hands out pointers into it without giving up
    // ownership.
    TKwBoWohngruppeListe obListe;
    // Scripted answers of the edit, taken in order.
    QList<bool> arEditOk;
    QString sNeuerName = QStringLiteral("Neu");
    int iSaves = 0;

protected:
    QList<TOwnBoBasic*> ListObjects() const override
    {
        QList<TOwnBoBasic*> list;
        for (TKwBoWohngruppe* wg : obListe)
            list.append(wg);
        return list;
    }
    QString ObjectName(const TOwnBoBasic* ob) const override
    {
        return static_cast<const TKwBoWohngruppe*>(ob)->GetName();
    }
    // a stand-in for the edit dialog and the accessor's save
    bool Edit(TKwBoWohngruppe& ob)
    {
        // With the script empty every edit is accepted, so steps that set no script always change
        // the name.
        const bool ok = arEditOk.isEmpty() || arEditOk.takeFirst();
        if (ok)
            ob.SetName(sNeuerName);
        return ok;
    }
    bool NeuErfassen() override
    {
        // The new group is owned by the unique_ptr until the edit succeeds: a cancelled edit
        // destroys it, an accepted one passes it to obListe by release().
        auto neu = std::make_unique<TKwBoWohngruppe>();
        if (!Edit(*neu))
            return false;
        ++iSaves;
        obListe.Add(neu.release());
        return true;
    }
    bool Bearbeiten(TOwnBoBasic& ob) override
    {
        // The static_cast relies on obListe holding only TKwBoWohngruppe objects.
        if (!Edit(static_cast<TKwBoWohngruppe&>(ob)))
            return false;
        Speichern(ob);
        return true;
    }
    void Speichern(TOwnBoBasic&) override { ++iSaves; }
};

} // namespace

class TstDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the default QLocale before any test, so locale-dependent formatting does not vary with
    // the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    // Each row gives the code passed to done(), the check's answer, the expected check and save
    // counts and whether the dialog closed; e.g. "OK, check fails" checks once, saves nothing and
    // stays open.
    void closeProtocol_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("checkOk");
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("closed");
        QTest::newRow("OK, check passes") << int(mrOk) << true << 1 << 1 << true;
        QTest::newRow("OK, check fails") << int(mrOk) << false << 1 << 0 << false;
        QTest::newRow("OK and new") << int(mrOkNeu) << true << 1 << 1 << true;
        QTest::newRow("cancel") << int(mrCancel) << true << 0 << 0 << true;
    }
    // done() is called directly on the shown dialog, so the protocol runs without an event loop.
    void closeProtocol()
    {
        QFETCH(int, result);
        QFETCH(bool, checkOk);
        TDlgProtokoll dlg;
        dlg.fCheckOk = checkOk;
        dlg.show();
        dlg.done(result);
        // QTEST compares with the column of that name in the current row.
        QTEST(dlg.iChecks, "checks");
        QTEST(dlg.iSaves, "saves");
        QTEST(!dlg.isVisible(), "closed");
    }

    // Escape and close both end with cancel, and neither runs the check or the save.
    void escapeAndCloseBoxNeverCheck()
    {
        TDlgProtokoll dlg;
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(mrCancel));
        dlg.show();
        dlg.close();
        QCOMPARE(dlg.iChecks + dlg.iSaves, 0);
    }

    void listDialogAddsChangesAndDeletes()
    {
        TTestPrompt prompt;
        TDlgListeTest dlg;
        // A list dialog's OK button reads "Schliessen".
        QCOMPARE(dlg.BtnOk()->text(), QStringLiteral("Schliessen"));
        // First Add is cancelled, the second accepted with the default name "Neu".
        dlg.arEditOk = {false, true};
        dlg.m_BtnAdd->click(); // cancelled: nothing stored
        QCOMPARE(dlg.iSaves, 0);
        dlg.m_BtnAdd->click();
        QCOMPARE(dlg.obListe.Count(), 1);
        QCOMPARE(dlg.m_LivListe->Model()->Text(0, 0), QStringLiteral("Neu"));

        // With neither selection nor current index no row is chosen, so Change and Delete only ask
        // for one.
        dlg.m_LivListe->clearSelection();
        dlg.m_LivListe->setCurrentIndex(QModelIndex());
        dlg.m_BtnChange->click();
        QCOMPARE(prompt.LastText(), QStringLiteral("Bitte einen Eintrag in der Liste selektieren."));
        dlg.m_BtnDelete->click();
        QCOMPARE(prompt.LastText(), QStringLiteral("Bitte einen Eintrag in der Liste selektieren."));

        dlg.m_LivListe->SelectRow(0);
        dlg.sNeuerName = QStringLiteral("Sonnenhof");
        dlg.m_BtnChange->click();
        QCOMPARE(dlg.m_LivListe->Model()->Text(0, 0), QStringLiteral("Sonnenhof"));

        dlg.m_LivListe->SelectRow(0);
        // Answers are queued: No keeps the row, then Yes deletes it.
        prompt.Answer(TOwnPromptResult::No);
        dlg.m_BtnDelete->click();
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("Soll der Eintrag \"Sonnenhof\" wirklich gelöscht werden?"));
        QCOMPARE(dlg.m_LivListe->Model()->RowCount(), 1);
        prompt.Answer(TOwnPromptResult::Yes);
        dlg.m_BtnDelete->click();
        // hidden, but still in its list with the deleted status
        QCOMPARE(dlg.m_LivListe->Model()->RowCount(), 0);
        QCOMPARE(dlg.obListe.Count(), 1);
        QCOMPARE(dlg.obListe.GetItem(0)->GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);
    }

    // Fill helpers for functions, groups, persons, note types and templates, checked against the
    // test home's data.
    void fillOperations()
    {
        TTestHome home;
        TOwnListBox list;
        TKwHelperGui::FillControlFunktionen(&list);
        QCOMPARE(list.count(), 11);
        QCOMPARE(list.item(2)->text(), QStringLiteral("Personen Admin"));

        TOwnComboBox combo;
        // An empty group list with the flag true gives only the "all" entry, with id 0.
        TKwHelperGui::FillControlWohngruppe(&combo, TKwBoWohngruppeListe(), true);
        QCOMPARE(Entries(&combo), QStringList({QStringLiteral("Alle Wohngruppen")}));
        QCOMPARE(combo.GetItemIndexID(), 0);
        // With the flag false there is no "all" entry; the fresh home holds only "Haupthaus".
        TKwHelperGui::FillControlWohngruppe(&combo, TTestHome::Accessor().GetWohngruppeListe(), false);
        QCOMPARE(Entries(&combo), QStringList({QStringLiteral("Haupthaus")}));

        TKwBoPerson* a = TTestHome::AddPerson(QStringLiteral("Anna"), QStringLiteral("A"), {kwfKlient});
        // Ben is added with the last argument true, the exited state the second FillControlPerson
        // call leaves out.
        TKwBoPerson* b =
            TTestHome::AddPerson(QStringLiteral("Ben"), QStringLiteral("B"), {kwfKlient}, {}, true);
        TOwnListBox personen;
        // With the third argument true exited Ben is listed; 4711 is an id no person has.
        TKwHelperGui::FillControlPerson(&personen, TOwnIntList({b->GetID(), 4711, a->GetID()}), true, true);
        TOwnIntList ids;
        personen.GetAllItemID(ids);
        QCOMPARE(ids.Items(), QList<qint32>({b->GetID(), a->GetID()})); // unknown id skipped, id order kept
        TKwHelperGui::FillControlPerson(&personen, TOwnIntList({b->GetID(), a->GetID()}), false, true);
        personen.GetAllItemID(ids);
        QCOMPARE(ids.Items(), QList<qint32>({a->GetID()})); // exited left out

        // types only (owner 0), of the asked note kind
        TOwnTextIdListe typen;
        // Fills note types for the quali kind; the loop checks each entry has owner 0 and that
        // kind.
        TKwHelperGui::FillControlNotiztyp(typen, kwnaQuali);
        QVERIFY(!typen.isEmpty());
        for (const TOwnTextId& t : typen) {
            const TKwBoNotizTitel* titel = TTestHome::Accessor().GetNotizTitelListe().GetObjectWithNr(t.iID);
            QCOMPARE(titel->GetTitelOwnerID(), 0);
            QCOMPARE(titel->GetTyp(), qint32(kwnaQuali));
        }

        // A template of the first type; its list text is the first four characters of the type's
        // text, " - ", then the title.
        auto* vorlage = new TKwBoJournalVorlage;
        vorlage->SetTyp(typen.first().iID);
        vorlage->SetTitel(QStringLiteral("Wochenrückblick"));
        TTestHome::Accessor().Save(vorlage);
        TOwnListBox vorlagen;
        TKwHelperGui::FillControlVorlage(&vorlagen, TTestHome::Accessor().GetJournalVorlageListe());
        QCOMPARE(vorlagen.item(0)->text(),
                 typen.first().sText.left(4) + QStringLiteral(" - Wochenrückblick"));
    }

    void checkLabelledField()
    {
        TTestPrompt prompt;
        QWidget form;
        auto* label = new QLabel(QStringLiteral("&Vorname:"), &form);
        auto* edit = new QLineEdit(&form);
        label->setBuddy(edit);
        // The empty edit fails, and the prompt names the label without its & marker.
        QVERIFY(!TKwHelperGui::CheckLabelledField(label));
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("Das Feld \"Vorname:\" ist leer oder enthält falsche Daten!"));
        edit->setText(QStringLiteral("Lena"));
        QVERIFY(TKwHelperGui::CheckLabelledField(label));
        edit->clear();
        edit->setEnabled(false); // a disabled field counts as valid
        QVERIFY(TKwHelperGui::CheckLabelledField(label));

        auto* combo = new TOwnComboBox(&form);
        combo->SetStringType(TOwnComboBoxStringType::own_stText);
        label->setBuddy(combo);
        // own_stText makes the combo's ids meaningful; empty it yields -1 and fails, after Add(3,
        // ...) it passes.
        QVERIFY(!TKwHelperGui::CheckLabelledField(label)); // empty: id -1
        combo->Add(3, QStringLiteral("Drei"));
        QVERIFY(TKwHelperGui::CheckLabelledField(label));
        auto* list = new TOwnListBox(&form);
        list->SetStringType(TOwnListBoxStringType::own_stText);
        list->Add(0, QStringLiteral("keine"));
        list->SetSelectItemID(0);
        label->setBuddy(list);
        QVERIFY(!TKwHelperGui::CheckLabelledField(label)); // id 0 is no choice
        // Three failures, one prompt each: the empty edit, the empty combo and the list at id 0.
        QCOMPARE(prompt.Shown().size(), 3);
    }

    // Of the persons added, the client, the exited staff member and the therapist are not offered;
    // the administrator, also given Leitung, appears once.
    void loginOffersStaffOnce()
    {
        TTestHome home;
        TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        TTestHome::AddPerson(QStringLiteral("Lea"), QStringLiteral("Leitung"), {kwfLeitung});
        TTestHome::AddPerson(QStringLiteral("Max"), QStringLiteral("Ausgetreten"), {kwfMitarbeiter},
                             QString(), true);
        TTestHome::AddPerson(QStringLiteral("Tom"), QStringLiteral("Therapeut"), {kwfTherapeut});
        TTestHome::AddPerson(QStringLiteral("Pia"), QStringLiteral("Admin"),
                             {kwfPersonenAdmin, kwfSystemAdmin});
        TKwBoPerson* admin = TTestHome::Admin();
        admin->SetFunktionen({kwfLeitung});
        TTestHome::Accessor().Save(admin);
        TDlgLogin dlg;
        dlg.InitDialog();
        // the administrator (also Leitung) once; sorted by name
        QStringList expected = {QStringLiteral("Admin Pia"), admin->GetFullName(),
                                QStringLiteral("Leitung Lea")};
        // The expected list is sorted case-insensitively because the administrator's full name is
        // known only at run time.
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(Entries(dlg.m_CbxBenutzer), expected);
    }

    // A new database: the administrator is the only user and has no password yet.
    void loginOnNewDatabase()
    {
        TTestHome home;
        TTestPrompt prompt;
        TDlgLogin dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("morvendo - Login"));
        QCOMPARE(dlg.m_CbxBenutzer->count(), 1);
        // The hint points at the OK button once the dialog is on the
        // screen, not at a corner of the screen, and covers no button: the
        // click on "Abbrechen" below OK lands on the button.
        QPoint hintAt;
        // okAt becomes the global point at the bottom centre of OK; the hint must start at its x
        // and not above it.
        QPoint okAt;
        QStringList verdeckt;
        // Registered before Execute below, so this callback runs while the login dialog is on
        // screen.
        OnNextModal([&](QWidget*) {
            // QTRY_VERIFY keeps the event loop running until the hint is visible or it times out.
            QTRY_VERIFY(dlg.m_obBalloonHintHallo->isVisible());
            hintAt = dlg.m_obBalloonHintHallo->pos();
            okAt = dlg.BtnOk()->mapToGlobal(QPoint(dlg.BtnOk()->width() / 2, dlg.BtnOk()->height()));
            // Every visible button whose global rectangle meets the hint's frame is recorded; the
            // list must stay empty.
            const QRect hint = dlg.m_obBalloonHintHallo->frameGeometry();
            for (const QPushButton* button : dlg.findChildren<QPushButton*>())
                if (button->isVisible() &&
                    QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).intersects(hint))
                    verdeckt.append(button->text());
            // OK with the empty password leads to choosing one, before anything else.
            OnNextModal([&](QWidget* obModal) {
                // Registered before OK is clicked, so it catches the dialog the click opens.
                auto* neu = qobject_cast<TDlgPasswortChange*>(obModal);
                QVERIFY(neu);
                // Choosing mode: hint shown, no old-password field, user fixed, no reset button.
                QVERIFY(neu->m_LblHinweis->isVisible());
                QVERIFY(!neu->m_EdtPasswortOld->isVisible());
                QVERIFY(!neu->m_CbxBenutzer->isEnabled());
                QVERIFY(!neu->m_BtnReset->isVisible());
                QTest::keyClicks(neu->m_EdtPasswortNew, QStringLiteral("Admin-Passwort-1"));
                QTest::keyClicks(neu->m_EdtPasswortNew2, QStringLiteral("Admin-Passwort-1"));
                neu->BtnOk()->click();
            });
            dlg.BtnOk()->click();
        });
        // Execute ends with mrOk only after the new password has been chosen.
        QCOMPARE(dlg.Execute(), int(mrOk));
        QVERIFY(TTestHome::Admin()->CheckPasswort(QStringLiteral("Admin-Passwort-1")));
        // The empty password no longer matches.
        QVERIFY(!TTestHome::Admin()->CheckPasswort(QString()));
        QVERIFY2(verdeckt.isEmpty(), qPrintable(verdeckt.join(QLatin1Char(','))));
        QCOMPARE(hintAt.x(), okAt.x());
        QVERIFY(hintAt.y() >= okAt.y());
        // okAt must differ from the button's local coordinates, or the position checks above would
        // not test a point on screen.
        QVERIFY(okAt != QPoint(dlg.BtnOk()->width() / 2, dlg.BtnOk()->height()));
        QCOMPARE(dlg.m_obBalloonHintHallo->Title(), QStringLiteral("Willkommen!"));
        QVERIFY(dlg.m_obBalloonHintHallo->Text().startsWith(
            QStringLiteral("Herzlich willkommen bei \"morvendo\".\r\n\r\n")));
        QVERIFY(dlg.m_obBalloonHintHallo->Text().contains(TKwInstallation::GetInstance().GetSupportEMail()));
        QVERIFY(!dlg.m_obBalloonHintHallo->isVisible());
        QVERIFY(prompt.Shown().isEmpty());
        QCOMPARE(TKwUserManager::GetInstance().GetCurrentUserID(), TTestHome::Admin()->GetID());
    }

    void loginChecksPassword_data()
    {
        QTest::addColumn<QString>("stored"); // as the database holds it
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("upgraded"); // stored anew in the current form
        QTest::addColumn<bool>("choose");   // must choose his own before he is in
        // Digest of the password with a fixed suffix appended, one of the older stored forms.
        const QString digest =
            TKwHelper::GetHashSHA256(QStringLiteral("geheim") + QStringLiteral("mvd58tq3"));
        const QString argon = TKwPasswortHasher::Schnell().Hash(QStringLiteral("geheim"));
        // The second argument true makes a one-time hash, which forces a new choice after a right
        // login.
        const QString einmal = TKwPasswortHasher::Schnell().Hash(QStringLiteral("geheim"), true);
        QTest::newRow("argon2id, right") << argon << "geheim" << true << false << false;
        QTest::newRow("argon2id, wrong") << argon << "Geheim" << false << false << false;
        // Typing the stored value, or part of it, is never accepted.
        QTest::newRow("argon2id typed literally") << argon << argon.left(64) << false << false << false;
        QTest::newRow("one-time, right") << einmal << "geheim" << true << false << true;
        QTest::newRow("one-time, wrong") << einmal << "geheimx" << false << false << false;
        QTest::newRow("digest, right") << digest << "geheim" << true << true << false;
        QTest::newRow("digest, wrong") << digest << "Geheim" << false << false << false;
        QTest::newRow("digest, empty") << digest << "" << false << false << false;
        QTest::newRow("digest typed literally") << digest << digest.left(10) << false << false << false;
        // A stored value that is no hash matches only the same text and is upgraded on success.
        QTest::newRow("legacy, as typed") << "abc"
                                          << "abc" << true << true << false;
        QTest::newRow("legacy, wrong") << "abc"
                                       << "abcd" << false << false << false;
        // With nothing stored only an empty entry is accepted, and a password must then be chosen.
        QTest::newRow("none, empty") << ""
                                     << "" << true << false << true;
        QTest::newRow("none, something") << ""
                                         << "x" << false << false << false;
    }
    void loginChecksPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, upgraded);
        QFETCH(bool, choose);
        TTestHome home;
        TTestPrompt prompt;
        // Put into the row as an older program left it: a save would
        // already store the current form.
        TKwBoPerson* admin = TTestHome::Admin();
        // Numbered parameters ?1 and ?2 are bound below; SetPasswort then makes memory match the
        // row.
        TOwnDbStatement alt(TKwDBManager::GetInstance().GetConnection(),
                            QStringLiteral("UPDATE \"Person\" SET \"Passwort\"=?1 WHERE \"ID\"=?2;"));
        alt.Bind(1, stored);
        alt.Bind(2, admin->GetID());
        alt.Execute();
        admin->SetPasswort(stored);
        TDlgLogin dlg;
        int gewaehlt = 0;
        // Replaces the new-password dialog: counted, and it succeeds only for the administrator
        // with the typed text as the current password.
        dlg.SetNeuesPasswort([&](TKwBoPerson* obPerson, const QString& sBisher) {
            ++gewaehlt;
            return obPerson == admin && sBisher == typed;
        });
        dlg.InitDialog();
        dlg.show();
        dlg.m_EdtPasswort->setText(typed);
        // done(mrOk) runs the login check at once; an accepted login hides the dialog.
        dlg.done(mrOk);
        QCOMPARE(dlg.isVisible(), !accepted);
        QCOMPARE(gewaehlt, choose ? 1 : 0);
        if (!accepted) {
            QCOMPARE(prompt.LastText(), QStringLiteral("Der Benutzer oder das Passwort ist ungültig!"));
            // A refused password is cleared from the edit.
            QVERIFY(dlg.m_EdtPasswort->text().isEmpty());
        }
        // An older form is replaced at that login, in memory and in the
        // database; the one before is kept nowhere.
        TOwnDbStatement row(TKwDBManager::GetInstance().GetConnection(),
                            QStringLiteral("SELECT \"Passwort\" FROM \"Person\" WHERE \"ID\"=?1;"));
        row.Bind(1, admin->GetID());
        // Step() returns true when a row was read.
        QVERIFY(row.Step());
        const QString gespeichert = row.Text(0);
        QCOMPARE(gespeichert, admin->GetPasswort());
        if (upgraded) {
            // An upgraded value carries the argon2id prefix with version 19 and no longer contains
            // the old form.
            QVERIFY(gespeichert.startsWith(QStringLiteral("$argon2id$v=19$")));
            QVERIFY(!gespeichert.contains(stored));
            QVERIFY(admin->CheckPasswort(typed));
            QVERIFY(!admin->CheckPasswort(typed + QLatin1Char('x')));
        } else {
            // Every other case leaves the row as it was, the one-time and empty forms included.
            QCOMPARE(gespeichert, stored);
        }
    }

    // Wrong passwords are counted in the database, so failures from two workstations add up to one
    // count.
    void wrongPasswordsWaitAcrossWorkstations()
    {
        TTestHome home;
        TTestPrompt prompt;
        // Debug level, so any text logged at a refusal ends up in LogText below.
        TOwnLogger::GetLogger(QStringLiteral("Test")).SetLevel(TOwnLogLevel::debug); // everything logged
        const QString richtig = QStringLiteral("Richtig-Passwort-1");
        TKwBoPerson* mia =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter}, richtig);
        // This workstation: the login dialog. The other: its own connection to the home.
        TDlgLogin dlg;
        dlg.InitDialog();
        dlg.show();
        // Shows the dialog again, chooses Mia and types the password; true when the login was
        // accepted and the dialog hid.
        auto hier = [&](const QString& sPasswort) {
            dlg.show();
            dlg.ShowDialog();
            dlg.m_CbxBenutzer->SetItemIndexID(mia->GetID());
            dlg.m_EdtPasswort->setText(sPasswort);
            dlg.done(mrOk);
            return !dlg.isVisible();
        };
        // The second connection opens the home's database the same way: server database or file
        // with the installation password.
        TOwnDbConnection andereDb;
        if (TTestEnv::IsServer())
            andereDb.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
        else
            andereDb.Open(TKwHelper::GetDBFileName(), TKwInstallation::GetInstance().GetDatenbankPasswort(),
                          false);
        TKwDBTableAnmeldung andererZaehler(andereDb);
        // A second login checker with the fast hasher and the installation salt, counting through
        // the other connection.
        TKwAnmeldung dort(
            andererZaehler, TKwPasswortHasher::Schnell(), [](TKwBoPerson*) {},
            TKwInstallation::GetInstance().GetPasswortSalt());
        using TArt = TKwAnmeldung::TArt;
        const QDateTime start = TOwnClock::Now();

        // Failures one to three here, the fourth there.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!hier(QStringLiteral("falsch-%1").arg(i)));
        QCOMPARE(dort.Anmelden(*mia, QStringLiteral("falsch-3")).eArt, TArt::Falsch);
        // the fifth, counted from both: from now on each try waits
        const TKwAnmeldung::TErgebnis fuenfter = dort.Anmelden(*mia, QStringLiteral("falsch-4"));
        // After the fifth failure each further try waits 30 seconds.
        QCOMPARE(fuenfter.eArt, TArt::Falsch);
        QCOMPARE(fuenfter.iWarteSekunden, qint64(30));
        // even the right password is not looked at, here or there
        QVERIFY(!hier(richtig));
        QCOMPARE(
            prompt.LastText(),
            QStringLiteral("Zu viele falsche Passwörter für diesen Benutzer: bitte in 30 Sekunden erneut "
                           "versuchen."));
        // At 29 seconds one second remains, and even the right password comes back Gesperrt.
        TOwnClock::SetFixed(start.addSecs(29));
        const TKwAnmeldung::TErgebnis gesperrt = dort.Anmelden(*mia, richtig);
        QCOMPARE(gesperrt.eArt, TArt::Gesperrt);
        QCOMPARE(gesperrt.iWarteSekunden, qint64(1));
        // after the wait one try is looked at; wrong, the wait doubles
        TOwnClock::SetFixed(start.addSecs(30));
        // Wrong again at 30 seconds doubles the wait to 60.
        QVERIFY(!hier(QStringLiteral("falsch-5")));
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("Der Benutzer oder das Passwort ist ungültig!\r\n\r\nZu viele "
                                "falsche Passwörter: bitte in 60 Sekunden erneut versuchen."));
        // That wait runs from 30 to 90 seconds: at 89 still locked, at 90 the right password logs
        // in.
        TOwnClock::SetFixed(start.addSecs(89));
        QCOMPARE(dort.Anmelden(*mia, richtig).eArt, TArt::Gesperrt);
        TOwnClock::SetFixed(start.addSecs(90));
        QCOMPARE(dort.Anmelden(*mia, richtig).eArt, TArt::Angemeldet);
        // a right one clears the count for every workstation
        QCOMPARE(TKwDBManager::GetInstance().GetAnmeldung().Lesen(mia->GetID()).iFehlversuche, 0);
        // With the count cleared the right password also works here.
        QVERIFY(hier(richtig));
        // each refusal is logged with the user, never what was typed
        const QString log = home.LogText();
        // The log names user and ID and contains no typed password, wrong or right.
        QVERIFY(log.contains(
            QStringLiteral("Anmeldung von \"Muster Mia\" (ID %1) abgewiesen").arg(mia->GetID())));
        QVERIFY(!log.contains(QStringLiteral("falsch-")));
        QVERIFY(!log.contains(richtig));
    }

    // Each row gives old, new and repeated password and the expected prompt, empty when the change
    // succeeds.
    void passwordChangeRules_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<QString>("neu2");
        QTest::addColumn<QString>("message");
        const QString neuUngueltig = QStringLiteral(
            "Neues Kennwort ungültig!\r\n\r\nBitte 2x gleich eingeben und min. 10 Zeichen lang!");
        QTest::newRow("valid") << "Alt-Passwort-1"
                               << "Neu-Passwort-1"
                               << "Neu-Passwort-1"
                               << "";
        // Exactly ten characters pass and nine fail, so the default minimum of 10 is inclusive.
        QTest::newRow("ten characters") << "Alt-Passwort-1"
                                        << "0123456789"
                                        << "0123456789"
                                        << "";
        QTest::newRow("old wrong") << "falsch"
                                   << "Neu-Passwort-1"
                                   << "Neu-Passwort-1"
                                   << "Altes Passwort ungültig!";
        QTest::newRow("same as old") << "Alt-Passwort-1"
                                     << "Alt-Passwort-1"
                                     << "Alt-Passwort-1" << neuUngueltig;
        QTest::newRow("nine characters") << "Alt-Passwort-1"
                                         << "012345678"
                                         << "012345678" << neuUngueltig;
        QTest::newRow("repetition differs") << "Alt-Passwort-1"
                                            << "Neu-Passwort-1"
                                            << "Neu-Passwort-2" << neuUngueltig;
        // Upper case "MUSTERMANN MIA" is still refused as the user's own name.
        QTest::newRow("the own name") << "Alt-Passwort-1"
                                      << "MUSTERMANN MIA"
                                      << "MUSTERMANN MIA"
                                      << "Neues Kennwort ungültig!\r\n\r\nDer Name des Benutzers ist kein "
                                         "Passwort.";
    }
    void passwordChangeRules()
    {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        QFETCH(QString, neu2);
        QFETCH(QString, message);
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Mustermann"),
                                               {kwfMitarbeiter}, QStringLiteral("Alt-Passwort-1"));
        TTestHome::LoginAs(ma);
        TDlgPasswortChange dlg;
        dlg.InitDialog();
        TKwBoPerson* person = ma;
        OnNextModal([&](QWidget*) {
            // someone without function 1 changes only the own password
            QVERIFY(!dlg.m_CbxBenutzer->isEnabled());
            QVERIFY(!dlg.m_BtnReset->isVisible());
            dlg.m_EdtPasswortOld->setText(alt);
            dlg.m_EdtPasswortNew->setText(neu);
            dlg.m_EdtPasswortNew2->setText(neu2);
            dlg.BtnOk()->click();
            // After a refused rule the dialog stays open; reject() ends ShowModal with mrCancel.
            if (dlg.isVisible()) {
                // the edits are cleared for the next try
                QVERIFY(dlg.m_EdtPasswortNew->text().isEmpty());
                dlg.reject();
            }
        });
        const int result = dlg.ShowModal(person);
        QCOMPARE(result, message.isEmpty() ? int(mrOk) : int(mrCancel));
        QCOMPARE(prompt.LastText(), message);
        // On success the new password works; on refusal the old one still does.
        QCOMPARE(ma->CheckPasswort(message.isEmpty() ? neu : QStringLiteral("Alt-Passwort-1")), true);
        // his own choice: nothing to change at the next login
        QVERIFY(!TKwPasswortHasher::IsEinmal(ma->GetPasswort()));
    }

    // With the minimum set to 14, "Neu-Passwort1" with its 13 characters is refused and the prompt
    // names 14.
    void minimumLengthIsASetting()
    {
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::Accessor().GetEinstellungen().SetPasswortMinLaenge(14);
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("Alt-Passwort-1"));
        TTestHome::LoginAs(ma);
        TDlgPasswortChange dlg;
        dlg.InitDialog();
        TKwBoPerson* person = ma;
        OnNextModal([&](QWidget*) {
            dlg.m_EdtPasswortOld->setText(QStringLiteral("Alt-Passwort-1"));
            dlg.m_EdtPasswortNew->setText(QStringLiteral("Neu-Passwort1"));
            dlg.m_EdtPasswortNew2->setText(QStringLiteral("Neu-Passwort1"));
            dlg.BtnOk()->click();
            // The refused click leaves the dialog open; reject() ends it.
            dlg.reject();
        });
        QCOMPARE(dlg.ShowModal(person), int(mrCancel));
        QCOMPARE(prompt.LastText(),
                 QStringLiteral(
                     "Neues Kennwort ungültig!\r\n\r\nBitte 2x gleich eingeben und min. 14 Zeichen lang!"));
    }

    // An administrator resets Mia's password to a random one-time value, which also clears her
    // homepage password.
    void resetPasswordWorksOnceAndForcesChange()
    {
        TTestHome home;
        TTestPrompt prompt;
        TOwnLogger::GetLogger(QStringLiteral("Test")).SetLevel(TOwnLogLevel::debug); // everything logged
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("Alt-Passwort-1"));
        // she records on the homepage, which knows her old password
        TKwBoGruppe* online = TTestHome::AddGruppe(QStringLiteral("Online"), {ma}, {});
        // Mia is in an online group and has a homepage password, so the reset has a second place
        // to clear.
        online->SetMitOnline(true);
        TTestHome::Accessor().Save(online);
        ma->SetPasswortHomepage(TKwHelper::GetPasswortHash(QStringLiteral("Alt-Passwort-1")));
        TTestHome::Accessor().Save(ma);
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgPasswortChange dlg;
        dlg.InitDialog();
        // Queued answers: No for the first reset click, Yes for the second.
        prompt.Answer(TOwnPromptResult::No);
        prompt.Answer(TOwnPromptResult::Yes);
        OnNextModal([&](QWidget*) {
            QVERIFY(dlg.m_CbxBenutzer->isEnabled());
            QVERIFY(dlg.m_BtnReset->isVisible());
            dlg.m_CbxBenutzer->SetItemIndexID(ma->GetID());
            dlg.m_BtnReset->click(); // No: nothing happens
            QVERIFY(dlg.isVisible());
            dlg.m_BtnReset->click();
        });
        // AendernUndSpeichern with the administrator ends with mrOk after the reset.
        QCOMPARE(dlg.AendernUndSpeichern(TTestHome::Accessor(), TTestHome::Admin()), int(mrOk));
        QCOMPARE(prompt.Shown().at(0).sText,
                 QStringLiteral("Soll das Passwort für \"Muster Mia\" wirklich zurückgesetzt "
                                "werden?"));
        // a new random one, shown once to the administrator
        static const QRegularExpression info(
            QStringLiteral("^Das Passwort wird auf \"([a-hjkmnp-zA-HJ-NP-Z2-9]{12})\" "
                           "zurückgesetzt\\.\r\n\r\nEs gilt für eine "
                           "Anmeldung: dabei wählt \"Muster Mia\" ein eigenes Passwort\\.$"));
        // The regex expects 12 characters with i, l, o, I, O, 0 and 1 left out of its ranges.
        const QRegularExpressionMatch treffer = info.match(prompt.LastText());
        QVERIFY2(treffer.hasMatch(), qPrintable(prompt.LastText()));
        const QString einmal = treffer.captured(1);
        QVERIFY(TKwPasswortHasher::IsEinmal(ma->GetPasswort()));
        QVERIFY(!ma->CheckPasswort(QStringLiteral("Alt-Passwort-1")));
        QCOMPARE(ma->GetPasswortHomepage(), QString()); // nor on the homepage
        // The generated password is not written to the log.
        QVERIFY(!home.LogText().contains(einmal));
        // a second reset gives another
        QVERIFY(einmal != KwPasswortRegeln::EinmalPasswort());

        // Mia logs in with it: before she is in, she chooses her own; Cancel
        // leaves her out.
        TKwUserManager::GetInstance().SetCurrentUser(nullptr);
        TDlgLogin login;
        login.InitDialog();
        login.show();
        bool gefragt = false;
        // Selects Mia and types the password; result 0 keeps an earlier mrOk from counting, and
        // fnNeu, when given, handles the new-password dialog that must appear.
        auto anmelden = [&](const QString& sPasswort,
                            const std::function<void(TDlgPasswortChange*)>& fnNeu) -> bool {
            login.ShowDialog();
            login.m_CbxBenutzer->SetItemIndexID(ma->GetID());
            login.m_EdtPasswort->setText(sPasswort);
            login.setResult(0);
            gefragt = false;
            if (fnNeu)
                OnNextModal([&](QWidget* obModal) {
                    auto* neu = qobject_cast<TDlgPasswortChange*>(obModal);
                    QVERIFY(neu);
                    gefragt = true;
                    QVERIFY(!neu->m_CbxBenutzer->isEnabled());
                    QCOMPARE(neu->m_CbxBenutzer->GetItemIndexID(), ma->GetID());
                    fnNeu(neu);
                });
            login.done(mrOk);
            return login.result() == mrOk;
        };
        // Cancel in that dialog leaves her out, and the password stays one-time.
        QVERIFY(!anmelden(einmal, [](TDlgPasswortChange* obNeu) { obNeu->BtnAbbruch()->click(); }));
        QVERIFY(gefragt);
        QVERIFY(TKwPasswortHasher::IsEinmal(ma->GetPasswort()));
        QVERIFY(anmelden(einmal, [](TDlgPasswortChange* obNeu) {
            obNeu->m_EdtPasswortNew->setText(QStringLiteral("Mias-Passwort-7"));
            obNeu->m_EdtPasswortNew2->setText(QStringLiteral("Mias-Passwort-7"));
            obNeu->BtnOk()->click();
        }));
        QVERIFY(gefragt);
        QCOMPARE(TKwUserManager::GetInstance().GetCurrentUserID(), ma->GetID());
        QVERIFY(!TKwPasswortHasher::IsEinmal(ma->GetPasswort()));
        // her own goes to the homepage
        QCOMPARE(ma->GetPasswortHomepage(), TKwHelper::GetPasswortHash(QStringLiteral("Mias-Passwort-7")));
        // the one-time password is spent
        QVERIFY(!anmelden(einmal, {}));
        QCOMPARE(prompt.LastText(), QStringLiteral("Der Benutzer oder das Passwort ist ungültig!"));
        QVERIFY(anmelden(QStringLiteral("Mias-Passwort-7"), {}));
    }

    // The administrator picks Mia in the combo and types her current and new password.
    void passwordSetForAnotherIsChangedAtHisLogin()
    {
        // The administrator sets Mia's password: she replaces it at her next login.
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("Alt-Passwort-1"));
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgPasswortChange dlg;
        dlg.InitDialog();
        TKwBoPerson* person = TTestHome::Admin();
        OnNextModal([&](QWidget*) {
            dlg.m_CbxBenutzer->SetItemIndexID(ma->GetID());
            dlg.m_EdtPasswortOld->setText(QStringLiteral("Alt-Passwort-1"));
            dlg.m_EdtPasswortNew->setText(QStringLiteral("Vom-Admin-2026"));
            dlg.m_EdtPasswortNew2->setText(QStringLiteral("Vom-Admin-2026"));
            dlg.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(person), int(mrOk));
        // ShowModal writes the chosen user back into person.
        QCOMPARE(person, ma);
        // Set by someone else, the password is one-time yet matches what was typed.
        QVERIFY(TKwPasswortHasher::IsEinmal(ma->GetPasswort()));
        QVERIFY(ma->CheckPasswort(QStringLiteral("Vom-Admin-2026")));
    }

    // A fresh home needs the agreement: OK is enabled only while the box is ticked, and No to the
    // cancel question keeps the dialog as it was.
    void eulaAcceptedOnce()
    {
        TTestHome home;
        TTestPrompt prompt;
        QVERIFY(TTestHome::Accessor().GetEulaListe().IsEulaZustimmungNoetig());
        prompt.Answer(TOwnPromptResult::No);
        bool shown = false;
        OnNextModal([&](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgEula*>(obModal);
            QVERIFY(dlg);
            shown = true;
            QVERIFY(dlg->m_MemEula->toPlainText().contains(QStringLiteral("Version 1.1")));
            QVERIFY(
                dlg->m_LblLinkEula->text().contains(QStringLiteral("/download/Lizenzvertrag-morvendo.pdf")));
            QVERIFY(!dlg->BtnOk()->isEnabled());
            dlg->m_CbxZustimmung->setChecked(true);
            QVERIFY(dlg->BtnOk()->isEnabled());
            dlg->m_CbxZustimmung->setChecked(false);
            QVERIFY(!dlg->BtnOk()->isEnabled());
            dlg->BtnAbbruch()->click(); // answered No: stays open as it was
            QVERIFY(dlg->isVisible());
            QVERIFY(!dlg->m_CbxZustimmung->isChecked());
            dlg->m_CbxZustimmung->setChecked(true);
            dlg->BtnOk()->click();
        });
        // Accepting returns true and stores one row with version 1.1.
        QVERIFY(TKwEulaManager::GetInstance().ProcessValidateEula());
        QVERIFY(shown);
        QCOMPARE(prompt.LastText(), TDlgEula::AbbruchFrage());
        QCOMPARE(TTestHome::Accessor().GetEulaListe().Count(), 1);
        QCOMPARE(TTestHome::Accessor().GetEulaListe().GetItem(0)->GetVersion(), 1.1);
        // stored: a restart asks no more
        TKwEulaManager::DestroyInstance();
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        QVERIFY(TKwEulaManager::GetInstance().ProcessValidateEula());
        TKwEulaManager::DestroyInstance();
    }

    // Yes to the cancel question refuses: false and nothing stored.
    void eulaRefused()
    {
        TTestHome home;
        TTestPrompt prompt;
        prompt.Answer(TOwnPromptResult::Yes);
        OnNextModal([](QWidget* obModal) { static_cast<TDlgEula*>(obModal)->BtnAbbruch()->click(); });
        QVERIFY(!TKwEulaManager::GetInstance().ProcessValidateEula());
        QCOMPARE(TTestHome::Accessor().GetEulaListe().Count(), 0);
        TKwEulaManager::DestroyInstance();
    }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
