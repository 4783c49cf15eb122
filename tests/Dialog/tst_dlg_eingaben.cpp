// What the user types or the database holds reaches the database as it is:
// nothing dropped on Escape, nothing replaced by a list's first entry,
// nothing cut, and dates that can be typed.
#include "DlgAnhangBereich.h"
#include "DlgEinstufungStrip.h"
#include "DlgEula.h"
#include "DlgGruppe.h"
#include "DlgJournal.h"
#include "DlgLogin.h"
#include "DlgPasswortChange.h"
#include "DlgPerson.h"
#include "DlgQuali.h"
#include "DlgQualiVorlage.h"
#include "ModalDriver.h"
#include "OwnApplication.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnListBox.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

template <class D, class T> void Zeige(D& dlg, T& objekt)
{
    dlg.SetBoNotiz(&objekt);
    dlg.ShowDialog();
    dlg.LoadData();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
}

qint32 TypMitTitel(qint32 iArt)
{
    for (const TKwBoNotizTitel* t : TTestHome::Accessor().GetNotizTitelListe())
        if (t->GetTitelOwnerID() == 0 && t->GetTyp() == iArt)
            return t->GetID();
    return 0;
}

} // namespace

class TstDlgEingaben : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void escapeAsksBeforeATypedEntryGoes_data()
    {
        QTest::addColumn<int>("taste"); // 0: close box, else the key
        QTest::addColumn<bool>("getippt");
        QTest::newRow("Escape after typing") << int(Qt::Key_Escape) << true;
        QTest::newRow("close box after typing") << 0 << true;
        QTest::newRow("Escape on an untouched entry") << int(Qt::Key_Escape) << false;
    }
    void escapeAsksBeforeATypedEntryGoes()
    {
        QFETCH(int, taste);
        QFETCH(bool, getippt);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        if (getippt) {
            dlg.m_RtfNotizen->setFocus();
            QTest::keyClicks(dlg.m_RtfNotizen, QStringLiteral("Zehn Minuten Arbeit"));
        }
        auto schliessen = [&] {
            if (taste == 0)
                dlg.close();
            else
                QTest::keyClick(&dlg, Qt::Key(taste));
        };
        schliessen();
        if (!getippt) {
            // nothing to lose: closed at once
            QVERIFY(prompt.Shown().isEmpty());
            QVERIFY(!dlg.isVisible());
            return;
        }
        QCOMPARE(prompt.Texts(), QStringList{QStringLiteral("Änderungen verwerfen?")});
        QCOMPARE(prompt.Shown().first().eButtons, TOwnPromptButtons::YesNo);
        // "Nein" (the default): the text stays
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("Zehn Minuten Arbeit"));
        prompt.Answer(TOwnPromptResult::Yes);
        schliessen();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(journal.GetNotiz(), QString());
    }

    void personAndTemplateAskToo()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        TDlgPerson person;
        person.InitDialog();
        TKwBoPerson p;
        person.SetBoPerson(&p);
        person.ShowDialog();
        person.LoadData();
        person.show();
        QTest::keyClicks(person.m_EdtName, QStringLiteral("Graf"));
        QTest::keyClick(&person, Qt::Key_Escape);
        QVERIFY(person.isVisible());
        TKwBoQualiVorlage vorlage;
        TDlgQualiVorlage dlgVorlage;
        dlgVorlage.InitDialog();
        dlgVorlage.SetBoNotiz(&vorlage);
        dlgVorlage.ShowDialog();
        dlgVorlage.LoadData();
        dlgVorlage.show();
        QTest::keyClicks(dlgVorlage.m_RtfNotizen, QStringLiteral("Vorlage"));
        dlgVorlage.BtnAbbruch()->click();
        QVERIFY(dlgVorlage.isVisible());
        QCOMPARE(prompt.Texts(),
                 QStringList({TDlgOkCancel::VerwerfenFrage(), TDlgOkCancel::VerwerfenFrage()}));
    }

    void storedValuesTheListsNoLongerOfferAreKept()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TKwDataAccessor& acc = TTestHome::Accessor();
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        // a type and a residential group deleted since they were chosen
        TKwBoNotizTitel* typ = acc.GetNotizTitelListe().GetNotizTitel(TypMitTitel(kwnaJournal) - 1);
        auto* wg = new TKwBoWohngruppe;
        wg->SetName(QStringLiteral("Seehaus"));
        acc.Save(wg);
        kind->SetWohngruppeID(wg->GetID());
        acc.Save(kind);
        TKwBoJournal* journal = TTestHome::AddJournal({kind}, TOwnClock::TodayDt());
        journal->SetTyp(typ->GetID());
        acc.Save(journal);
        TKwDataAccessor::Loeschen(typ, [&] { acc.Save(typ); });
        TKwDataAccessor::Loeschen(wg, [&] { acc.Save(wg); });

        TDlgJournal dlg;
        dlg.InitDialog();
        Zeige(dlg, *journal);
        QCOMPARE(dlg.m_CbxTyp->GetItemIndexID(), typ->GetID());
        QCOMPARE(dlg.m_CbxTyp->currentText(), typ->GetTitel());
        dlg.done(mrOk);
        QCOMPARE(journal->GetTyp(), typ->GetID());

        TDlgPerson dlgPerson;
        dlgPerson.InitDialog();
        dlgPerson.SetBoPerson(kind);
        dlgPerson.ShowDialog();
        dlgPerson.LoadData();
        QCOMPARE(dlgPerson.m_CbxWohngruppe->currentText(), QStringLiteral("Seehaus"));
        dlgPerson.done(mrOk);
        QCOMPARE(kind->GetWohngruppeID(), wg->GetID());

        // an automatically filed quali has no type and no title, and keeps
        // them: OK asks for a type rather than taking the first one
        TTestPrompt prompt;
        auto* quali = new TKwBoQuali;
        quali->SetMitarbeiterID(TTestHome::Admin()->GetID());
        quali->SetNotiz(QStringLiteral("automatisch"));
        acc.Save(quali);
        TDlgQuali dlgQuali;
        dlgQuali.InitDialog();
        Zeige(dlgQuali, *quali);
        QCOMPARE(dlgQuali.m_CbxTyp->currentIndex(), -1);
        QCOMPARE(dlgQuali.m_CbxTitel->currentText(), QString());
        dlgQuali.done(mrOk);
        QVERIFY(dlgQuali.isVisible());
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("Das Feld \"Qualityp\" ist leer oder enthält falsche Daten!"));
        QCOMPARE(quali->GetTyp(), 0);
    }

    void aNewQualiNamesNobodyUntilChosen()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        TDlgQuali dlg;
        dlg.InitDialog();
        TKwBoQuali quali;
        Zeige(dlg, quali);
        QCOMPARE(dlg.m_CbxMitarbeiter->currentIndex(), -1);
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("Gespräch"));
        dlg.done(mrOk);
        QCOMPARE(
            prompt.LastText(),
            QStringLiteral("Das Feld \"Zu bewertender Mitarbeiter\" ist leer oder enthält falsche Daten!"));
        QCOMPARE(quali.GetMitarbeiterID(), 0);
    }

    void allChildrenOfAnAuthorWithoutChildrenIsRefused()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin()); // in no group
        TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        TTestPrompt prompt;
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        QCOMPARE(dlg.m_LbxKinder->count(), 0);
        dlg.m_CbxAlleKinder->click();
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("an alle"));
        dlg.done(mrOk);
        QVERIFY(dlg.isVisible());
        // an author in no group is told why, not only that the field is empty
        QCOMPARE(prompt.LastText(), TDlgJournal::KeineKlientenText(QString()));
        QVERIFY(prompt.LastText().contains(QStringLiteral("in keiner Gruppe mit Klienten")));
        QCOMPARE(journal.GetJournalKindListe().Count(), 0);
        QVERIFY(!journal.GetAlleKinder());
    }

    void valuesTooLongAreRefusedNotCut()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        // the home's address is longer than an online address may be
        const QString adresse =
            QStringLiteral("journal.wohngruppe.sonnenberg@kinderheim-am-waldrand.example.ch");
        QVERIFY(adresse.size() > 50);
        TTestHome::Accessor().GetEinstellungen().SetFirmaEMail(adresse);
        TDlgPerson dlg;
        dlg.InitDialog();
        TKwBoPerson person;
        dlg.SetBoPerson(&person);
        dlg.ShowDialog();
        dlg.LoadData();
        dlg.show();
        dlg.m_EdtVorname->setText(QStringLiteral("Lena"));
        dlg.m_EdtName->setText(QStringLiteral("Graf"));
        dlg.m_LboxFunktionen->SetSelectItemID(kwfKlient);
        dlg.m_DtVon->setDate(QDate(2025, 8, 1));
        QCOMPARE(dlg.m_EdtEmailOnline->text(), adresse);
        dlg.done(mrOk);
        QVERIFY(dlg.isVisible());
        QVERIFY2(prompt.LastText().contains(QStringLiteral("E-Mail Zieladresse für Onlinejournals")) &&
                     prompt.LastText().contains(QStringLiteral("höchstens 50")),
                 qPrintable(prompt.LastText()));
        QCOMPARE(person.GetEMailOnline(), QString());
        QCOMPARE(dlg.focusWidget(), dlg.m_EdtEmailOnline);
        dlg.m_EdtEmailOnline->setText(QStringLiteral("kim@example.ch"));
        dlg.done(mrOk);
        QCOMPARE(dlg.result(), int(mrOk));
        QCOMPARE(person.GetEMailOnline(), QStringLiteral("kim@example.ch"));

        // a title from an imported mail longer than its column
        TDlgJournal journalDlg;
        journalDlg.InitDialog();
        TKwBoJournal journal;
        Zeige(journalDlg, journal);
        journalDlg.FillTitel(QString(81, QLatin1Char('T')));
        journalDlg.m_RtfNotizen->setPlainText(QStringLiteral("Text"));
        journalDlg.done(mrOk);
        QVERIFY(journalDlg.isVisible());
        QVERIFY2(prompt.LastText().startsWith(QStringLiteral("Das Feld \"Titel\" ist zu lang")),
                 qPrintable(prompt.LastText()));
        QCOMPARE(journal.GetTitel(), QString());
    }

    void longFileNamesAreShortenedAndStillRead_data()
    {
        QTest::addColumn<bool>("profilbild");
        QTest::newRow("attachment") << false;
        QTest::newRow("profile picture") << true;
    }
    void longFileNamesAreShortenedAndStillRead()
    {
        QFETCH(bool, profilbild);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        const QString name = QStringLiteral("Protokoll der Standortbestimmung mit Beistandschaft, Schule, "
                                            "Therapeutin und Eltern vom 12. März 2026 (Entwurf 3).png");
        QVERIFY(name.size() > 100);
        QImage bild(20, 10, QImage::Format_RGB32);
        bild.fill(Qt::darkGreen);
        QVERIFY(bild.save(home.FilePath(name), "PNG"));
        QFile datei(home.FilePath(name));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QByteArray inhalt = datei.readAll();

        TKwBoAnhangMeta* meta = nullptr;
        if (profilbild) {
            TKwBoPerson* kind =
                TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
            TDlgPerson dlg;
            dlg.InitDialog();
            dlg.SetBoPerson(kind);
            dlg.ShowDialog();
            dlg.LoadData();
            QVERIFY(dlg.LoadProfilBildFile(home.FilePath(name)));
            dlg.done(mrOk);
            TTestHome::Accessor().Save(kind);
            meta = kind->GetAnhangListe().GetObject(0);
        } else {
            TDlgJournal dlg;
            dlg.InitDialog();
            auto* journal = new TKwBoJournal;
            Zeige(dlg, *journal);
            QVERIFY(dlg.m_obAnhang->AddFile(home.FilePath(name)));
            QCOMPARE(dlg.m_obAnhang->m_LivAnhang->topLevelItem(0)->text(0).size(), 100);
            TTestHome::Accessor().Save(journal);
            meta = journal->GetAnhangListe().GetObject(0);
        }
        QVERIFY(meta->GetID() > 0);
        QCOMPARE(meta->GetDateiname().size(), 100);
        QVERIFY(meta->GetDateiname().endsWith(QStringLiteral(".png")));
        QVERIFY(meta->GetDateiname().startsWith(QStringLiteral("Protokoll der Standortbestimmung")));
        TKwBoAnhang gespeichert;
        TTestHome::Accessor().LoadAnhang(gespeichert, meta->GetFK_DbNummer(), meta->GetFK_DbId());
        QCOMPARE(gespeichert.GetDaten(), inhalt);
        QVERIFY(prompt.Shown().isEmpty());
    }

    void theRatingStripFollowsChangedRatings()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TKwDataAccessor& acc = TTestHome::Accessor();
        TDlgEinstufungStrip strip;
        strip.resize(600, 42);
        strip.show();
        strip.Build(acc.GetEinstufungListe());
        QCOMPARE(strip.Tiles().size(), 4);
        // one deleted, one added: as many as before, but not the same
        TKwBoEinstufung* weg = acc.GetEinstufungListe().GetItem(1);
        TKwDataAccessor::Loeschen(weg, [&] { acc.Save(weg); });
        auto* neu = new TKwBoEinstufung;
        neu->SetName(QStringLiteral("Erfreulich"));
        neu->SetEinstufungsWert(2);
        acc.Save(neu);
        strip.Build(acc.GetEinstufungListe());
        QStringList namen;
        for (const TDlgEinstufungTile* tile : strip.Tiles())
            namen.append(tile->Label()->text());
        QVERIFY(!namen.contains(weg->GetName()));
        QVERIFY(namen.contains(QStringLiteral("Erfreulich")));
        // a long name in a narrow strip is shown whole, on more lines
        neu->SetName(QStringLiteral("Sehr erfreuliche Entwicklung"));
        strip.resize(330, strip.height());
        strip.Build(acc.GetEinstufungListe());
        for (TDlgEinstufungTile* tile : strip.Tiles()) {
            tile->SetSelected(true);
            const QRect noetig = tile->Label()->fontMetrics().boundingRect(
                tile->Label()->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, tile->Label()->text());
            QVERIFY2(noetig.height() <= tile->Label()->height(), qPrintable(tile->Label()->text()));
        }
    }

    void datesAreTyped()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        dlg.m_DtNotizdatum->setFocus();
        dlg.m_DtNotizdatum->selectAll();
        QTest::keyClicks(dlg.m_DtNotizdatum, QStringLiteral("1.3.2026"));
        dlg.m_RtfNotizen->setFocus();
        QCOMPARE(dlg.m_DtNotizdatum->text(), QStringLiteral("01.03.2026"));
        dlg.SaveData();
        QCOMPARE(journal.GetNotizDatum(), OwnDateTime::FromDate(QDate(2026, 3, 1)));

        // text that is no date is refused with the field's name and kept
        TTestPrompt prompt;
        TDlgPerson person;
        person.InitDialog();
        TKwBoPerson p;
        person.SetBoPerson(&p);
        person.ShowDialog();
        person.LoadData();
        person.show();
        QApplication::setActiveWindow(&person);
        QVERIFY(QTest::qWaitForWindowActive(&person));
        person.m_EdtVorname->setText(QStringLiteral("Lena"));
        person.m_EdtName->setText(QStringLiteral("Graf"));
        person.m_LboxFunktionen->SetSelectItemID(kwfKlient);
        person.m_DtGeburtsdatum->setFocus();
        QTest::keyClicks(person.m_DtGeburtsdatum, QStringLiteral("12.03.1985"));
        person.m_DtVon->setFocus();
        QCOMPARE(person.m_DtGeburtsdatum->text(), QStringLiteral("12.03.1985"));
        QTest::keyClicks(person.m_DtVon, QStringLiteral("31.02.2025"));
        person.done(mrOk);
        QVERIFY(person.isVisible());
        QVERIFY2(prompt.LastText().contains(QStringLiteral("\"Eintritt\"")) &&
                     prompt.LastText().contains(QStringLiteral("31.02.2025")),
                 qPrintable(prompt.LastText()));
        QCOMPARE(person.m_DtVon->text(), QStringLiteral("31.02.2025"));
        person.m_DtVon->setText(QStringLiteral("1.8.2025"));
        person.done(mrOk);
        QCOMPARE(person.result(), int(mrOk));
        QCOMPARE(p.GetGeburtsdatum(), OwnDateTime::FromDate(QDate(1985, 3, 12)));
        QCOMPARE(p.GetGueltigVon(), OwnDateTime::FromDate(QDate(2025, 8, 1)));
    }

    void passwordsAreTakenWhole()
    {
        TTestHome home;
        const QString passwort = QStringLiteral("Sonnenblume-2026!");
        TKwBoPerson* ma =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter}, passwort);
        TTestPrompt prompt;
        TDlgLogin login;
        login.InitDialog();
        login.ShowDialog();
        login.m_CbxBenutzer->SetItemIndexID(ma->GetID());
        QTest::keyClicks(login.m_EdtPasswort, passwort);
        QCOMPARE(login.m_EdtPasswort->text(), passwort);
        login.done(mrOk);
        QCOMPARE(login.result(), int(mrOk));
        // cut to ten characters, it no longer logs in
        login.ShowDialog();
        login.m_CbxBenutzer->SetItemIndexID(ma->GetID());
        QTest::keyClicks(login.m_EdtPasswort, passwort.left(10));
        login.done(mrOk);
        QCOMPARE(prompt.LastText(), QStringLiteral("Der Benutzer oder das Passwort ist ungültig!"));

        TTestHome::LoginAs(ma);
        TDlgPasswortChange change;
        change.InitDialog();
        const QString neu = QString(64, QLatin1Char('x'));
        QCOMPARE(change.m_EdtPasswortNew->maxLength(), 64);
        TDlgPerson person;
        person.InitDialog();
        QCOMPARE(person.m_EdtInitialpasswort->maxLength(), 64);
    }

    void groupKeepsMembershipsItDoesNotShow()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TKwBoPerson* ma =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Team"));
        gruppe->CreateAndAddGruppePerson(ma->GetID(), kwgptMitarbeiter);
        gruppe->CreateAndAddGruppePerson(kind->GetID(), kwgptKind);
        // a membership of a person this program does not know (another
        // workstation's, or one removed from outside)
        gruppe->CreateAndAddGruppePerson(4711, kwgptKind);
        TTestHome::Accessor().Save(gruppe);
        TDlgGruppe dlg;
        dlg.InitDialog();
        OnNextModal([&](QWidget*) {
            QCOMPARE(dlg.m_LbxKinderGruppe->count(), 1);
            for (TOwnListBox* liste : {dlg.m_LbxMitarbeiterPool, dlg.m_LbxKinderPool,
                                       dlg.m_LbxMitarbeiterGruppe, dlg.m_LbxKinderGruppe})
                QVERIFY(liste->selectedItems().isEmpty());
            dlg.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(gruppe), int(mrOk));
        int unbekannt = 0;
        for (const TKwBoGruppePerson* gp : gruppe->GetGruppePersonListe())
            if (gp->GetPersonID() == 4711)
                unbekannt += gp->IsDbStatusNotDelete() ? 1 : 0;
        QCOMPARE(unbekannt, 1);
    }

    void calendarOpensAtTodayOrTheDate()
    {
        TTestHome home; // the clock stands at 15.03.2026
        TOwnDateEdit feld;
        feld.show();
        feld.ShowCalendar();
        QCOMPARE(feld.Calendar()->selectedDate(), QDate(2026, 3, 15));
        QCOMPARE(feld.Calendar()->yearShown(), 2026);
        QCOMPARE(feld.Calendar()->firstDayOfWeek(), Qt::Monday);
        feld.Calendar()->window()->hide();
        feld.setText(QStringLiteral("1.2.1999"));
        feld.ShowCalendar();
        QCOMPARE(feld.Calendar()->selectedDate(), QDate(1999, 2, 1));
        // a day clicked in the calendar is taken
        Q_EMIT feld.Calendar()->clicked(QDate(1999, 2, 3));
        QCOMPARE(feld.text(), QStringLiteral("03.02.1999"));
        QCOMPARE(feld.date(), QDate(1999, 2, 3));
    }

    void qtDialogsSpeakGermanAndFilesStartAtHome()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        QVERIFY(TOwnApplication::DeutschEinrichten());
        QString verzeichnis;
        QString abbrechen;
        OnNextModal([&](QWidget* obModal) {
            auto* dialog = qobject_cast<QFileDialog*>(obModal);
            QVERIFY(dialog);
            verzeichnis = dialog->directory().absolutePath();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                abbrechen += button->text() + QLatin1Char('|');
            dialog->reject();
        });
        TDlgAnhangBereich anhang;
        TKwBoAnhangMetaListe liste;
        anhang.SetListe(&liste);
        Q_EMIT anhang.m_LinkLabelAnhang->linkActivated(QStringLiteral("add"));
        QCOMPARE(verzeichnis, QDir::homePath());
        QVERIFY2(abbrechen.contains(QStringLiteral("Abbrechen")), qPrintable(abbrechen));
        QCOMPARE(liste.Count(), 0);
        // names in German order whatever the system locale
        TOwnListBox box;
        box.SetStringType(TOwnListBoxStringType::own_stText);
        box.Add(1, QStringLiteral("Zürcher Zoe"));
        box.Add(2, QStringLiteral("Öztürk Ömer"));
        box.Add(3, QStringLiteral("Peter Paul"));
        box.SetSorted(true);
        QCOMPARE(box.item(0)->text(), QStringLiteral("Öztürk Ömer"));
    }

    void agreementStartsOnItsCheckBox()
    {
        TTestHome home;
        TDlgEula eula;
        eula.InitDialog();
        // The focus arrives with the window's activation, later on a busy machine.
        QWidget* fokus = nullptr;
        OnNextModal([&](QWidget*) {
            (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000);
            fokus = QApplication::focusWidget();
            eula.m_CbxZustimmung->setChecked(true);
            eula.BtnOk()->click();
        });
        QCOMPARE(eula.Execute(), int(mrOk));
        QCOMPARE(fokus, eula.m_CbxZustimmung);
    }

    void attachmentDateIsShownWhole()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        home.WriteFile(QStringLiteral("a.txt"), "x");
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        QVERIFY(dlg.m_obAnhang->AddFile(home.FilePath(QStringLiteral("a.txt"))));
        QTreeWidget* liste = dlg.m_obAnhang->m_LivAnhang;
        QTreeWidgetItem* item = liste->topLevelItem(0);
        for (int spalte : {1, 2})
            QVERIFY2(liste->fontMetrics().horizontalAdvance(item->text(spalte)) < liste->columnWidth(spalte),
                     qPrintable(item->text(spalte)));
    }
};

QTEST_MAIN(TstDlgEingaben)
#include "tst_dlg_eingaben.moc"
