// Renders the windows on the demo home into build/screenshots/, so that the
// program can be looked at without a display.
#include "DlgDrucken.h"
#include "DlgEinstellungen.h"
#include "DlgEinstufungEdit.h"
#include "DlgEula.h"
#include "DlgGruppe.h"
#include "DlgHistory.h"
#include "DlgJournal.h"
#include "DlgJournalVorlage.h"
#include "DlgJournalVorlageListe.h"
#include "DlgListeEinstufung.h"
#include "DlgListeWohngruppe.h"
#include "DlgLogin.h"
#include "DlgNotizTitelEdit.h"
#include "DlgNotizTitelListe.h"
#include "DlgPasswortChange.h"
#include "DlgPerson.h"
#include "DlgQuali.h"
#include "DlgQualiVorlage.h"
#include "DlgQualiVorlageListe.h"
#include "DlgServerDatenbank.h"
#include "DlgSperre.h"
#include "DlgStatistic.h"
#include "DlgSystemInfo.h"
#include "DlgVersion.h"
#include "DlgVersion3rdParty.h"
#include "DlgWohngruppeEdit.h"
#include "KwBoGruppe.h"
#include "KwBoGruppePerson.h"
#include "KwSeedGenerator.h"
#include "ModalDriver.h"
#include "OwnListView.h"
#include "TestHome.h"
#include "WinMain.h"
#include "WinMainProfilBild.h"
#include "WinMainRibbon.h"
#include "WinMainSperre.h"

#include <QPainter>
#include <QPushButton>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

class TstScreenshots : public QObject
{
    Q_OBJECT

    static void Save(QWidget* obWidget, const QString& sName)
    {
        // Runs pending events first, so that a resize, a page change or a newly shown widget is
        // laid out and painted before the picture is taken.
        QApplication::processEvents();
        const QString dir = QStringLiteral(MORVENDO_SCREENSHOT_DIR);
        // mkpath also returns true when the directory already exists, so each call may repeat it.
        QVERIFY(QDir().mkpath(dir));
        const QPixmap shot = obWidget->grab();
        // Inside a helper, a failing QVERIFY returns only from Save; the calling slot goes on, but
        // the test is marked failed.
        QVERIFY(!shot.isNull());
        // The file is the directory, a slash, the name and ".png", so a later shot with the same
        // name writes to the same path.
        QVERIFY(shot.save(dir + QLatin1Char('/') + sName + QStringLiteral(".png")));
    }

