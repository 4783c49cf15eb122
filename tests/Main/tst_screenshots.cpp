// Renders the windows on the demo home into build/screenshots/, so that the
// program can be looked at without a display.
#include "DlgEula.h"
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
};

QTEST_MAIN(TstScreenshots)
#include "tst_screenshots.moc"
