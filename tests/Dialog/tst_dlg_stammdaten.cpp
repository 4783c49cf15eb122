// Ratings, residential groups and the settings dialog, on a real database.
#include "DlgEinstellungen.h"
#include "DlgEinstufungEdit.h"
#include "DlgListeEinstufung.h"
#include "DlgListeWohngruppe.h"
#include "DlgNotizTitelEdit.h"
#include "DlgRegistry.h"
#include "DlgWohngruppeEdit.h"
#include "KwAuthorisation.h"
#include "KwBoNotizTitel.h"
#include "KwBoWohngruppe.h"
#include "KwDBManager.h"
#include "KwHelperGui.h"
#include "OwnComboBox.h"
#include "OwnListView.h"
#include "OwnLogger.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Acts on the next modal window of class T once it is shown. Unlike a driver
// that takes any modal window, it waits while another dialog is still the
// active one, so that a list dialog can open its edit dialog from inside the
// action.
template <class T> void OnModal(std::function<void(T*)> fnAct, int iTimeoutMs = 10000)
{
    // The timer is parented to qApp, not to the caller, because OnModal returns at once. The
    // action runs later, from inside the modal event loop that the caller's next ShowModal starts,
    // so the polling must outlive this call.
    auto* timer = new QTimer(qApp);
    // Shared, because the connected lambda holds copies of its captures. Every copy must read the
    // one clock that was started when OnModal was called.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, fnAct, iTimeoutMs] {
        // qobject_cast yields null while the active modal widget is of another class. Example:
        // while a list dialog is active and its edit dialog has not opened yet, an OnModal for the
        // edit dialog keeps waiting instead of acting on the list.
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool found = modal && modal->isVisible();
        // Polling goes on until a matching visible dialog appears or the timeout has passed. After
        // the timeout, fnAct is never called, so any value the action would have set keeps its
        // initial value, such as the 99 in startWert.
        if (!found && clock->elapsed() <= iTimeoutMs)
            return;
        // The timer stops before fnAct runs because fnAct may open another modal dialog. That
        // starts a nested event loop, and this timeout could fire again inside it and run the
        // action a second time.
        timer->stop();
        // deleteLater rather than delete, because this code is still running inside the timer's
        // own timeout signal.
        timer->deleteLater();
        if (found)
            fnAct(modal);
    });
    // Checks every 10 ms.
    timer->start(10);
}

// OK; should the dialog refuse to close, it is cancelled so that no test
// hangs on it (the caller then sees the cancel).
void Ok(TDlgOkCancel* obDlg)
{
    // The dialog checks its input on OK. When the input is refused, the dialog shows a prompt and
    // stays visible, which the next check detects.
    obDlg->BtnOk()->click();
    if (obDlg->isVisible())
        obDlg->BtnAbbruch()->click();
}

// Shows the list dialog with the list, runs fnAct in it and closes it.
template <class TDlg, class TListe>
void MitListe(TDlg& obDlg, TListe& obListe, std::function<void(TDlg*)> fnAct)
{
    // Registered before ShowModal because ShowModal blocks until the list dialog closes. After
    // fnAct returns, done(mrOk) closes the list dialog, so every edit dialog fnAct opened must
    // already be closed by then.
    OnModal<TDlg>([fnAct](TDlg* obModal) {
        fnAct(obModal);
        obModal->done(mrOk);
    });
    // Blocks here until the queued action has run and called done.
    obDlg.ShowModal(obListe);
}

// Collects the column-0 text of each model row. A deleted entry no longer appears, as the delete
// check shows by comparing against the rows before the addition.
QStringList Zeilen(const TOwnListView* obListe)
{
    QStringList rows;
    for (int i = 0; i < obListe->Model()->RowCount(); ++i)
        rows.append(obListe->Model()->Text(i, 0));
    return rows;
}

// Returns every item text of the combo in order, so a test can compare the whole choice at once.
QStringList Eintraege(const QComboBox* obCombo)
{
    QStringList texts;
    for (int i = 0; i < obCombo->count(); ++i)
        texts.append(obCombo->itemText(i));
    return texts;
}

// Selects the row of the list that carries the object.
void Selektiere(TOwnListView* obListe, const TOwnBoBasic* ob)
{
    // Selects by object, not by position, so the right row is found whatever the list order has
    // become.
    obListe->SelectRow(obListe->Model()->RowOf(ob));
}

// What the database holds now, read into lists of their own.
template <class TListe, class T> const T* AusDb(TListe& obListe, qint32 iID)
{
    // Cleared first because the same list is reloaded several times in one test. The returned
    // pointer points into obListe, so it is only good until the next reload; tests reassign it
    // after each one.
    obListe.Clear();
    // Chosen at compile time. Any T other than TKwBoEinstufung takes the residential-group loader.
    if constexpr (std::is_same_v<T, TKwBoEinstufung>)
        TKwDBManager::GetInstance().LoadEinstufungListe(obListe);
    else
        TKwDBManager::GetInstance().LoadWohngruppeListe(obListe);
    // Looks the object up by its id among everything the loader returned, including entries whose
    // status is deleted.
    return obListe.GetObjectWithNr(iID);
}