    // Opens a modal dialog, takes its picture as soon as it shows and
    // closes it again with "Abbrechen".
    template <class F> static void ShotModal(const QString& sName, F&& fnOpen)
    {
        // Set by the callback; it stays false if no modal widget showed while fnOpen ran.
        bool taken = false;
        // The callback is registered before fnOpen, because the dialog only shows from inside
        // fnOpen.
        OnNextModal([&](QWidget* obModal) {
            Save(obModal, sName);
            taken = true;
            // The modal widget is cast to QDialog and ended with mrCancel, which lets fnOpen
            // return.
            static_cast<QDialog*>(obModal)->done(mrCancel);
        });
        fnOpen();
        // Names the shot whose dialog never showed.
        QVERIFY2(taken, qPrintable(sName));
    }

private Q_SLOTS:
    // initTestCase runs once before every other slot, so all pictures use Swiss German formats for
    // dates and numbers, whatever the machine's own locale.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void demoHome()
    {
        TTestHome home;
        // Fills the home with demo data, then reloads it so the windows read what was stored; the
        // wait keeps the grabs from racing the ProfilBild thread.
        TKwSeedGenerator(TKwSeedOptions::Demo()).Fill();
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TTestHome::Accessor().WaitForProfilBildThread();

        TDlgLogin login;
        login.InitDialog();
        login.ShowDialog();
        // show() makes the dialog visible without a modal loop, so it can be grabbed and hidden
        // again straight away.
        login.show();
        Save(&login, QStringLiteral("login"));
        login.hide();

        TTestHome::LoginAs(TTestHome::Admin());
        TDlgEula eula;
        eula.InitDialog();
        eula.ShowDialog();
        // Checked so that the picture shows the agreement as accepted.
        eula.m_CbxZustimmung->setChecked(true);
        eula.show();
        Save(&eula, QStringLiteral("eula"));
        eula.hide();

        TDlgPasswortChange passwort;
        passwort.InitDialog();
        passwort.ShowDialog();
        passwort.show();
        Save(&passwort, QStringLiteral("passwort"));
        passwort.hide();

        TWinMain win;
        win.resize(1500, 900);
        win.show();
        // Guards against empty demo data: the journal list must hold more than 100 rows before
        // anything is saved.
        QVERIFY(win.LivJournal()->Model()->RowCount() > 100);
        const QStringList names = {QStringLiteral("person"), QStringLiteral("gruppe"),
                                   QStringLiteral("journal"), QStringLiteral("extras"),
                                   QStringLiteral("quali")};
        // Ties the names to the ribbon's pages one to one; adding a page makes this fail until its
        // name is added.
        QCOMPARE(win.Ribbon()->PageCount(), names.size());
        for (int page = 0; page < names.size(); ++page) {
            win.Ribbon()->SetCurrentPage(page);
            Save(&win, QStringLiteral("main-") + names.at(page));
        }
        // the small screens: every page at their sizes
        for (const QSize& bildschirm : {QSize(1024, 768), QSize(1366, 768)}) {
            win.resize(bildschirm);
            for (int page = 0; page < names.size(); ++page) {
                win.Ribbon()->SetCurrentPage(page);
                // For example the person page at the first size is saved as
                // "main-person-1024x768".
                Save(&win, QStringLiteral("main-%1-%2x%3")
                               .arg(names.at(page))
                               .arg(bildschirm.width())
                               .arg(bildschirm.height()));
            }
        }
        // a laptop: everything on the screen, the strip with a dozen children
        QVERIFY(win.ProfilBildStrip()->Tiles().size() >= 12);
        win.resize(1366, 768);
        win.Ribbon()->SetCurrentPage(kwdtJournal);
        // one child hidden, as a care worker might have left it
        QTest::mouseClick(static_cast<QWidget*>(win.ProfilBildStrip()->Tiles().at(2)->Bild()),
                          Qt::LeftButton);
        Save(&win, QStringLiteral("main-journal-1366x768-ausgeblendet"));

        // the lock of a session left alone, as the screen shows it: the
        // window without its contents, the lock in the middle
        win.resize(1024, 768);
        // The lock must be on before the grab, so that the window is pictured without its
        // contents.
        win.Sperre()->Sperren();
        QVERIFY(win.Sperre()->IsGesperrt());
        QApplication::processEvents();
        QPixmap bildschirm = win.grab();
        // (this window has no login to offer; the program's has, and with it
        // the button for another user)
        win.Sperre()->SperrDialog()->m_BtnAndererBenutzer->show();
        QApplication::processEvents();
        // The lock dialog is grabbed apart from the window and painted onto the window's picture,
        // because the window's own grab is taken without it.
        const QPixmap sperre = win.Sperre()->SperrDialog()->grab();
        QPainter maler(&bildschirm);
        // Centres the lock: with a 1024×768 window and a 400×300 dialog the corner is (312, 234).
        const QPoint ecke((bildschirm.width() - sperre.width()) / 2,
                          (bildschirm.height() - sperre.height()) / 2);
        maler.drawPixmap(ecke, sperre);
        // the window's edge, which the platform would draw
        maler.setPen(Qt::darkGray);
        // A stroked rectangle is one pixel wider and higher than its QRect, so moving the top-left
        // out by one pixel puts the frame just outside the pasted picture on all four sides.
        maler.drawRect(QRect(ecke, sperre.size()).adjusted(-1, -1, 0, 0));
        maler.end();
        // Saved directly, not through Save, because the composed picture belongs to no widget; the
        // directory exists from the earlier Save calls in this slot.
        QVERIFY(bildschirm.save(QStringLiteral(MORVENDO_SCREENSHOT_DIR "/sperre-1024x768.png")));
    }

    void printAndStatistics()
    {
        TTestHome home;
        TKwSeedGenerator(TKwSeedOptions::Demo()).Fill();
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TTestHome::Accessor().WaitForProfilBildThread();
        TTestHome::LoginAs(TTestHome::Admin());

        TDlgStatistic statistik;
        statistik.InitDialog();
        statistik.ShowDialog();
        statistik.show();
        for (const auto& [seite, name] :
             {std::pair{0, "kind"}, std::pair{1, "erfasser"}, std::pair{2, "einstufung"}}) {
            // Page index and file suffix go together: 0 is "kind", 1 "erfasser", 2 "einstufung".
            statistik.m_PageControl->setCurrentIndex(seite);
            Save(&statistik, QStringLiteral("dlg-statistik-") + QLatin1String(name));
        }
        statistik.hide();

        // A staff member of the first group, so that the children list holds
        // the children of the groups.
        const TKwBoGruppe* gruppe = TTestHome::Accessor().GetGruppeListe().GetItem(0);
        // Logs in each kwgptMitarbeiter member in turn, so the last one in the group's list stays
        // logged in; without any, the Admin stays.
        for (const TKwBoGruppePerson* mitglied : gruppe->GetGruppePersonListe())
            if (mitglied->GetTyp() == kwgptMitarbeiter)
                TTestHome::LoginAs(
                    TTestHome::Accessor().GetPersonListe().GetPersonWithNr(mitglied->GetPersonID()));
        TDlgDrucken drucken;
        drucken.InitDialog();
        // The init-capture copies the structured binding into the lambda; before C++20 a lambda
        // cannot capture a structured binding by name.
        for (const auto& [typ, name] : {std::pair{kwdtPerson, "adressliste"},
                                        std::pair{kwdtJournal, "journal"}, std::pair{kwdtQuali, "quali"}})
            ShotModal(QStringLiteral("dlg-drucken-") + QLatin1String(name),
                      [&, typ = typ] { drucken.ShowModal(typ); });
    }

