// The print dialog: what each page offers, what it refuses, and one PDF per
// chosen child.
#include "../Report/PdfLesen.h"
#include "DlgDrucken.h"
#include "KwBoGruppe.h"
#include "KwBoGruppePerson.h"
#include "KwBoJournal.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnListBox.h"
#include "PdfAblage.h"
#include "PrtBasic.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Packs all IDs into one TOwnIntList and hands the whole set to the list box in a single call, so
// an empty QList passes an empty set.
void Waehle(TOwnListBox* obListe, const QList<qint32>& arIDs)
{
    TOwnIntList ids;
    for (qint32 id : arIDs)
        ids.Add(id);
    obListe->SetSelectItemID(ids);
}

// Returns the item texts in row order, so comparing against a QStringList also checks how the list
// is sorted.
QStringList Texte(const TOwnListBox* obListe)
{
    QStringList texte;
    for (int i = 0; i < obListe->count(); ++i)
        texte.append(obListe->item(i)->text());
    return texte;
}

} // namespace

// All slots share one dialog, one login state and the persons created in initTestCase. Slots that
// log in as admin log back in as the staff member before returning, so later slots again see the
// staff member's view.
class TstDlgDrucken : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPdfAblage> m_obAblage;
    std::unique_ptr<TTestHome> m_obHome;
    std::unique_ptr<TDlgDrucken> m_obDlg;
    TKwBoPerson* m_obMitarbeiter = nullptr;
    // Holds the children in creation order (Cleo, Anna, Ben), so index 0 is Cleo and index 1 is
    // Anna; Dora is not stored here.
    QList<TKwBoPerson*> m_arKinder;

    // Runs ShowDialog on the same dialog object each time, so every call acts as a fresh opening
    // while keeping whatever the dialog retains between openings. Any type other than person or
    // quali falls through to the journal page.
    TDlgDrucken& Dlg(TKwDatenTyp eTyp)
    {
        m_obDlg->ShowDialog();
        m_obDlg->show();
        m_obDlg->m_PageControl->setCurrentWidget(eTyp == kwdtPerson  ? m_obDlg->m_TabAdressliste
                                                 : eTyp == kwdtQuali ? m_obDlg->m_obQuali.obSeite
                                                                     : m_obDlg->m_obJournal.obSeite);
        return *m_obDlg;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_obAblage = std::make_unique<TPdfAblage>();
        m_obHome = std::make_unique<TTestHome>();
        m_obMitarbeiter =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Team"), {kwfMitarbeiter});
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Haus"));
        // Only adds a membership entry of the given type to the group in memory; nothing is stored
        // until the Save call below, so every member must be added before it.
        auto mitglied = [gruppe](const TKwBoPerson* p, qint32 typ) {
            auto* gp = new TKwBoGruppePerson;
            gp->SetPersonID(p->GetID());
            gp->SetTyp(typ);
            gruppe->GetGruppePersonListe().Add(gp);
        };
        mitglied(m_obMitarbeiter, kwgptMitarbeiter);
        for (const char* name : {"Cleo", "Anna", "Ben"}) {
            m_arKinder.append(TTestHome::AddPerson(QLatin1String(name), QStringLiteral("Kind"), {kwfKlient}));
            mitglied(m_arKinder.last(), kwgptKind);
        }
        // Has left: not offered for printing.
        TKwBoPerson* weg =
            TTestHome::AddPerson(QStringLiteral("Dora"), QStringLiteral("Weg"), {kwfKlient}, QString(), true);
        mitglied(weg, kwgptKind);
        TTestHome::Accessor().Save(gruppe);
        // Gives the first two children, Cleo and Anna, a journal entry dated before now.
        TTestHome::AddJournal({m_arKinder[0], m_arKinder[1]}, TOwnClock::NowDt() - 3,
                              QStringLiteral("Ausflug"));
        // The login happens before the dialog is built and initialised.
        TTestHome::LoginAs(m_obMitarbeiter);
        m_obDlg = std::make_unique<TDlgDrucken>();
        m_obDlg->InitDialog();
    }

    void cleanupTestCase()
    {
        m_obDlg.reset();
        m_obAblage.reset();
        m_obHome.reset();
    }

    void childrenOfTheUsersGroupsSorted()
    {
        TDlgDrucken& dlg = Dlg(kwdtJournal);
        // The children were created as Cleo, Anna, Ben but come back sorted by name, and Dora, who
        // has left, is missing.
        QCOMPARE(Texte(dlg.m_obJournal.obLbxPersonen), QStringList({"Kind Anna", "Kind Ben", "Kind Cleo"}));
        // The staff member has no right to the quali page.
        QVERIFY(!dlg.m_PageControl->isTabVisible(dlg.m_PageControl->indexOf(dlg.m_obQuali.obSeite)));
    }

    // One row per page, each with the message expected when nothing is chosen on that page.
    void refusalsNameWhatIsMissing_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Adressliste") << int(kwdtPerson) << "Bitte mindestens eine Adressfunktion auswählen!";
        QTest::newRow("Journal") << int(kwdtJournal) << "Bitte mindestens ein Kind auswählen!";
        QTest::newRow("Quali") << int(kwdtQuali) << "Bitte mindestens ein Mitarbeiter auswählen!";
    }

    void refusalsNameWhatIsMissing()
    {
        QFETCH(int, seite);
        QFETCH(QString, meldung);
        // Admin, so that the quali page is offered.
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgDrucken& dlg = Dlg(static_cast<TKwDatenTyp>(seite));
        // Only the function list is cleared here; the journal and quali rows rely on no person
        // being selected on their pages at this point.
        dlg.m_LbxFunktionen->clearSelection();
        // Created before the click so the refusal message is captured in its Texts().
        TTestPrompt prompt;
        m_obAblage->arGeoeffnet.clear();
        QTest::mouseClick(dlg.m_BtnDrucken, Qt::LeftButton);
        QCOMPARE(prompt.Texts(), QStringList{meldung});
        QVERIFY(m_obAblage->arGeoeffnet.isEmpty());
        QVERIFY(dlg.isVisible());
        TTestHome::LoginAs(m_obMitarbeiter);
    }

    void onePdfPerChild()
    {
        TDlgDrucken& dlg = Dlg(kwdtJournal);
        // Cleo and Anna are chosen; the PDFs follow the list's sorted order, not the order of the
        // IDs given.
        Waehle(dlg.m_obJournal.obLbxPersonen, {m_arKinder[0]->GetID(), m_arKinder[1]->GetID()});
        TTestPrompt prompt;
        m_obAblage->arGeoeffnet.clear();
        QTest::mouseClick(dlg.m_BtnDrucken, Qt::LeftButton);
        // On failure, prints any prompts that appeared, one per line.
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
        QCOMPARE(m_obAblage->arGeoeffnet.size(), 2);
        // In list order: Anna first, then Cleo.
        QVERIFY(QFileInfo(m_obAblage->arGeoeffnet[0]).fileName().contains(QLatin1String("_Kind_Anna_")));
        QVERIFY(QFileInfo(m_obAblage->arGeoeffnet[1]).fileName().contains(QLatin1String("_Kind_Cleo_")));
        for (const QString& datei : m_obAblage->arGeoeffnet) {
            QVERIFY(QFileInfo::exists(datei));
            // The paper names the period it was printed for and who printed it.
            const QString text = PdfLesen::Text(datei).simplified();
            QVERIFY2(text.contains(QStringLiteral("Zeitraum: 01.03.2026 – 31.03.2026;")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Gedruckt am 15.03.2026 10:30:00 von Team Mia")),
                     qPrintable(text));
        }
        // The dialog stays open for the next print.
        QVERIFY(dlg.isVisible());
    }

    void dateRangeChoiceDrivesThePickers()
    {
        TDlgDrucken& dlg = Dlg(kwdtJournal);
        TDlgDrucken::TNotizSeite& s = dlg.m_obJournal;
        // 15.03.2026: "aktuellen Monat" is the first entry.
        QCOMPARE(s.obCbxDatum->GetItemIndexID(), 4);
        QCOMPARE(s.obDtpVon->date(), QDate(2026, 3, 1));
        QCOMPARE(s.obDtpBis->date(), QDate(2026, 3, 31));
        QVERIFY(!s.obDtpVon->isEnabled());
        // Choosing ID 10 enables the date pickers and moves the start date one year back from
        // today.
        s.obCbxDatum->SetItemIndexID(10);
        QVERIFY(s.obDtpVon->isEnabled());
        QCOMPARE(s.obDtpVon->date(), QDate(2025, 3, 15));
        // The choice stays for the next opening.
        Dlg(kwdtJournal);
        QCOMPARE(s.obCbxDatum->GetItemIndexID(), 10);
        QVERIFY(s.obDtpVon->isEnabled());
    }

    void reversedRangeIsRefused()
    {
        TDlgDrucken& dlg = Dlg(kwdtJournal);
        TDlgDrucken::TNotizSeite& s = dlg.m_obJournal;
        // ID 10 is needed so the pickers are editable and keep the reversed dates set below.
        s.obCbxDatum->SetItemIndexID(10);
        s.obDtpVon->setDate(QDate(2026, 3, 10));
        s.obDtpBis->setDate(QDate(2026, 3, 1));
        Waehle(s.obLbxPersonen, {m_arKinder[1]->GetID()});
        TTestPrompt prompt;
        m_obAblage->arGeoeffnet.clear();
        // Calls Drucken directly instead of clicking the button.
        dlg.Drucken();
        QCOMPARE(prompt.Texts(), QStringList{QStringLiteral("Das Datum «von» liegt nach dem Datum «bis».")});
        QVERIFY(m_obAblage->arGeoeffnet.isEmpty());
        // Restores the preset so later slots start from the current-month range again.
        s.obCbxDatum->SetItemIndexID(4);
    }

    void addressListAndQualiPrint()
    {
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgDrucken& dlg = Dlg(kwdtPerson);
        Waehle(dlg.m_LbxFunktionen, {kwfMitarbeiter});
        m_obAblage->arGeoeffnet.clear();
        TTestPrompt prompt;
        // One PDF is expected, named after the application followed by _Adressliste.pdf.
        dlg.Drucken();
        QCOMPARE(m_obAblage->arGeoeffnet.size(), 1);
        QVERIFY(m_obAblage->arGeoeffnet[0].endsWith(TKwHelper::GetApplName() +
                                                    QStringLiteral("_Adressliste.pdf")));
        // The function selection is kept for the next opening.
        Dlg(kwdtPerson);
        // GetSelectItemID yields a single ID, compared against the one function chosen above.
        QCOMPARE(dlg.m_LbxFunktionen->GetSelectItemID(), qint32(kwfMitarbeiter));

        Dlg(kwdtQuali);
        QVERIFY(dlg.m_PageControl->isTabVisible(dlg.m_PageControl->indexOf(dlg.m_obQuali.obSeite)));
        QVERIFY(Texte(dlg.m_obQuali.obLbxPersonen).contains(QStringLiteral("Team Mia")));
        // The quali list offers staff members, not children.
        QVERIFY(!Texte(dlg.m_obQuali.obLbxPersonen).contains(QStringLiteral("Kind Anna")));
        Waehle(dlg.m_obQuali.obLbxPersonen, {m_obMitarbeiter->GetID()});
        dlg.Drucken();
        // The list was not cleared after the address list, so the count is that PDF plus the new
        // quali PDF.
        QCOMPARE(m_obAblage->arGeoeffnet.size(), 2);
        QVERIFY(prompt.Texts().isEmpty());
        TTestHome::LoginAs(m_obMitarbeiter);
    }

    void screenshots()
    {
        TTestHome::LoginAs(TTestHome::Admin());
        // Creates the target directory first, because saving an image does not create missing
        // directories.
        QDir().mkpath(QStringLiteral(MORVENDO_SCREENSHOT_DIR));
        for (const auto& [typ, name] : {std::pair{kwdtPerson, "adressliste"},
                                        std::pair{kwdtJournal, "journal"}, std::pair{kwdtQuali, "quali"}}) {
            TDlgDrucken& dlg = Dlg(typ);
            // Each page must fit within 1366 by 740 pixels.
            QVERIFY(dlg.width() <= 1366 && dlg.height() <= 740);
            dlg.grab().save(
                QStringLiteral(MORVENDO_SCREENSHOT_DIR "/drucken-%1.png").arg(QLatin1String(name)));
        }
        TTestHome::LoginAs(m_obMitarbeiter);
    }
};

// Creates the application object and runs the private slots in declaration order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDlgDrucken)
#include "tst_dlg_drucken.moc"
