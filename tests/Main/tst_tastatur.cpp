// Every window by keyboard and for screen readers: access keys that are
// unique per window and combo boxes that read the label they stand beside.
#include "DlgRegistry.h"
#include "KwStartup.h"
#include "OwnAccessible.h"
#include "TestHome.h"
#include "TestPrompt.h"
#include "WinMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The access key of a caption ("&Name" -> 'N'), 0 when it has none.
QChar Zugriffstaste(const QString& sCaption)
{
    for (qsizetype i = 0; i + 1 < sCaption.size(); ++i) {
        if (sCaption[i] != QLatin1Char('&'))
            continue;
        if (sCaption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return sCaption[i + 1].toUpper();
    }
    return QChar();
}

// The captions of what the window shows now, each with the key it claims.
QStringList Doppelte(QWidget* obWindow)
{
    QMultiMap<QChar, QString> tasten;
    auto add = [&tasten](const QString& sCaption) {
        const QChar taste = Zugriffstaste(sCaption);
        if (!taste.isNull())
            tasten.insert(taste, sCaption);
    };
    for (QWidget* w : obWindow->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(obWindow) || w->window() != obWindow)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->text());
        else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->textFormat() == Qt::PlainText ||
                (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
                add(label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
    }
    QStringList doppelt;
    for (const QChar& taste : tasten.uniqueKeys())
        if (tasten.count(taste) > 1)
            doppelt.append(QStringLiteral("%1: Alt+%2 in %3")
                               .arg(QString::fromLatin1(obWindow->metaObject()->className()), taste,
                                    QStringList(tasten.values(taste)).join(QStringLiteral(", "))));
    return doppelt;
}

} // namespace

class TstTastatur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    // In every dialog and in the main window, on every page of its tabs or
    // ribbon, each access key leads to one place only.
    void accessKeysAreUniquePerDialog()
    {
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        QStringList doppelt;
        int dialoge = 0;
        bool hauptfenster = false;
        for (QWidget* window : registry.Windows()) {
            if (qobject_cast<QDialog*>(window))
                ++dialoge;
            else if (qobject_cast<TWinMain*>(window))
                hauptfenster = true;
            else
                continue;
            window->show();
            // the pages of a tab widget and of the main window's ribbon
            QList<QTabBar*> tabs = window->findChildren<QTabBar*>();
            if (tabs.isEmpty())
                doppelt += Doppelte(window);
            for (QTabBar* tab : tabs)
                for (int i = 0; i < tab->count(); ++i) {
                    tab->setCurrentIndex(i);
                    doppelt += Doppelte(window);
                }
            window->hide();
        }
        QVERIFY(dialoge > 10);
        QVERIFY(hauptfenster);
        doppelt.removeDuplicates();
        QVERIFY2(doppelt.isEmpty(), qPrintable(doppelt.join(QLatin1Char('\n'))));
    }

    // A combo box beside its label reads the label as its name, not the
    // entry it shows.
    void comboBoxesReadTheirLabel()
    {
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        QStringList falsch;
        int geprueft = 0;
        for (QWidget* window : registry.Windows()) {
            for (QComboBox* combo : window->findChildren<QComboBox*>()) {
                // an entry to show, which a wrong name would read out
                if (combo->count() == 0)
                    combo->addItem(QStringLiteral("Selbstkompetenz"));
                const QLabel* beschriftung = nullptr;
                for (const QLabel* label : window->findChildren<QLabel*>())
                    if (label->buddy() == combo)
                        beschriftung = label;
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
                QVERIFY(iface);
                const QString name = iface->text(QAccessible::Name);
                const QString erwartet =
                    beschriftung ? OwnAccessible::NameAus(beschriftung->text()) : combo->accessibleName();
                ++geprueft;
                if (erwartet.isEmpty() || name != erwartet)
                    falsch.append(QStringLiteral("%1 %2: \"%3\" statt \"%4\"")
                                      .arg(QString::fromLatin1(window->metaObject()->className()),
                                           combo->objectName(), name, erwartet));
                QCOMPARE(iface->text(QAccessible::Value), combo->currentText());
            }
        }
        QVERIFY(geprueft > 10);
        QVERIFY2(falsch.isEmpty(), qPrintable(falsch.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstTastatur)
#include "tst_tastatur.moc"