    void infoDialogs()
    {
        TTestHome home;
        TDlgHistory history;
        history.InitDialog();
        TDlgSystemInfo systemInfo;
        systemInfo.InitDialog();
        TDlgVersion3rdParty frameworks;
        frameworks.InitDialog();
        // The three dialogs are declared before version, so they are destroyed after it.
        TDlgVersion version(KwEditDialog(history), KwEditDialog(systemInfo), KwEditDialog(frameworks));
        version.InitDialog();
        ShotModal(QStringLiteral("dlg-info-version"), [&] { version.Execute(); });
        ShotModal(QStringLiteral("dlg-info-history"), [&] { history.Execute(); });
        ShotModal(QStringLiteral("dlg-info-systeminfo"), [&] { systemInfo.Execute(); });
        ShotModal(QStringLiteral("dlg-info-frameworks"), [&] { frameworks.Execute(); });
    }

    void masterDataDialogs()
    {
        TTestHome home;
        TKwSeedGenerator(TKwSeedOptions::Demo()).Fill();
        TTestHome::LoginAs(TTestHome::Admin());
        TKwDataAccessor& accessor = TTestHome::Accessor();
        TDlgEinstufungEdit einstufung;
        einstufung.InitDialog();
        TDlgListeEinstufung einstufungen(KwEditDialog(einstufung));
        einstufungen.InitDialog();
        ShotModal(QStringLiteral("dlg-einstufungen"),
                  [&] { einstufungen.ShowModal(accessor.GetEinstufungListe()); });
        ShotModal(QStringLiteral("dlg-einstufung"),
                  [&] { einstufung.ShowModal(*accessor.GetEinstufungListe().GetItem(2)); });
        TDlgWohngruppeEdit wohngruppe;
        wohngruppe.InitDialog();
        TDlgListeWohngruppe wohngruppen(KwEditDialog(wohngruppe));
        wohngruppen.InitDialog();
        ShotModal(QStringLiteral("dlg-wohngruppen"),
                  [&] { wohngruppen.ShowModal(accessor.GetWohngruppeListe()); });
        ShotModal(QStringLiteral("dlg-wohngruppe"),
                  [&] { wohngruppe.ShowModal(*accessor.GetWohngruppeListe().GetItem(0)); });
        TDlgEinstellungen einstellungen;
        einstellungen.InitDialog();
        ShotModal(QStringLiteral("dlg-einstellungen"),
                  [&] { einstellungen.ShowModal(accessor.GetEinstellungen()); });
        TDlgServerDatenbank server;
        server.InitDialog();
        TOwnDbServerConfig ziel;
        ziel.sServer = QStringLiteral("db.heim.example");
        ziel.sName = QStringLiteral("morvendo");
        ziel.sBenutzer = QStringLiteral("morvendo");
        ShotModal(QStringLiteral("dlg-server-datenbank"), [&] { server.ShowModal(ziel); });

        auto* vorlage = new TKwBoJournalVorlage;
        // The template needs a type, taken from the ID of the first NotizTitel.
        vorlage->SetTyp(accessor.GetNotizTitelListe().GetItem(0)->GetID());
        vorlage->SetTitel(QStringLiteral("Wochenrückblick"));
        vorlage->SetNotiz(
            QStringLiteral("Was lief gut?\nWas war schwierig?\nAbmachungen für nächste Woche:"));
        // Saved through the accessor so that the list dialog below finds it in
        // GetJournalVorlageListe.
        accessor.Save(vorlage);
        TDlgJournalVorlage vorlageDlg;
        vorlageDlg.InitDialog();
        TDlgJournalVorlageListe vorlagen(KwEditDialog(vorlageDlg));
        vorlagen.InitDialog();
        ShotModal(QStringLiteral("dlg-journalvorlagen"),
                  [&] { vorlagen.ShowModal(accessor.GetJournalVorlageListe()); });
        ShotModal(QStringLiteral("dlg-journalvorlage"), [&] { vorlageDlg.ShowModal(vorlage); });
        TDlgNotizTitelEdit titelEdit;
        titelEdit.InitDialog();
        TDlgNotizTitelListe titel(KwEditDialog(titelEdit));
        titel.InitDialog();
        ShotModal(QStringLiteral("dlg-typen-titel"), [&] { titel.ShowModal(accessor.GetNotizTitelListe()); });
        ShotModal(QStringLiteral("dlg-typ-titel"),
                  [&] { titelEdit.ShowModal(accessor.GetNotizTitelListe().GetItem(1)); });
        TDlgQualiVorlage qualiVorlageDlg;
        qualiVorlageDlg.InitDialog();
        TDlgQualiVorlageListe qualiVorlagen(KwEditDialog(qualiVorlageDlg));
        qualiVorlagen.InitDialog();
        ShotModal(QStringLiteral("dlg-qualivorlagen"),
                  [&] { qualiVorlagen.ShowModal(accessor.GetQualiVorlageListe()); });
        // A fresh template that is never saved; the slot frees it right after its shot.
        auto* qualiVorlage = new TKwBoQualiVorlage;
        ShotModal(QStringLiteral("dlg-qualivorlage"), [&] { qualiVorlageDlg.ShowModal(qualiVorlage); });
        delete qualiVorlage;
        TDlgGruppe gruppe;
        gruppe.InitDialog();
        ShotModal(QStringLiteral("dlg-gruppe"),
                  [&] { gruppe.ShowModal(accessor.GetGruppeListe().GetItem(0)); });
    }