const TKwBoEinstufung* EinstufungAusDb(TKwBoEinstufungListe& obListe, qint32 iID)
{
    return AusDb<TKwBoEinstufungListe, TKwBoEinstufung>(obListe, iID);
}

const TKwBoWohngruppe* WohngruppeAusDb(TKwBoWohngruppeListe& obListe, qint32 iID)
{
    return AusDb<TKwBoWohngruppeListe, TKwBoWohngruppe>(obListe, iID);
}

// Loads a fresh settings object from the database, independent of the accessor's in-memory copy.
TKwBoEinstellungen EinstellungenAusDb()
{
    TKwBoEinstellungen einstellungen;
    TKwDBManager::GetInstance().LoadEinstellungen(einstellungen);
    return einstellungen;
}

// The object appended last. Tests use it right after an addition to reach the new object and its
// id.
template <class T> T* LetztesElement(const TOwnBoListe<T>& obListe)
{
    return obListe.GetItem(obListe.Count() - 1);
}

// %1 is the label of the refused field. For example, kLeer.arg("Name") is the exact prompt
// expected when the name is missing.
const QString kLeer = QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!");

// The texts the settings dialog offers, as the user reads them.
struct TAuswahl
{
    QString sLogger;
    QString sDatei;
    QString sDb;
};

// The current text of the logger, file-size and database-size combos, in that order.
TAuswahl Gezeigt(const TDlgEinstellungen* obDlg)
{
    return {obDlg->m_CbxLoggerLevel->currentText(), obDlg->m_CbxAnhangMaxFileSize->currentText(),
            obDlg->m_CbxAnhangMaxDBSize->currentText()};
}

// Shows the settings, reads what is shown, optionally chooses other
// entries by their texts, and ends with OK or cancel.
TAuswahl EinstellungenZeigen(TDlgEinstellungen& obDlg, TKwBoEinstellungen& obEinstellungen,
                             const TAuswahl* obWahl, bool fOk, int* iResult = nullptr)
{
    // Captured by reference in the action. This is valid because the action runs while ShowModal
    // below is still blocking inside this function.
    TAuswahl shown;
    OnModal<TDlgEinstellungen>([&](TDlgEinstellungen* obModal) {
        // Read before any change, so it records what the dialog loaded from obEinstellungen.
        shown = Gezeigt(obModal);
        if (obWahl) {
            // findText returns -1 for a text the combo lacks, and setCurrentIndex(-1) leaves no
            // current item. The texts passed in must therefore match the offered entries exactly.
            obModal->m_CbxLoggerLevel->setCurrentIndex(obModal->m_CbxLoggerLevel->findText(obWahl->sLogger));
            obModal->m_CbxAnhangMaxFileSize->setCurrentIndex(
                obModal->m_CbxAnhangMaxFileSize->findText(obWahl->sDatei));
            obModal->m_CbxAnhangMaxDBSize->setCurrentIndex(
                obModal->m_CbxAnhangMaxDBSize->findText(obWahl->sDb));
        }
        // Ok falls back to cancel when the dialog refuses, so iResult tells the caller which way
        // the dialog ended.
        if (fOk)
            Ok(obModal);
        else
            obModal->BtnAbbruch()->click();
    });
    // Blocks until the queued action closes the dialog.
    const int result = obDlg.ShowModal(obEinstellungen);
    if (iResult)
        *iResult = result;
    return shown;
}

} // namespace

