// The person dialog: its checks in their order, the password field, the
// online e-mail field and the profile picture.
#include "DlgPerson.h"
#include "OwnComboBox.h"
#include "OwnListBox.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include "OwnDateEdit.h"
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace {

// Shows the dialog for the person without a message loop of its own.
void Zeige(TDlgPerson& dlg, TKwBoPerson& person)
{
    // Each test calls InitDialog once before the first Zeige. profilePicture and
    // childKeepsItsOwnAddressAfterAnotherPerson reuse one dialog for several persons by calling
    // Zeige again after done or reject.
    dlg.SetBoPerson(&person);
    dlg.ShowDialog();
    dlg.LoadData();
    dlg.show();
}

// A valid new child, ready for OK.
void Fuelle(TDlgPerson& dlg)
{
    // Birth date lies before the entry date and the exit box stays unchecked, so the entry and
    // exit checks pass and each test row breaks only the one thing it names.
    dlg.m_EdtVorname->setText(QStringLiteral("Lena"));
    dlg.m_EdtName->setText(QStringLiteral("Graf"));
    dlg.m_LboxFunktionen->SetSelectItemID(kwfKlient);
    dlg.m_DtGeburtsdatum->setDate(QDate(2012, 5, 1));
    dlg.m_DtVon->setDate(QDate(2025, 8, 1));
}

} // namespace