    void entryDialogs()
    {
        TTestHome home;
        TKwSeedGenerator(TKwSeedOptions::Demo()).Fill();
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TTestHome::Accessor().WaitForProfilBildThread();
        TTestHome::LoginAs(TTestHome::Admin());

        // a journal entry with a rating, an attachment and two children
        TKwBoJournal* journal = nullptr;
        // The loop does not stop, so the last journal that matches is taken, not the first.
        for (TKwBoJournal* j : TTestHome::Accessor().GetJournalListe())
            if (j->GetAnhangListe().CountAktive() > 0 && j->GetJournalKindListe().Count() == 2 &&
                j->GetEinstufungID() > 0)
                journal = j;
        // Fails when the demo data has no journal with an active attachment, exactly two children
        // and an Einstufung.
        QVERIFY(journal);
        TDlgJournal dlgJournal;
        dlgJournal.InitDialog();
        dlgJournal.SetBoNotiz(journal);
        dlgJournal.ShowDialog();
        // The same order as for the other entry dialogs: set the object, ShowDialog, LoadData,
        // then show for the grab.
        dlgJournal.LoadData();
        dlgJournal.resize(900, 760);
        dlgJournal.show();
        Save(&dlgJournal, QStringLiteral("dlg-journal"));
        dlgJournal.hide();

        TKwBoQuali* quali = TTestHome::Accessor().GetQualiListe().GetItem(0);
        TDlgQuali dlgQuali;
        dlgQuali.InitDialog();
        dlgQuali.SetBoNotiz(quali);
        dlgQuali.ShowDialog();
        dlgQuali.LoadData();
        dlgQuali.resize(900, 700);
        dlgQuali.show();
        Save(&dlgQuali, QStringLiteral("dlg-quali"));
        dlgQuali.hide();

        // a present child with a picture
        TKwBoPerson* kind = nullptr;
        // As with the journal, the last present child found is used.
        for (TKwBoPerson* p : TTestHome::Accessor().GetPersonListe())
            if (p->IsFunktionSet(kwfKlient) && p->IsPersonNichtAusgetreten())
                kind = p;
        QVERIFY(kind);
        TDlgPerson dlgPerson;
        dlgPerson.InitDialog();
        dlgPerson.SetBoPerson(kind);
        dlgPerson.ShowDialog();
        dlgPerson.LoadData();
        dlgPerson.show();
        Save(&dlgPerson, QStringLiteral("dlg-person"));
        dlgPerson.hide();

        // a long double name, as many children have
        TKwBoPerson lang;
        lang.SetName(QStringLiteral("Hohenstein-Zimmermann"));
        lang.SetVorname(QStringLiteral("Anna-Katharina Maria"));
        lang.SetStrasse(QStringLiteral("Obere Bahnhofstrasse 128b"));
        lang.SetOrt(QStringLiteral("Rapperswil-Jona"));
        lang.SetSozialVersNr(QStringLiteral("756.1234.5678.97"));
        lang.SetFunktionen({kwfKlient});
        lang.SetGeburtsdatum(OwnDateTime::FromDate(QDate(2011, 4, 9)));
        lang.SetGueltigVon(OwnDateTime::FromDate(QDate(2024, 8, 12)));
        dlgPerson.SetBoPerson(&lang);
        dlgPerson.ShowDialog();
        dlgPerson.LoadData();
        dlgPerson.show();
        Save(&dlgPerson, QStringLiteral("dlg-person-langer-name"));
        dlgPerson.hide();
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in the order
// they are declared.
QTEST_MAIN(TstScreenshots)
#include "tst_screenshots.moc"