class TstDlgStammdaten : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once before any test, so every test runs under the same default QLocale whatever the
    // machine's locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    // --- ratings -------------------------------------------------------

    void einstufungListeSpeichertJedeAenderung()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoEinstufungListe& liste = TTestHome::Accessor().GetEinstufungListe();
        // The count before the test. The addition must raise it by exactly one, both in memory and
        // in the database.
        const int anzahl = liste.Count();
        TDlgEinstufungEdit edit;
        edit.InitDialog();
        // The list dialog gets the one edit dialog instance, and both Add and Change reuse it.
        TDlgListeEinstufung dlg(KwEditDialog(edit));
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstufungen verwalten"));
        QCOMPARE(dlg.m_LivListe->Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));

        // a cancelled addition stores nothing; then one is added
        QStringList vorher;
        QStringList nachher;
        // A sentinel. If the edit action never ran, the comparison with 0 fails instead of passing
        // by chance.
        int startWert = 99;
        MitListe<TDlgListeEinstufung>(dlg, liste, [&](TDlgListeEinstufung* d) {
            vorher = Zeilen(d->m_LivListe);
            // This first OnModal catches the edit dialog opened by the first Add click and cancels
            // it. The second one is registered only after that click has returned, so each action
            // matches its own showing.
            OnModal<TDlgEinstufungEdit>([](TDlgEinstufungEdit* e) {
                e->m_EdtName->setText(QStringLiteral("Verworfen"));
                e->BtnAbbruch()->click();
            });
            // The cancelled addition: the name typed into it must not reach the list or the
            // database.
            d->m_BtnAdd->click();
            OnModal<TDlgEinstufungEdit>([&](TDlgEinstufungEdit* e) {
                startWert = e->m_TrackBarEinstufungWert->value();
                e->m_EdtName->setText(QStringLiteral("Beobachtung"));
                e->m_MemBeschreibung->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
                e->m_TrackBarEinstufungWert->setValue(-2);
                // Registered inside the edit action before the colour button is clicked, because
                // that click opens the colour dialog modally on top of the edit dialog.
                OnModal<QColorDialog>([](QColorDialog* c) {
                    // Red 0x11, green 0x22, blue 0x33, so the three bytes can be told apart in the
                    // stored value.
                    c->setCurrentColor(QColor(0x11, 0x22, 0x33));
                    c->accept();
                });
                e->m_BtnFarbe->click();
                Ok(e);
            });
            d->m_BtnAdd->click();
            // Read while the list dialog is still open, after the second Add has closed its edit
            // dialog.
            nachher = Zeilen(d->m_LivListe);
        });
        QCOMPARE(vorher, QStringList({QStringLiteral("Alltägliche Situationen"),
                                      QStringLiteral("Leichte Grenzverletzungen"),
                                      QStringLiteral("Schwere Grenzverletzungen"),
                                      QStringLiteral("Massive Grenzverletzungen")}));
        // A new rating opens with the slider at 0.
        QCOMPARE(startWert, 0);
        QCOMPARE(nachher, vorher + QStringList({QStringLiteral("Beobachtung")}));
        QCOMPARE(liste.Count(), anzahl + 1);
        TKwBoEinstufung* neu = LetztesElement(liste);
        TKwBoEinstufungListe db;
        // Read through a separate list, so the check sees the database and not the in-memory
        // object.
        const TKwBoEinstufung* gespeichert = EinstufungAusDb(db, neu->GetID());
        QVERIFY(gespeichert);
        QCOMPARE(db.Count(), anzahl + 1);
        QCOMPARE(gespeichert->GetName(), QStringLiteral("Beobachtung"));
        // The single \n typed into the memo is stored as \r\n.
        QCOMPARE(gespeichert->GetBeschreibung(), QStringLiteral("Zeile 1\r\nZeile 2"));
        QCOMPARE(gespeichert->GetFarbe(), 0x332211); // stored as 0x00BBGGRR
        QCOMPARE(gespeichert->GetEinstufungsWert(), -2);

        // editing the selected row saves it under its id
        MitListe<TDlgListeEinstufung>(dlg, liste, [&](TDlgListeEinstufung* d) {
            // Change acts on the selected row, so the new rating is selected first.
            Selektiere(d->m_LivListe, neu);
            OnModal<TDlgEinstufungEdit>([](TDlgEinstufungEdit* e) {
                e->m_EdtName->setText(QStringLiteral("Beobachtung leicht"));
                e->m_TrackBarEinstufungWert->setValue(3);
                Ok(e);
            });
            d->m_BtnChange->click();
            nachher = Zeilen(d->m_LivListe);
        });
        QCOMPARE(nachher.last(), QStringLiteral("Beobachtung leicht"));
        gespeichert = EinstufungAusDb(db, neu->GetID());
        QCOMPARE(db.Count(), anzahl + 1);
        QCOMPARE(gespeichert->GetName(), QStringLiteral("Beobachtung leicht"));
        QCOMPARE(gespeichert->GetEinstufungsWert(), 3);

        // deleting asks with the name, hides the row and stores the status
        MitListe<TDlgListeEinstufung>(dlg, liste, [&](TDlgListeEinstufung* d) {
            Selektiere(d->m_LivListe, neu);
            // The answer is queued before the click because the confirmation prompt appears during
            // the click itself.
            prompt.Answer(TOwnPromptResult::Yes);
            d->m_BtnDelete->click();
            nachher = Zeilen(d->m_LivListe);
        });
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("Soll der Eintrag \"Beobachtung leicht\" wirklich gelöscht werden?"));
        QCOMPARE(nachher, vorher);
        // The deleted rating keeps its place at the end of the accessor's list (index anzahl,
        // where it was appended). Only GetAnzahlAktive drops back to the old count.
        QCOMPARE(liste.IndexOf(neu), anzahl); // stays in the accessor's list
        QCOMPARE(EinstufungAusDb(db, neu->GetID())->GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);
        QCOMPARE(liste.GetAnzahlAktive(), anzahl);
    }

    // Each row leaves at least one required field empty. When both are empty, Name is the one
    // reported and focused, so the name is checked first.
    void einstufungPflichtfelder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("beide leer") << ""
                                    << ""
                                    << "Name"
                                    << "m_EdtName";
        QTest::newRow("Name leer") << ""
                                   << "Text"
                                   << "Name"
                                   << "m_EdtName";
        QTest::newRow("Beschreibung leer") << "Stufe"
                                           << ""
                                           << "Beschreibung"
                                           << "m_MemBeschreibung";
    }
    void einstufungPflichtfelder()
    {
        QFETCH(QString, name);
        QFETCH(QString, beschreibung);
        QFETCH(QString, feld);
        QFETCH(QString, fokus);
        TTestHome home;
        TTestPrompt prompt;
        // The second rating of the list. It is cloned so the fields can be compared after the
        // refused OK and the cancel.
        TKwBoEinstufung* einstufung = TTestHome::Accessor().GetEinstufungListe().GetItem(1);
        TKwBoEinstufung original;
        einstufung->Clone(&original);
        TDlgEinstufungEdit dlg;
        dlg.InitDialog();

        bool offen = false;
        QString fokusiert;
        OnModal<TDlgEinstufungEdit>([&](TDlgEinstufungEdit* e) {
            e->m_EdtName->setText(name);
            e->m_MemBeschreibung->setPlainText(beschreibung);
            e->m_TrackBarEinstufungWert->setValue(4);
            // The slider and colour get values of their own, so only the name and description
            // decide the outcome.
            e->SetFarbe(0x0000FF);
            // The OK is refused here, which leaves the dialog open for reading its visibility and
            // focus.
            e->BtnOk()->click();
            offen = e->isVisible();
            fokusiert = e->focusWidget() ? e->focusWidget()->objectName() : QString();
            e->BtnAbbruch()->click();
        });
        // mrCancel because the action cancels after the refused OK.
        QCOMPARE(dlg.ShowModal(*einstufung), int(mrCancel));
        QVERIFY(offen);
        // Exactly one warning: only the first empty field is reported.
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        QCOMPARE(prompt.LastText(), kLeer.arg(feld));
        QCOMPARE(fokusiert, fokus);
        // the refused input and the cancel leave the rating as it was
        QCOMPARE(einstufung->GetName(), original.GetName());
        QCOMPARE(einstufung->GetBeschreibung(), original.GetBeschreibung());
        QCOMPARE(einstufung->GetFarbe(), original.GetFarbe());
        QCOMPARE(einstufung->GetEinstufungsWert(), original.GetEinstufungsWert());
    }

    // Each row must survive an OK without any edit unchanged: a multi-line text with \r\n and an
    // empty line, a negative value, and a colour and value of 0.
    void einstufungOhneAenderungBleibtGleich_data()
    {
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<qint32>("farbe");
        QTest::addColumn<qint32>("wert");
        QTest::newRow("mehrzeilig") << "1. Eins\r\n2. Zwei\r\n\r\n3. Drei" << 5219839 << -3;
        // The cast is needed because the hex literal has type unsigned int, while the column is
        // declared as qint32 and the data type must match.
        QTest::newRow("Systemfarbe") << "einzeilig" << qint32(0x80000005) << 4;
        QTest::newRow("schwarz, Wert 0") << "x" << 0 << 0;
    }
    void einstufungOhneAenderungBleibtGleich()
    {
        QFETCH(QString, beschreibung);
        QFETCH(qint32, farbe);
        QFETCH(qint32, wert);
        TTestHome home;
        TKwBoEinstufung einstufung;
        einstufung.SetName(QStringLiteral("Stufe"));
        einstufung.SetBeschreibung(beschreibung);
        einstufung.SetFarbe(farbe);
        einstufung.SetEinstufungsWert(wert);
        TDlgEinstufungEdit dlg;
        dlg.InitDialog();
        // OK without touching any control.
        OnModal<TDlgEinstufungEdit>([](TDlgEinstufungEdit* e) { Ok(e); });
        QCOMPARE(dlg.ShowModal(einstufung), int(mrOk));
        QCOMPARE(einstufung.GetName(), QStringLiteral("Stufe"));
        QCOMPARE(einstufung.GetBeschreibung(), beschreibung);
        QCOMPARE(einstufung.GetFarbe(), farbe);
        QCOMPARE(einstufung.GetEinstufungsWert(), wert);
    }

    void einstufungNeuNachBestehender()
    {
        TTestHome home;
        TDlgEinstufungEdit dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstufung erfassen resp. bearbeiten"));
        // The third rating, with the value -3. Showing it first leaves non-default values in the
        // reused dialog before the new rating is shown.
        TKwBoEinstufung* schwer = TTestHome::Accessor().GetEinstufungListe().GetItem(2);
        QCOMPARE(schwer->GetEinstufungsWert(), -3);
        OnModal<TDlgEinstufungEdit>([](TDlgEinstufungEdit* e) { e->BtnAbbruch()->click(); });
        dlg.ShowModal(*schwer);

        // the reused dialog shows the new rating, not what the last one left
        TKwBoEinstufung neu;
        int wert = 99;
        QString name;
        QString beschreibung;
        QString getippt;
        OnModal<TDlgEinstufungEdit>([&](TDlgEinstufungEdit* e) {
            wert = e->m_TrackBarEinstufungWert->value();
            name = e->m_EdtName->text();
            beschreibung = e->m_MemBeschreibung->toPlainText();
            // 35 characters, more than OK accepts for a name.
            QTest::keyClicks(e->m_EdtName, QString(35, QLatin1Char('x')));
            getippt = e->m_EdtName->text();
            e->BtnAbbruch()->click();
        });
        dlg.ShowModal(neu);
        QCOMPARE(wert, 0);
        QVERIFY(name.isEmpty());
        QVERIFY(beschreibung.isEmpty());
        // typing is never cut; OK refuses what is too long
        QCOMPARE(getippt.size(), 35);
    }

    // --- residential groups --------------------------------------------

    void wohngruppeListeSpeichertJedeAenderung()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoWohngruppeListe& liste = TTestHome::Accessor().GetWohngruppeListe();
        // The first residential group. Its name and id are checked after it is renamed and
        // deleted.
        TKwBoWohngruppe* haupthaus = liste.GetItem(0);
        TDlgWohngruppeEdit edit;
        edit.InitDialog();
        TDlgListeWohngruppe dlg(KwEditDialog(edit));
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Wohngruppen verwalten"));
        QCOMPARE(dlg.m_LivListe->Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));

        QStringList nachAdd;
        QStringList nachEdit;
        QStringList nachDelete;
        // Add, change and delete all run within one showing of the list dialog. Each row snapshot
        // is taken between the steps.
        MitListe<TDlgListeWohngruppe>(dlg, liste, [&](TDlgListeWohngruppe* d) {
            OnModal<TDlgWohngruppeEdit>([](TDlgWohngruppeEdit* e) {
                e->m_EdtFeld->setText(QStringLiteral("Sonnenhof"));
                Ok(e);
            });
            d->m_BtnAdd->click();
            nachAdd = Zeilen(d->m_LivListe);

            // The row is selected again before each step, looked up by object.
            Selektiere(d->m_LivListe, haupthaus);
            OnModal<TDlgWohngruppeEdit>([](TDlgWohngruppeEdit* e) {
                e->m_EdtFeld->setText(QStringLiteral("Stammhaus"));
                Ok(e);
            });
            d->m_BtnChange->click();
            nachEdit = Zeilen(d->m_LivListe);

            Selektiere(d->m_LivListe, haupthaus);
            // Queued before the click, since the confirmation prompt appears during the delete.
            prompt.Answer(TOwnPromptResult::Yes);
            d->m_BtnDelete->click();
            nachDelete = Zeilen(d->m_LivListe);
        });
        QCOMPARE(nachAdd, QStringList({QStringLiteral("Haupthaus"), QStringLiteral("Sonnenhof")}));
        QCOMPARE(nachEdit, QStringList({QStringLiteral("Stammhaus"), QStringLiteral("Sonnenhof")}));
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("Soll der Eintrag \"Stammhaus\" wirklich gelöscht werden?"));
        QCOMPARE(nachDelete, QStringList({QStringLiteral("Sonnenhof")}));

        // The addition appended Sonnenhof at the end of the accessor's list.
        TKwBoWohngruppe* sonnenhof = LetztesElement(liste);
        TKwBoWohngruppeListe db;
        QCOMPARE(WohngruppeAusDb(db, sonnenhof->GetID())->GetName(), QStringLiteral("Sonnenhof"));
        // Two rows: the deleted group is still loaded from the database and is only marked as
        // deleted.
        QCOMPARE(db.Count(), 2);
        const TKwBoWohngruppe* alt = WohngruppeAusDb(db, haupthaus->GetID());
        QCOMPARE(alt->GetName(), QStringLiteral("Stammhaus"));
        QCOMPARE(alt->GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);

        // gone from the person dialog's choice; the person keeps the id
        TOwnComboBox auswahl;
        // The combo is filled with texts, so Eintraege reads the group names.
        auswahl.SetStringType(TOwnComboBoxStringType::own_stText);
        TKwHelperGui::FillControlWohngruppe(&auswahl, liste, false);
        QCOMPARE(Eintraege(&auswahl), QStringList({QStringLiteral("Sonnenhof")}));
        // The administrator's group id still points to the deleted group. Deleting does not
        // reassign people.
        QCOMPARE(TTestHome::Admin()->GetWohngruppeID(), haupthaus->GetID());
    }

    void wohngruppePflichtfeldUndLaenge()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoWohngruppe* haupthaus = TTestHome::Accessor().GetWohngruppeListe().GetItem(0);
        TDlgWohngruppeEdit dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Wohngruppe erfassen resp. ändern"));

        bool offen = false;
        QString fokusiert;
        QString geladen;
        QString getippt;
        // The sequence inside the dialog: read the loaded text, clear it, have OK refused, then
        // type past the limit while the dialog stays open.
        OnModal<TDlgWohngruppeEdit>([&](TDlgWohngruppeEdit* e) {
            geladen = e->m_EdtFeld->text();
            e->m_EdtFeld->clear();
            e->BtnOk()->click();
            offen = e->isVisible();
            fokusiert = e->focusWidget() ? e->focusWidget()->objectName() : QString();
            // 35 characters, more than the 30 the data table below allows for a residential group.
            QTest::keyClicks(e->m_EdtFeld, QString(35, QLatin1Char('w')));
            getippt = e->m_EdtFeld->text();
            e->BtnAbbruch()->click();
        });
        // mrCancel, because the action ends with a cancel after the refused OK.
        QCOMPARE(dlg.ShowModal(*haupthaus), int(mrCancel));
        QCOMPARE(geladen, QStringLiteral("Haupthaus"));
        QVERIFY(offen);
        QCOMPARE(prompt.LastText(), kLeer.arg(QStringLiteral("Neuer Wert:")));
        QCOMPARE(fokusiert, QStringLiteral("m_EdtFeld"));
        // taken whole while typing; OK refuses it (see the table below)
        QCOMPARE(getippt.size(), 35);
        QCOMPARE(haupthaus->GetName(), QStringLiteral("Haupthaus"));
    }

    // The residential-group and the type/title dialog share one rule for
    // their one required line: typed, then Return (OK by default).
    void textEditPflichtfeld_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("angenommen");
        // Six rows for each of the two dialogs, twelve in all, each row name prefixed with the
        // dialog's name.
        for (const char* dialog : {"Wohngruppe", "Titel"}) {
            const QString d = QLatin1String(dialog);
            QTest::addRow("%s, leer", dialog) << d << QString() << false;
            // Input of spaces only is refused with the same empty-field prompt as an empty field,
            // because the check further down compares the trimmed input.
            QTest::addRow("%s, nur Leerzeichen", dialog) << d << QStringLiteral("   ") << false;
            QTest::addRow("%s, Name", dialog) << d << QStringLiteral("Sonnenhof") << true;
            // Leading and trailing spaces are kept: the stored text is compared with the input
            // untrimmed.
            QTest::addRow("%s, Name mit Leerzeichen", dialog) << d << QStringLiteral(" Haus am See ") << true;
            // taken whole while typing, refused on OK: one character over
            const int max = d == QLatin1String("Wohngruppe") ? 30 : 80;
            QTest::addRow("%s, zu lang", dialog) << d << QString(max + 1, QLatin1Char('x')) << false;
            QTest::addRow("%s, genau lang genug", dialog) << d << QString(max, QLatin1Char('x')) << true;
        }
    }
    void textEditPflichtfeld()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, eingabe);
        QFETCH(bool, angenommen);
        TTestPrompt prompt;
        TKwBoWohngruppe wohngruppe;
        wohngruppe.SetName(QStringLiteral("Vorher"));
        TKwBoNotizTitel titel;
        titel.SetTitel(QStringLiteral("Vorher"));
        TDlgWohngruppeEdit wohngruppeEdit;
        TDlgNotizTitelEdit titelEdit;
        // The cast gives both branches of the conditional the common type TDlgTextEdit&.
        TDlgTextEdit& dlg =
            dialog == QLatin1String("Wohngruppe") ? static_cast<TDlgTextEdit&>(wohngruppeEdit) : titelEdit;
        dlg.InitDialog();

        bool offen = false;
        QWidget* fokus = nullptr;
        QString getippt;
        // Waits for the base class, so the same action matches either edit dialog through
        // qobject_cast.
        OnModal<TDlgTextEdit>([&](TDlgTextEdit* e) {
            // the loaded text is selected: typing replaces it
            QTest::keyClick(e->m_EdtFeld, Qt::Key_Delete);
            QTest::keyClicks(e->m_EdtFeld, eingabe);
            QTest::keyClick(e->m_EdtFeld, Qt::Key_Return);
            offen = e->isVisible();
            fokus = e->focusWidget();
            getippt = e->m_EdtFeld->text();
            // An accepted Return has already closed the dialog. Only a refused one needs the
            // cancel.
            if (offen)
                e->BtnAbbruch()->click();
        });
        const int result =
            &dlg == &wohngruppeEdit ? wohngruppeEdit.ShowModal(wohngruppe) : titelEdit.ShowModal(&titel);
        const QString gespeichert = &dlg == &wohngruppeEdit ? wohngruppe.GetName() : titel.GetTitel();
        if (angenommen) {
            QCOMPARE(result, int(mrOk));
            QCOMPARE(gespeichert, eingabe);
            QVERIFY(prompt.Shown().isEmpty());
        } else {
            QCOMPARE(result, int(mrCancel));
            QVERIFY(offen);
            // Which prompt is expected depends on whether the trimmed input is empty or merely too
            // long.
            if (eingabe.trimmed().isEmpty())
                QCOMPARE(prompt.LastText(), kLeer.arg(QStringLiteral("Neuer Wert:")));
            else
                QVERIFY2(prompt.LastText().contains(QStringLiteral("ist zu lang")),
                         qPrintable(prompt.LastText()));
            // nothing typed is lost
            QCOMPARE(getippt, eingabe);
            // After the refusal, focus goes back to the text field.
            QCOMPARE(fokus, dlg.m_EdtFeld);
            QCOMPARE(gespeichert, QStringLiteral("Vorher"));
        }
    }

    // The registry hands each list the way to its edit dialog, which may be
    // created after the list; a missing one is an error, not a crash.
    void editDialogAusDerRegistry()
    {
        TTestHome home;
        // The registry creates the dialogs, and Lieferant hands each list a way to reach its edit
        // dialog later.
        TDlgRegistry registry;
        auto& einstufungListe =
            registry.Create<TDlgListeEinstufung>(registry.Lieferant<TDlgEinstufungEdit>());
        auto& wohngruppeListe =
            registry.Create<TDlgListeWohngruppe>(registry.Lieferant<TDlgWohngruppeEdit>());
        // Created after its list. The list still finds it, because it looks the edit dialog up
        // only when asked.
        auto& einstufungEdit = registry.Create<TDlgEinstufungEdit>(); // after its list
        QCOMPARE(&einstufungListe.EditDialog(), &einstufungEdit);
        // No residential-group edit dialog exists yet, so asking for it throws EOwnException.
        QVERIFY_THROWS_EXCEPTION(EOwnException, wohngruppeListe.EditDialog());
        auto& wohngruppeEdit = registry.Create<TDlgWohngruppeEdit>();
        QCOMPARE(&wohngruppeListe.EditDialog(), &wohngruppeEdit);
    }

    // --- settings -------------------------------------------------------

    void einstellungenNeueDatenbank()
    {
        TTestHome home;
        // Logging in as the administrator matters because the dialog refuses anyone who is not the
        // System Admin, as the last test shows.
        TTestHome::LoginAs(TTestHome::Admin()); // the settings are the System Admin's
        TDlgEinstellungen dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen anpassen"));
        QCOMPARE(Eintraege(dlg.m_CbxLoggerLevel), QStringList({"Off", "Error", "Info", "Debug"}));
        QCOMPARE(Eintraege(dlg.m_CbxAnhangMaxFileSize),
                 QStringList({"500 KB", "1 MB", "1.5 MB", "2 MB", "3 MB", "4 MB", "5 MB", "7 MB", "10 MB"}));
        QCOMPARE(Eintraege(dlg.m_CbxAnhangMaxDBSize),
                 QStringList({"100 MB", "300 MB", "500 MB", "700 MB", "1 GB", "1.5 GB", "2 GB", "4 GB",
                              "10 GB", "20 GB", "50 GB"}));
        // Only reads what is shown for the accessor's settings, then cancels.
        const TAuswahl shown =
            EinstellungenZeigen(dlg, TTestHome::Accessor().GetEinstellungen(), nullptr, false);
        QCOMPARE(shown.sLogger, QStringLiteral("Off"));
        QCOMPARE(shown.sDatei, QStringLiteral("2 MB"));
        QCOMPARE(shown.sDb, QStringLiteral("500 MB"));
    }

    void einstellungenAuswahlWirdGespeichert_data()
    {
        QTest::addColumn<QString>("logger");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("db");
        // Each logger text maps to a number: Off 1, Error 2, Info 3, Debug 4. Sizes are decimal,
        // for example "1.5 MB" is 1,500,000 bytes and "50 GB" is 50,000,000,000 bytes, more than
        // 32 bits hold, hence qint64.
        QTest::addColumn<qint32>("level");
        QTest::addColumn<qint64>("dateiBytes");
        QTest::addColumn<qint64>("dbBytes");
        QTest::newRow("50 GB") << "Debug"
                               << "1.5 MB"
                               << "50 GB" << 4 << qint64(1500000) << qint64(50000000000);
        QTest::newRow("4 GB") << "Error"
                              << "500 KB"
                              << "4 GB" << 2 << qint64(500000) << qint64(4000000000);
        QTest::newRow("2 GB") << "Info"
                              << "10 MB"
                              << "2 GB" << 3 << qint64(10000000) << qint64(2000000000);
        QTest::newRow("700 MB") << "Off"
                                << "7 MB"
                                << "700 MB" << 1 << qint64(7000000) << qint64(700000000);
        QTest::newRow("1 MB, 1.5 GB") << "Info"
                                      << "1 MB"
                                      << "1.5 GB" << 3 << qint64(1000000) << qint64(1500000000);
    }
    void einstellungenAuswahlWirdGespeichert()
    {
        QFETCH(QString, logger);
        QFETCH(QString, datei);
        QFETCH(QString, db);
        QFETCH(qint32, level);
        QFETCH(qint64, dateiBytes);
        QFETCH(qint64, dbBytes);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin()); // the settings are the System Admin's
        TKwBoEinstellungen& einstellungen = TTestHome::Accessor().GetEinstellungen();
        // A field the dialog does not show. It must survive the OK untouched.
        einstellungen.SetFirmaName(QStringLiteral("Heim am See"));
        TDlgEinstellungen dlg;
        dlg.InitDialog();
        const TAuswahl wahl{logger, datei, db};
        int result = 0;
        // ShowModal only writes into the object. Storing it takes the explicit save below.
        EinstellungenZeigen(dlg, einstellungen, &wahl, true, &result);
        QCOMPARE(result, int(mrOk));
        QCOMPARE(einstellungen.GetLoggerLevel(), level);
        QCOMPARE(einstellungen.GetAnhangMaxFileSize(), dateiBytes);
        QCOMPARE(einstellungen.GetAnhangMaxDbSize(), dbBytes);
        QCOMPARE(einstellungen.GetFirmaName(), QStringLiteral("Heim am See")); // not the dialog's

        // Saved and loaded back, to prove the chosen byte counts round-trip through the database.
        TTestHome::Accessor().SaveEinstellungen(einstellungen);
        TKwBoEinstellungen geladen = EinstellungenAusDb();
        QCOMPARE(geladen.GetLoggerLevel(), level);
        QCOMPARE(geladen.GetAnhangMaxFileSize(), dateiBytes);
        QCOMPARE(geladen.GetAnhangMaxDbSize(), dbBytes);
        // and the next showing offers the same entries again
        const TAuswahl shown = EinstellungenZeigen(dlg, geladen, nullptr, false);
        QCOMPARE(shown.sLogger, logger);
        QCOMPARE(shown.sDatei, datei);
        QCOMPARE(shown.sDb, db);
    }

    void einstellungenWerteAusserhalbDerTabelle()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin()); // the settings are the System Admin's
        TKwBoEinstellungen einstellungen;
        // None of these three values is an entry in the dialog's tables. For example, 2,500,000
        // falls between "2 MB" and "3 MB".
        einstellungen.SetLoggerLevel(7);
        einstellungen.SetAnhangMaxFileSize(2500000);
        einstellungen.SetAnhangMaxDbSize(123456789);
        TDlgEinstellungen dlg;
        dlg.InitDialog();

        // cancel, even after choosing others, keeps the values as they are
        const TAuswahl andere{QStringLiteral("Debug"), QStringLiteral("5 MB"), QStringLiteral("20 GB")};
        int result = 0;
        // Other entries are chosen and then cancelled. The shown texts must still be what the
        // dialog loaded for the unmatched values.
        TAuswahl shown = EinstellungenZeigen(dlg, einstellungen, &andere, false, &result);
        QCOMPARE(result, int(mrCancel));
        QCOMPARE(shown.sLogger, QStringLiteral("Off"));
        QCOMPARE(shown.sDatei, QStringLiteral("500 KB"));
        QCOMPARE(shown.sDb, QStringLiteral("500 MB"));
        QCOMPARE(einstellungen.GetLoggerLevel(), 7);
        QCOMPARE(einstellungen.GetAnhangMaxFileSize(), qint64(2500000));
        QCOMPARE(einstellungen.GetAnhangMaxDbSize(), qint64(123456789));

        // OK without a change stores what is shown
        shown = EinstellungenZeigen(dlg, einstellungen, nullptr, true, &result);
        QCOMPARE(result, int(mrOk));
        QCOMPARE(einstellungen.GetLoggerLevel(), 1);
        QCOMPARE(einstellungen.GetAnhangMaxFileSize(), qint64(500000));
        QCOMPARE(einstellungen.GetAnhangMaxDbSize(), qint64(500000000));
    }

    void einstellungenLoggerLevelGiltSofort()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin()); // the settings are the System Admin's
        // Obtained by name and set to off first, so the later check sees the level that
        // EditAndApply set.
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("TstDlgStammdaten"));
        logger.SetLevel(TOwnLogLevel::off);
        TKwBoEinstellungen& einstellungen = TTestHome::Accessor().GetEinstellungen();
        TDlgEinstellungen dlg;
        dlg.InitDialog();

        const TAuswahl debug{QStringLiteral("Debug"), QStringLiteral("2 MB"), QStringLiteral("500 MB")};
        int sperreVorher = -1;
        OnModal<TDlgEinstellungen>([&](TDlgEinstellungen* d) {
            d->m_CbxLoggerLevel->setCurrentIndex(d->m_CbxLoggerLevel->findText(debug.sLogger));
            // the workstation lock: 15 minutes unless set, 0 switches it off
            sperreVorher = d->m_SpnSperreMinuten->value();
            d->m_SpnSperreMinuten->setValue(0);
            Ok(d);
        });
        // Unlike ShowModal, EditAndApply both stores the settings and applies the logger level at
        // once.
        QCOMPARE(dlg.EditAndApply(einstellungen), int(mrOk));
        QCOMPARE(logger.GetLevel(), TOwnLogLevel::debug);
        QCOMPARE(EinstellungenAusDb().GetLoggerLevel(), 4);
        // The lock shown before the change is the 15-minute default. The stored 0 proves that zero
        // is accepted.
        QCOMPARE(sperreVorher, 15);
        QCOMPARE(EinstellungenAusDb().GetSperreMinuten(), 0);

        // cancelled: neither stored nor applied
        OnModal<TDlgEinstellungen>([](TDlgEinstellungen* d) {
            // Index 0 is "Off". The cancel must leave the Debug level both applied and stored.
            d->m_CbxLoggerLevel->setCurrentIndex(0);
            d->BtnAbbruch()->click();
        });
        QCOMPARE(dlg.EditAndApply(einstellungen), int(mrCancel));
        QCOMPARE(logger.GetLevel(), TOwnLogLevel::debug);
        QCOMPARE(EinstellungenAusDb().GetLoggerLevel(), 4);
        // Switched back off, because this logger is reached by name and is not created by this
        // test.
        logger.SetLevel(TOwnLogLevel::off);
    }

    void einstellungenNurFuerDenSystemAdmin()
    {
        // Reached without the ribbon (its button is disabled), the dialog
        // still refuses everybody but the System Admin and stores nothing.
        TTestHome home;
        // The person has the Leitung and Mitarbeiter flags but is not the System Admin.
        TTestHome::LoginAs(TTestHome::AddPerson(QStringLiteral("Lea"), QStringLiteral("Leitung"),
                                                {kwfLeitung, kwfMitarbeiter}));
        TTestPrompt prompt;
        TKwBoEinstellungen& einstellungen = TTestHome::Accessor().GetEinstellungen();
        const qint32 vorher = EinstellungenAusDb().GetLoggerLevel();
        TDlgEinstellungen dlg;
        dlg.InitDialog();
        // No OnModal is queued. The refusal comes before the dialog is shown, which the visibility
        // check and the unchanged stored level confirm.
        QCOMPARE(dlg.EditAndApply(einstellungen), int(mrCancel));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(prompt.LastText(), TKwAuthorisation::NurSystemAdminText());
        QCOMPARE(EinstellungenAusDb().GetLoggerLevel(), vorher);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and that OnModal uses as its timers'
// parent.
QTEST_MAIN(TstDlgStammdaten)
#include "tst_dlg_stammdaten.moc"