// In each slot, TTestHome is declared before the dialog and persons, so it is destroyed after
// them, in reverse order of declaration.
class TstDlgPerson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test, so the dialog works under the de_CH locale whatever the
    // machine's own locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void socialSecurityNumber_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<bool>("ok");
        // The accepted form is three digits, then four, four and two, separated by dots. The last
        // row expects digits other than ASCII ones to be refused even where the layout matches.
        QTest::newRow("valid") << "756.1234.5678.97" << true;
        QTest::newRow("one digit short") << "756.1234.5678.9" << false;
        QTest::newRow("hyphens") << "756-1234-5678-97" << false;
        QTest::newRow("letter") << "756.1234.5678.9a" << false;
        QTest::newRow("stops moved") << "7561.234.5678.97" << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٧٥٦.1234.5678.97") << false;
    }
    void socialSecurityNumber()
    {
        QFETCH(QString, nummer);
        QTEST(TDlgPerson::IsSozialVersNrOk(nummer), "ok");
    }

    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("meldung");
        const QString feld = QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!");
        // Every row starts from the valid Fuelle state and changes one field, so the expected text
        // shows which check fires for that field alone.
        QTest::newRow("first name") << "vorname" << feld.arg(QStringLiteral("Vorname"));
        QTest::newRow("functions") << "funktionen" << feld.arg(QStringLiteral("Funktionen"));
        QTest::newRow("entry date") << "eintritt" << feld.arg(QStringLiteral("Eintritt"));
        QTest::newRow("staff need a password")
            << "passwort"
            << QStringLiteral(
                   "Für diese Person muss ein Passwort vergeben werden. (Mindestlänge 10 Zeichen).");
        // Rows with an empty message expect CheckData to pass and no prompt text to be left.
        QTest::newRow("staff with password") << "passwort-ok"
                                             << "";
        QTest::newRow("relative needs none") << "verwandt"
                                             << "";
        QTest::newRow("entry before birth") << "geburt"
                                            << "Das Eintrittsdatum darf nicht vor dem Geburtsdatum liegen!";
        // The exit date set below equals the entry date, and this row expects that to count as not
        // after it.
        QTest::newRow("exit before entry") << "austritt"
                                           << "Das Ausdrittsdatum muss nach dem Eintrittsdatum liegen!";
        QTest::newRow("social security format") << "svnr"
                                                << "Das Format der Sozialversicherungsnummer ist nicht "
                                                   "korrekt. Bitte geben Sie die Nummer wie folgt ein "
                                                   "\"xxx.xxxx.xxxx.xx\"";
        QTest::newRow("all fine") << ""
                                  << "";
    }
    void checksInTheirOrder()
    {
        QFETCH(QString, fall);
        QFETCH(QString, meldung);
        TTestHome home;
        TTestPrompt prompt;
        TDlgPerson dlg;
        dlg.InitDialog();
        TKwBoPerson person;
        Zeige(dlg, person);
        Fuelle(dlg);
        if (fall == QLatin1String("vorname"))
            dlg.m_EdtVorname->clear();
        else if (fall == QLatin1String("funktionen"))
            dlg.m_LboxFunktionen->clearSelection();
        else if (fall == QLatin1String("eintritt"))
            dlg.m_DtVon->setDate(QDate());
        else if (fall.startsWith(QLatin1String("passwort"))) {
            // Staff plus client: the staff function is what makes a password required. "Anfang-12"
            // has 9 characters, one short of the 10 in the message, and "Anfang-123" has exactly
            // 10.
            dlg.m_LboxFunktionen->SetSelectItemID(TOwnIntList({kwfMitarbeiter, kwfKlient}));
            // as long as every password must be (10 unless set)
            dlg.m_EdtInitialpasswort->setText(fall == QLatin1String("passwort")
                                                  ? QStringLiteral("Anfang-12")
                                                  : QStringLiteral("Anfang-123"));
        } else if (fall == QLatin1String("verwandt"))
            dlg.m_LboxFunktionen->SetSelectItemID(kwfVerwandt);
        else if (fall == QLatin1String("geburt"))
            dlg.m_DtVon->setDate(QDate(2012, 5, 1));
        else if (fall == QLatin1String("austritt")) {
            dlg.m_ChkBis->setChecked(true);
            dlg.m_DtBis->setDate(QDate(2025, 8, 1));
        } else if (fall == QLatin1String("svnr"))
            dlg.m_EdtSozialVersNr->setText(QStringLiteral("756.1234.5678.9"));
        // CheckData returns true only for the rows whose expected message is empty.
        QCOMPARE(dlg.CheckData(), meldung.isEmpty());
        // The last prompt text must equal the expected message, and it must be empty where no
        // prompt is expected.
        QCOMPARE(prompt.LastText(), meldung);
    }

    // Typing never cuts a name: the field takes it all, OK refuses what is
    // longer than the column with the field's name, and what was typed
    // stays. Characters are counted as the engines count them.
    void longNamesAreRefusedNotCut_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        const QString zuLang = QStringLiteral("Das Feld \"%1\" ist zu lang: es hat %2 Zeichen, erlaubt sind "
                                              "höchstens %3. Bitte kürzen Sie den Eintrag.");
        // Counts are characters. This name has 33 against 30 allowed, the street 34 against 30,
        // and the postcode 5 against 4.
        QTest::newRow("double name") << QStringLiteral("m_EdtName")
                                     << QStringLiteral("Özdemir-Baumgartner von Wattenwyl")
                                     << zuLang.arg(QStringLiteral("Name")).arg(33).arg(30);
        // Exactly 30 characters, expected to pass without a prompt.
        QTest::newRow("first name") << QStringLiteral("m_EdtVorname")
                                    << QStringLiteral("Anna-Katharina Maria Josephine") << QString();
        QTest::newRow("street") << QStringLiteral("m_EdtStrasse")
                                << QStringLiteral("Untere Kirchgasse am Rhein 12a bis")
                                << zuLang.arg(QStringLiteral("Strasse")).arg(34).arg(30);
        QTest::newRow("postcode") << QStringLiteral("m_EdtPLZ") << QStringLiteral("84001")
                                  << zuLang.arg(QStringLiteral("PLZ")).arg(5).arg(4);
        // 30 characters, 31 UTF-16 units: within the column
        QTest::newRow("emoji counts once")
            << QStringLiteral("m_EdtOrt") << QStringLiteral("Rapperswil-Jona am Obersee 1 \U0001F3E0")
            << QString();
    }
    void longNamesAreRefusedNotCut()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        TTestHome home;
        TTestPrompt prompt;
        TDlgPerson dlg;
        dlg.InitDialog();
        TKwBoPerson person;
        Zeige(dlg, person);
        Fuelle(dlg);
        // The row names an edit by its object name, so a renamed widget makes QVERIFY fail instead
        // of crashing.
        auto* edit = dlg.findChild<QLineEdit*>(feld);
        QVERIFY(edit);
        edit->clear();
        edit->setFocus();
        // typed key by key; what no key gives (an emoji) comes as input does
        const qsizetype tasten = text.indexOf(QChar::highSurrogate(0x1F3E0));
        QTest::keyClicks(edit, text.left(tasten));
        if (tasten >= 0)
            edit->insert(text.mid(tasten));
        // The field must hold the whole text, so nothing is cut while typing.
        QCOMPARE(edit->text(), text);
        // done(mrOk) runs the checks. On refusal the dialog stays visible, the typed text stays,
        // and nothing reaches the person.
        dlg.done(mrOk);
        if (meldung.isEmpty()) {
            QCOMPARE(prompt.Shown().size(), 0);
            QCOMPARE(dlg.result(), int(mrOk));
            return;
        }
        QCOMPARE(prompt.LastText(), meldung);
        QVERIFY(dlg.isVisible());
        QCOMPARE(edit->text(), text);
        QCOMPARE(person.GetName(), QString()); // nothing written
    }

    void newChildIsStoredAsShown()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoEinstellungen settings = TTestHome::Accessor().GetEinstellungen();
        TTestHome::Accessor().GetEinstellungen().SetFirmaEMail(QStringLiteral("heim@example.ch"));
        TDlgPerson dlg;
        dlg.InitDialog();
        TKwBoPerson person;
        Zeige(dlg, person);
        // A new person shows "männlich" by default, which is stored as 1 below.
        QCOMPARE(dlg.m_CbxGeschlecht->currentText(), QStringLiteral("männlich"));
        // The online e-mail field stays hidden until a client function is chosen.
        QVERIFY(!dlg.m_EdtEmailOnline->isVisibleTo(&dlg));
        Fuelle(dlg);
        // a child gets the home's address for online journals, others none
        QVERIFY(dlg.m_EdtEmailOnline->isVisibleTo(&dlg));
        QCOMPARE(dlg.m_EdtEmailOnline->text(), QStringLiteral("heim@example.ch"));
        // Switching to relative clears the field. Switching back to client fills it again, as the
        // stored value below shows.
        dlg.m_LboxFunktionen->SetSelectItemID(kwfVerwandt);
        QCOMPARE(dlg.m_EdtEmailOnline->text(), QString());
        dlg.m_LboxFunktionen->SetSelectItemID(kwfKlient);
        // Checking and then unchecking the exit box must leave the end date open (kOpenEnd) when
        // stored.
        dlg.m_ChkBis->setChecked(true);
        dlg.m_ChkBis->setChecked(false);
        dlg.done(mrOk);
        QCOMPARE(dlg.result(), int(mrOk));
        QCOMPARE(person.GetGeschlecht(), 1);
        QCOMPARE(person.GetGueltigBis(), OwnDateTime::kOpenEnd);
        QCOMPARE(person.GetFunktionen().Items(), QList<qint32>({kwfKlient}));
        QCOMPARE(person.GetEMailOnline(), QStringLiteral("heim@example.ch"));
        // A client without a staff function is stored with no password.
        QCOMPARE(person.GetPasswort(), QString());
    }

    void childKeepsItsOwnAddressAfterAnotherPerson()
    {
        TTestHome home;
        TTestHome::Accessor().GetEinstellungen().SetFirmaEMail(QStringLiteral("heim@example.ch"));
        TKwBoPerson* verwandt =
            TTestHome::AddPerson(QStringLiteral("Vera"), QStringLiteral("V"), {kwfVerwandt});
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("K"), {kwfKlient});
        kind->SetEMailOnline(QStringLiteral("kim@example.ch"));
        TDlgPerson dlg;
        dlg.InitDialog();
        // The relative is shown and rejected first, so the child's own address must win over any
        // home address left from the earlier person.
        Zeige(dlg, *verwandt);
        dlg.reject();
        Zeige(dlg, *kind);
        QCOMPARE(dlg.m_EdtEmailOnline->text(), QStringLiteral("kim@example.ch"));
        dlg.done(mrOk);
        QCOMPARE(kind->GetEMailOnline(), QStringLiteral("kim@example.ch"));
    }

    void storedPasswordIsNeverShown()
    {
        TTestHome home;
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("geheim"));
        const QString digest = ma->GetPasswort();
        TDlgPerson dlg;
        dlg.InitDialog();
        Zeige(dlg, *ma);
        // For a person with a stored password, the field is disabled and must show neither the
        // stored value nor a beginning of it.
        QVERIFY(!dlg.m_EdtInitialpasswort->isEnabled());
        QVERIFY(dlg.m_EdtInitialpasswort->text() != digest);
        QVERIFY(!digest.startsWith(dlg.m_EdtInitialpasswort->text()));
        dlg.done(mrOk);
        // OK without touching the field leaves the stored password unchanged.
        QCOMPARE(ma->GetPasswort(), digest);
    }

    void profilePicture()
    {
        TTestHome home;
        TTestPrompt prompt;
        // A 60 by 40 image is saved as a valid PNG, and a file with the same extension but text
        // content serves as the unreadable case.
        QImage bild(60, 40, QImage::Format_RGB32);
        bild.fill(Qt::darkCyan);
        QVERIFY(bild.save(home.FilePath(QStringLiteral("foto.png"))));
        home.WriteFile(QStringLiteral("kaputt.png"), "kein Bild");
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        TDlgPerson dlg;
        dlg.InitDialog();

        Zeige(dlg, *kind);
        // The unreadable file is refused with a prompt starting "Die Datei " and adds no
        // attachment.
        QVERIFY(!dlg.LoadProfilBildFile(home.FilePath(QStringLiteral("kaputt.png"))));
        QVERIFY(prompt.LastText().startsWith(QStringLiteral("Die Datei ")));
        QCOMPARE(kind->GetAnhangListe().Count(), 0);

        // A valid file becomes an attachment and the profile picture at once, before OK.
        QVERIFY(dlg.LoadProfilBildFile(home.FilePath(QStringLiteral("foto.png"))));
        QCOMPARE(kind->GetAnhangListe().Count(), 1);
        QCOMPARE(kind->GetProfilBild().size(), QSize(60, 40));
        // Answers the question that reject asks, so the new picture is discarded and both the
        // attachment and the picture are rolled back.
        prompt.Answer(TOwnPromptResult::Yes); // discard the new picture
        dlg.reject();                         // undone
        QCOMPARE(kind->GetAnhangListe().Count(), 0);
        QVERIFY(kind->GetProfilBild().size() != QSize(60, 40));

        Zeige(dlg, *kind);
        dlg.LoadProfilBildFile(home.FilePath(QStringLiteral("foto.png")));
        dlg.done(mrOk);
        // After OK the picture is saved through the accessor, and a positive ID shows it was
        // stored.
        TTestHome::Accessor().Save(kind);
        TKwBoAnhangMeta* gespeichert =
            kind->GetAnhangListe().GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild);
        QVERIFY(gespeichert && gespeichert->GetID() > 0);

        // a clipboard without a picture changes nothing
        Zeige(dlg, *kind);
        QGuiApplication::clipboard()->setText(QStringLiteral("nur Text"));
        // Text on the clipboard is refused and changes nothing.
        QVERIFY(!dlg.LoadProfilBildClipboard());
        // a picture from the clipboard replaces the stored one
        QGuiApplication::clipboard()->setImage(bild);
        // An image from the clipboard marks the stored picture deleted and appends a second
        // attachment whose file name starts with "Printscreen-".
        QVERIFY(dlg.LoadProfilBildClipboard());
        QCOMPARE(gespeichert->GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);
        QCOMPARE(kind->GetAnhangListe().Count(), 2);
        QVERIFY(kind->GetAnhangListe().GetItem(1)->GetDateiname().startsWith(
            QStringLiteral("Printscreen-2026-03-15-10-30-00")));
        // Deleting the unsaved new picture removes it from the list and leaves only the stored
        // one.
        dlg.ProfilBildLoeschen();
        QCOMPARE(kind->GetAnhangListe().Count(), 1); // the new one is gone again
        prompt.Answer(TOwnPromptResult::Yes);
        dlg.reject();
        // Rejecting with Yes restores the stored picture's status from deleted to stored.
        QCOMPARE(gespeichert->GetDbStatus(), TOwnBoBasic::kDbStatusGespeichert);
    }
};

// QTEST_MAIN creates the application object that the widgets and the clipboard need, then runs
// every private slot in order.
QTEST_MAIN(TstDlgPerson)
#include "tst_dlg_person.moc"
