// Renders the windows on the demo home into build/screenshots/, so that the
// program can be looked at without a display.
#include "DlgEula.h"
#include "DlgJournal.h"
#include "DlgPerson.h"
#include "DlgQuali.h"
#include "DlgLogin.h"
#include "DlgPasswortChange.h"
#include "KwSeedGenerator.h"
#include "OwnListView.h"
#include "TestHome.h"
#include "WinMain.h"
#include "WinMainRibbon.h"

#include <QCheckBox>
#include <QDir>
#include <QTest>

class TstScreenshots : public QObject
{
    Q_OBJECT

    static void Save(QWidget* obWidget, const QString& sName)
    {
        QApplication::processEvents();
        const QString dir = QStringLiteral(MORVENDO_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        const QPixmap shot = obWidget->grab();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(dir + QLatin1Char('/') + sName + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void demoHome()
    {
        TTestHome home;
        TKwSeedGenerator(TKwSeedOptions::Demo()).Fill();
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TTestHome::Accessor().WaitForProfilBildThread();

        TDlgLogin login;
        login.InitDialog();
        login.ShowDialog();
        login.show();
        Save(&login, QStringLiteral("login"));
        login.hide();

        TTestHome::LoginAs(TTestHome::Admin());
        TDlgEula eula;
        eula.InitDialog();
        eula.ShowDialog();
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
        QVERIFY(win.LivJournal()->Model()->RowCount() > 100);
        const QStringList names = {QStringLiteral("person"), QStringLiteral("gruppe"), QStringLiteral("journal"),
                                   QStringLiteral("extras"), QStringLiteral("quali")};
        QCOMPARE(win.Ribbon()->PageCount(), names.size());
        for (int page = 0; page < names.size(); ++page) {
            win.Ribbon()->SetCurrentPage(page);
            Save(&win, QStringLiteral("main-") + names.at(page));
        }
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
        for (TKwBoJournal* j : TTestHome::Accessor().GetJournalListe())
            if (j->GetAnhangListe().CountAktive() > 0 && j->GetJournalKindListe().Count() == 2 && j->GetEinstufungID() > 0)
                journal = j;
        QVERIFY(journal);
        TDlgJournal dlgJournal;
        dlgJournal.InitDialog();
        dlgJournal.SetBoNotiz(journal);
        dlgJournal.ShowDialog();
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
    }
};

QTEST_MAIN(TstScreenshots)
#include "tst_screenshots.moc"
