// Templates, the type/title tree and the group dialog, against a real new
// database: every change made in the dialogs is checked again after the
// lists were reloaded from the database.
#include "DlgEinstufungStrip.h"
#include "DlgGruppe.h"
#include "DlgJournalVorlage.h"
#include "DlgJournalVorlageListe.h"
#include "DlgNotizTitelEdit.h"
#include "DlgNotizTitelListe.h"
#include "DlgQualiVorlage.h"
#include "DlgQualiVorlageListe.h"
#include "KwHelper.h"
#include "ModalDriver.h"
#include "OwnComboBox.h"
#include "OwnListBox.h"
#include "OwnListView.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs fn on the next modal dialog, which must be a T. Whatever fn leaves
// open is cancelled, so that a failed check never blocks the test.
template <class T> void OnModal(std::function<void(T&)> fn)
{
    // fn is captured by value because the callback runs later, when the next modal window opens,
    // after OnModal itself has returned; nested OnModal calls inside fn register the window that
    // the following click opens.
    OnNextModal([fn](QWidget* obModal) {
        // qobject_cast gives null when the modal is of another class, so a wrong dialog is
        // reported as a failure instead of being used through a bad cast.
        auto* dialog = qobject_cast<T*>(obModal);
        // The else branch calls QTest::qFail rather than QFAIL, which records the failure without
        // returning from the lambda, so the cancelling step below still runs.
        if (dialog)
            fn(*dialog);
        else
            QTest::qFail("unexpected modal window", __FILE__, __LINE__);
        // past any question, so that a failed check never blocks the test
        if (obModal->isVisible())
            static_cast<QDialog*>(obModal)->QDialog::done(mrCancel);
    });
}

// Drops every loaded list and reads them again from the database, so the checks after it see what
// was stored rather than the objects the dialogs edited; pointers taken before a Reload must not
// be used after it.
void Reload()
{
    // Clearing comes first so that LoadAll starts from empty lists and nothing edited in memory
    // survives next to the reloaded rows.
    TTestHome::Accessor().ClearAll();
    TTestHome::Accessor().LoadAll();
    // The test waits for the picture thread started by the load, so no loading is still running
    // while the next dialog is driven.
    TTestHome::Accessor().WaitForProfilBildThread();
}

// Collects one column of a list view, row by row, through the view's own model wrapper; an empty
// view gives an empty list.
QStringList Column(const TOwnListView* obListe, int iColumn = 0)
{
    QStringList texts;
    for (int row = 0; row < obListe->Model()->RowCount(); ++row)
        texts.append(obListe->Model()->Text(row, iColumn));
    return texts;
}

// Reads the caption of the first column from the Qt model, which the type/title tree changes to
// name the chosen type.
QString Header(const TOwnListView* obListe)
{
    return obListe->model()->headerData(0, Qt::Horizontal).toString();
}

// Item texts of a combo box in item order, used to compare the offered titles with TitelVon.
QStringList Texts(const QComboBox* obCombo)
{
    QStringList texts;
    for (int i = 0; i < obCombo->count(); ++i)
        texts.append(obCombo->itemText(i));
    return texts;
}

// Item texts of a list widget in display order, which is how the sorted pool and group lists are
// checked.
QStringList Texts(const QListWidget* obListe)
{
    QStringList texts;
    for (int i = 0; i < obListe->count(); ++i)
        texts.append(obListe->item(i)->text());
    return texts;
}

// Clicks the centre of the row's first cell in the viewport; with fDoppelt a double click follows
// at the same point.
void ClickRow(TOwnListView* obListe, int iRow, bool fDoppelt = false)
{
    // The point comes from visualRect, so the row must lie inside the viewport for the click to
    // reach it.
    const QPoint pos = obListe->visualRect(obListe->model()->index(iRow, 0)).center();
    // a double click counts where the press before it landed
    QTest::mouseClick(obListe->viewport(), Qt::LeftButton, {}, pos);
    if (fDoppelt)
        QTest::mouseDClick(obListe->viewport(), Qt::LeftButton, {}, pos);
}

// Double-clicks the one item whose text matches exactly, as a user would to move a person between
// pool and group.
void DoubleClickItem(QListWidget* obListe, const QString& sText)
{
    const QList<QListWidgetItem*> items = obListe->findItems(sText, Qt::MatchExactly);
    // QVERIFY2 returns only from this helper; the calling test goes on but is already marked
    // failed when the text is missing or appears twice.
    QVERIFY2(items.size() == 1, qPrintable(sText));
    const QPoint pos = obListe->visualItemRect(items.first()).center();
    // a double click counts where the press before it landed
    QTest::mouseClick(obListe->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(obListe->viewport(), Qt::LeftButton, {}, pos);
}

// Selects by id rather than by mouse: the list box is told the person id that is stored in the
// item's Qt::UserRole data.
void SelectItem(TOwnListBox* obListe, const QString& sText)
{
    const QList<QListWidgetItem*> items = obListe->findItems(sText, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(sText));
    // The id comes from the item itself, so the selection matches the person behind that text even
    // though two names could look alike.
    obListe->SetSelectItemID(items.first()->data(Qt::UserRole).toInt());
}

// Types are the undeleted title entries of the given kind whose owner is 0; they are returned in
// the accessor's list order, which the dialogs' type lists are compared against.
QList<const TKwBoNotizTitel*> Typen(qint32 iArt)
{
    QList<const TKwBoNotizTitel*> typen;
    // Deleted entries stay in the loaded list and are skipped here, so a type deleted in the tree
    // is no longer counted.
    for (const TKwBoNotizTitel* t : TTestHome::Accessor().GetNotizTitelListe())
        if (t->IsDbStatusNotDelete() && t->GetTyp() == iArt && t->GetTitelOwnerID() == 0)
            typen.append(t);
    return typen;
}

// Titles are the undeleted entries owned by the given type; the kind is not checked, and an owner
// id of 0 would return the types themselves.
QStringList TitelVon(qint32 iTypID)
{
    QStringList titel;
    for (const TKwBoNotizTitel* t : TTestHome::Accessor().GetNotizTitelListe())
        if (t->IsDbStatusNotDelete() && t->GetTitelOwnerID() == iTypID)
            titel.append(t->GetTitel());
    return titel;
}

// Returns the first entry with that exact title, deleted ones included, or null; after a Reload it
// finds entries the tree created or renamed.
const TKwBoNotizTitel* EntryNamed(const QString& sTitel)
{
    for (const TKwBoNotizTitel* t : TTestHome::Accessor().GetNotizTitelListe())
        if (t->GetTitel() == sTitel)
            return t;
    return nullptr;
}

// Both template kinds through one interface.
struct TVorlageArt
{
    // kwnaJournal or kwnaQuali; it chooses both the caption text and the list that fnListe reads.
    qint32 iArt = kwnaJournal;
    // The column caption of the template list and the label of the type field in the edit dialog.
    QString sTyp;
    // Reads the accessor afresh on each call, so it still gives the current objects after a
    // Reload.
    std::function<QList<TKwBoNotizVorlage*>()> fnListe;
};

// Bundles what differs between journal and quali templates, so one test body serves both data
// rows.
TVorlageArt VorlageArt(qint32 iArt)
{
    TVorlageArt art;
    art.iArt = iArt;
    // Any kind other than kwnaJournal is treated as quali, both here and in the list below.
    art.sTyp = iArt == kwnaJournal ? QStringLiteral("Journaltyp") : QStringLiteral("Qualityp");
    // iArt is captured by value; the lambda is called long after VorlageArt has returned.
    art.fnListe = [iArt] {
        QList<TKwBoNotizVorlage*> liste;
        // Both lists are copied into one list of base-class pointers so the test can count and
        // read them alike.
        if (iArt == kwnaJournal)
            for (TKwBoNotizVorlage* v : TTestHome::Accessor().GetJournalVorlageListe())
                liste.append(v);
        else
            for (TKwBoNotizVorlage* v : TTestHome::Accessor().GetQualiVorlageListe())
                liste.append(v);
        return liste;
    };
    return art;
}

// The person fixture of the group tests, by id (a reload frees the
// objects): names are "Name Vorname".
struct TPersonen
{
    // Only the id is kept, because a Reload frees the person objects while ids stay valid across
    // it.
    static qint32 Add(const char* szVorname, const char* szName, const QList<qint32>& arFunktionen,
                      bool fAusgetreten = false)
    {
        // The empty braces leave the fourth argument at its empty value; fAusgetreten marks the
        // person as exited.
        return TTestHome::AddPerson(QLatin1String(szVorname), QLatin1String(szName), arFunktionen, {},
                                    fAusgetreten)
            ->GetID();
    }

    // The members are created in declaration order, one person per line, when a TPersonen is
    // constructed inside a test that already has its home.
    qint32 anna = Add("Anna", "Meier", {kwfMitarbeiter});
    qint32 bea = Add("Bea", "Zaugg", {kwfLeitung});
    // Carl has exited: he is missing from the staff pool, yet still shown once he is a member of a
    // group.
    qint32 carl = Add("Carl", "Keller", {kwfMitarbeiter}, true);
    qint32 dora = Add("Dora", "Amrein", {kwfKlient});
    // The lower-case name still sorts after "Amrein" and "Berger", so "frei Emil" ends the sorted
    // child lists.
    qint32 emil = Add("Emil", "frei", {kwfKlient});
    // Finn has exited and belongs to no group, so he appears in no list of the group dialog.
    qint32 finn = Add("Finn", "Keller", {kwfKlient}, true);
    // With both functions Gina is offered as staff and as child, and may be a member of one group
    // in both roles.
    qint32 gina = Add("Gina", "Berger", {kwfMitarbeiter, kwfKlient});
};

// The memberships of a group as (person, type, status), in list order.
QList<std::tuple<qint32, qint32, qint32>> Mitglieder(const TKwBoGruppe* obGruppe)
{
    // Deleted memberships are kept with their status, so the checks can tell a revived membership
    // from a new one.
    QList<std::tuple<qint32, qint32, qint32>> result;
    for (const TKwBoGruppePerson* gp : obGruppe->GetGruppePersonListe())
        result.append({gp->GetPersonID(), gp->GetTyp(), gp->GetDbStatus()});
    return result;
}

} // namespace

// Each test slot builds its own TTestHome first, so no data passes from one slot to the next; only
// the default locale is shared.
class TstDlgVorlagen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are German and dates follow the Swiss format, so the locale is set once
    // before any slot runs.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    // Add (cancelled and confirmed), change (cancelled, by button and by
    // double click), delete (refused and confirmed); the database holds
    // every change after a reload.
    void vorlageListe_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("journal") << int(kwnaJournal);
        QTest::newRow("quali") << int(kwnaQuali);
    }
    // The outer OnModal drives the list dialog; inside it, each inner OnModal is registered before
    // the click that opens the edit dialog it belongs to.
    void vorlageListe()
    {
        QFETCH(int, art);
        // The prompt object records each question shown and gives the answer set in advance with
        // Answer.
        TTestHome home;
        TTestPrompt prompt;
        const TVorlageArt vorlageArt = VorlageArt(art);
        // The list dialog is held through its base class; show hides which concrete ShowModal and
        // which accessor list are used.
        std::unique_ptr<TDlgNotizVorlageListeBasis> dlg;
        std::function<int()> show;
        TDlgJournalVorlage journalEdit;
        TDlgQualiVorlage qualiEdit;
        // Both edit dialogs are initialised, although only the one for this kind is handed to the
        // list dialog.
        journalEdit.InitDialog();
        qualiEdit.InitDialog();
        if (art == kwnaJournal) {
            auto* liste = new TDlgJournalVorlageListe(KwEditDialog(journalEdit));
            show = [liste] { return liste->ShowModal(TTestHome::Accessor().GetJournalVorlageListe()); };
            dlg.reset(liste);
        } else {
            auto* liste = new TDlgQualiVorlageListe(KwEditDialog(qualiEdit));
            show = [liste] { return liste->ShowModal(TTestHome::Accessor().GetQualiVorlageListe()); };
            dlg.reset(liste);
        }
        dlg->InitDialog();
        QCOMPARE(dlg->windowTitle(), art == kwnaJournal ? QStringLiteral("Journalvorlagen verwalten")
                                                        : QStringLiteral("Qualivorlagen verwalten"));
        QCOMPARE(dlg->BtnOk()->text(), QStringLiteral("Schliessen"));
        QCOMPARE(Header(dlg->m_LivNotizVorlage), vorlageArt.sTyp);

        // The new database must hold at least two types of each kind, and the second must own
        // titles, for typ2 and typ2Titel.
        const QList<const TKwBoNotizTitel*> typen = Typen(art);
        const TKwBoNotizTitel* typ2 = typen.at(1);
        const qint32 typ2Id = typ2->GetID();
        // The second rating, matching tile 1 of the rating strip that the edit dialog clicks
        // later.
        const TKwBoEinstufung* einstufung = TTestHome::Accessor().GetEinstufungListe().GetItem(1);
        const QString typ2Titel = TitelVon(typ2->GetID()).first();
        qint32 vorlageId = 0;

        OnModal<TDlgNotizVorlageListeBasis>([&](TDlgNotizVorlageListeBasis& liste) {
            // cancelled: nothing stored; typed text is discarded only when confirmed
            OnModal<TDlgNotizVorlage>([&prompt](TDlgNotizVorlage& vorlage) {
                // The first cancel only asks whether to discard; with no answer set the dialog
                // stays open, and after the Yes the second cancel closes it.
                vorlage.m_RtfNotizen->setPlainText(QStringLiteral("verworfen"));
                vorlage.BtnAbbruch()->click();
                QVERIFY(vorlage.isVisible());
                QCOMPARE(prompt.LastText(), TDlgOkCancel::VerwerfenFrage());
                prompt.Answer(TOwnPromptResult::Yes);
                vorlage.BtnAbbruch()->click();
            });
            // The add that was cancelled stores nothing, so the list is still empty.
            liste.m_BtnAdd->click();
            QCOMPARE(vorlageArt.fnListe().size(), 0);

            OnModal<TDlgNotizVorlage>([&](TDlgNotizVorlage& vorlage) {
                QCOMPARE(vorlage.windowTitle(),
                         art == kwnaJournal ? QStringLiteral("Journalvorlage erfassen resp. bearbeiten")
                                            : QStringLiteral("Qualivorlage erfassen resp. bearbeiten"));
                QCOMPARE(vorlage.m_GrpNotizDaten->title(),
                         art == kwnaJournal ? QStringLiteral("Journaldaten") : QStringLiteral("Qualidaten"));
                QCOMPARE(vorlage.m_LblTyp->text(), vorlageArt.sTyp);
                // The type combo box offers the types of the dialog's own kind only, so its count
                // equals Typen(art).
                QCOMPARE(vorlage.m_CbxTyp->count(), typen.size()); // only the types of this kind
                QVERIFY(vorlage.m_RtfNotizen->toPlainText().isEmpty());
                // the user picks the second type: its titles are offered, the first shown
                QTest::keyClick(vorlage.m_CbxTyp, Qt::Key_Down);
                QCOMPARE(vorlage.m_CbxTyp->GetItemIndexID(), typ2->GetID());
                QCOMPARE(Texts(vorlage.m_CbxTitel), TitelVon(typ2->GetID()));
                QCOMPARE(vorlage.m_CbxTitel->currentText(), typ2Titel);
                // a title typed freely is kept
                vorlage.m_CbxTitel->setEditText(QStringLiteral("Eigener Titel"));
                vorlage.m_RtfNotizen->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
                QTest::mouseClick(vorlage.m_PanEinstufung->Tiles().at(1), Qt::LeftButton);
                vorlage.BtnOk()->click();
                QVERIFY(!vorlage.isVisible());
            });
            // After OK the new template is stored and listed: column 0 shows the type, column 1
            // the free title.
            liste.m_BtnAdd->click();
            QCOMPARE(vorlageArt.fnListe().size(), 1);
            vorlageId = vorlageArt.fnListe().first()->GetID();
            QVERIFY(vorlageId > 0);
            QCOMPARE(Column(liste.m_LivNotizVorlage, 0), QStringList{typ2->GetTitel()});
            QCOMPARE(Column(liste.m_LivNotizVorlage, 1), QStringList{QStringLiteral("Eigener Titel")});

            // Change without a selected row only shows an information prompt and opens no edit
            // dialog.
            liste.m_LivNotizVorlage->clearSelection();
            liste.m_BtnChange->click();
            QCOMPARE(prompt.LastText(), QStringLiteral("Bitte eine Vorlage selektieren"));
            QCOMPARE(prompt.Shown().last().eKind, TOwnPromptKind::Information);

            // cancelled change: the template stays as it was
            liste.m_LivNotizVorlage->SelectRow(0);
            OnModal<TDlgNotizVorlage>([&prompt](TDlgNotizVorlage& vorlage) {
                vorlage.m_RtfNotizen->setPlainText(QStringLiteral("nicht gespeichert"));
                // Yes is set before the cancel so that the discard question is answered and the
                // dialog closes without saving.
                prompt.Answer(TOwnPromptResult::Yes);
                vorlage.BtnAbbruch()->click();
            });
            liste.m_BtnChange->click();
            QCOMPARE(vorlageArt.fnListe().first()->GetNotiz(), QStringLiteral("Zeile 1\nZeile 2"));

            // a double click opens the template as stored: the free title
            // is the first entry, the rating chosen
            OnModal<TDlgNotizVorlage>([&](TDlgNotizVorlage& vorlage) {
                QCOMPARE(vorlage.m_CbxTyp->GetItemIndexID(), typ2->GetID());
                QCOMPARE(vorlage.m_CbxTitel->currentText(), QStringLiteral("Eigener Titel"));
                // A free title is not in the type's list: it is added as item 0 with id 0, so the
                // box holds one item more than the type has titles.
                QCOMPARE(vorlage.m_CbxTitel->GetItemIndexID(), 0);
                QCOMPARE(vorlage.m_CbxTitel->count(), TitelVon(typ2->GetID()).size() + 1);
                QCOMPARE(vorlage.GetDlgEinstufungID(), einstufung->GetID());
                QCOMPARE(vorlage.m_RtfNotizen->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
                // the chosen tile again clears the rating; a listed title is chosen
                QTest::mouseClick(vorlage.m_PanEinstufung->Tiles().at(1), Qt::LeftButton);
                vorlage.m_CbxTitel->setCurrentIndex(1);
                vorlage.m_RtfNotizen->setPlainText(QStringLiteral("geändert"));
                vorlage.BtnOk()->click();
            });
            // The double click opens the change dialog for row 0 as the change button would.
            ClickRow(liste.m_LivNotizVorlage, 0, true);
            QCOMPARE(Column(liste.m_LivNotizVorlage, 1), QStringList{typ2Titel});
            liste.BtnOk()->click();
        });
        // ShowModal returns mrOk because the dialog was closed with its OK button, whose text is
        // "Schliessen".
        QCOMPARE(show(), int(mrOk));

        Reload();
        QCOMPARE(vorlageArt.fnListe().size(), 1);
        const TKwBoNotizVorlage* gespeichert = vorlageArt.fnListe().first();
        // The same id after the Reload shows that the change updated the stored template rather
        // than adding a second one.
        QCOMPARE(gespeichert->GetID(), vorlageId);
        QCOMPARE(gespeichert->GetTyp(), typ2Id);
        QCOMPARE(gespeichert->GetTitel(), typ2Titel);
        QCOMPARE(gespeichert->GetNotiz(), QStringLiteral("geändert"));
        QCOMPARE(gespeichert->GetEinstufungID(), 0);

        // a later showing lists the stored template and deletes it
        OnModal<TDlgNotizVorlageListeBasis>([&](TDlgNotizVorlageListeBasis& liste) {
            QCOMPARE(liste.m_LivNotizVorlage->Model()->RowCount(), 1);
            liste.m_LivNotizVorlage->clearSelection();
            // Delete without a selection asks for one and deletes nothing.
            liste.m_BtnDelete->click();
            QCOMPARE(prompt.LastText(), QStringLiteral("Bitte einen Eintrag selektieren"));
            liste.m_LivNotizVorlage->SelectRow(0);
            // The No is given in advance; the template stays listed, as the row count after the
            // question shows.
            prompt.Answer(TOwnPromptResult::No);
            liste.m_BtnDelete->click();
            QCOMPARE(prompt.LastText(),
                     QStringLiteral("Soll der Eintrag \"%1\" wirklich gelöscht werden?").arg(typ2Titel));
            QCOMPARE(prompt.Shown().last().eButtons, TOwnPromptButtons::YesNo);
            QCOMPARE(liste.m_LivNotizVorlage->Model()->RowCount(), 1);
            prompt.Answer(TOwnPromptResult::Yes);
            // Focus must be on the list so that the Delete key reaches it; the preset Yes confirms
            // this second deletion.
            liste.m_LivNotizVorlage->setFocus();
            QTest::keyClick(liste.m_LivNotizVorlage, Qt::Key_Delete);
            QCOMPARE(liste.m_LivNotizVorlage->Model()->RowCount(), 0);
            liste.BtnOk()->click();
        });
        // The return value is not checked here; the list dialog was closed inside the callback.
        show();
        Reload();
        // kept in the list, marked deleted
        QCOMPARE(vorlageArt.fnListe().size(), 1);
        // Deletion only marks the template: it is read back from the database with the deleted
        // status.
        QCOMPARE(vorlageArt.fnListe().first()->GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);
    }

    // The type and the text are required; a failed check keeps the dialog
    // open and changes nothing.
    void vorlageChecks_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("mitTyp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The message of the field check, filled with the field's label; an empty expected message
        // means the check passes.
        const QString leer = QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!");
        QTest::newRow("journal without type")
            << int(kwnaJournal) << false << "Text" << leer.arg("Journaltyp");
        QTest::newRow("quali without type") << int(kwnaQuali) << false << "Text" << leer.arg("Qualityp");
        QTest::newRow("journal without text") << int(kwnaJournal) << true << "" << leer.arg("Notiz");
        QTest::newRow("complete") << int(kwnaQuali) << true << "Text"
                                  << "";
    }
    // The edit dialogs are shown directly on a template that belongs to no list, so nothing
    // reaches the database either way.
    void vorlageChecks()
    {
        QFETCH(int, art);
        QFETCH(bool, mitTyp);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TTestHome home;
        TTestPrompt prompt;
        TDlgJournalVorlage journal;
        TDlgQualiVorlage quali;
        journal.InitDialog();
        quali.InitDialog();
        TKwBoJournalVorlage journalVorlage;
        TKwBoQualiVorlage qualiVorlage;
        // One side is cast to the base class so that the conditional has a common type and vorlage
        // binds to the template being shown.
        TKwBoNotizVorlage& vorlage =
            art == kwnaJournal ? static_cast<TKwBoNotizVorlage&>(journalVorlage) : qualiVorlage;
        // Set inside the callback, because after ShowModal returns the dialog is closed in every
        // case.
        bool offen = false;
        OnModal<TDlgNotizVorlage>([&](TDlgNotizVorlage& dlg) {
            // Index -1 leaves the type field empty, since the dialog chooses the first type by
            // default.
            if (!mitTyp)
                dlg.m_CbxTyp->setCurrentIndex(-1);
            dlg.m_RtfNotizen->setPlainText(text);
            dlg.BtnOk()->click();
            // Focus goes to the field that failed: the type box when the type is missing,
            // otherwise the text field.
            offen = dlg.isVisible();
            if (offen)
                QCOMPARE(dlg.focusWidget(), mitTyp ? static_cast<QWidget*>(dlg.m_RtfNotizen) : dlg.m_CbxTyp);
        });
        // When the check fails, OnModal cancels the dialog that is still open, so the result is
        // mrCancel.
        const int result =
            art == kwnaJournal ? journal.ShowModal(&journalVorlage) : quali.ShowModal(&qualiVorlage);
        QCOMPARE(offen, !message.isEmpty());
        QCOMPARE(prompt.LastText(), message);
        if (!message.isEmpty()) {
            QCOMPARE(prompt.Shown().last().eKind, TOwnPromptKind::Warning);
            QCOMPARE(result, int(mrCancel));
            // A failed OK writes nothing back into the template: type 0 and empty text as
            // constructed.
            QCOMPARE(vorlage.GetTyp(), 0);
            QVERIFY(vorlage.GetNotiz().isEmpty());
        } else {
            QCOMPARE(result, int(mrOk));
            // The dialog's default is the first type of its kind, and with no title chosen the
            // type's first title is written back.
            QCOMPARE(vorlage.GetTyp(), Typen(art).first()->GetID());
            // an empty wish shows the first title of the type, which is saved
            QCOMPARE(vorlage.GetTitel(), TitelVon(vorlage.GetTyp()).first());
        }
        // Showing a single template never adds it to the accessor's lists, so both stay empty.
        QCOMPARE(TTestHome::Accessor().GetJournalVorlageListe().Count() +
                     TTestHome::Accessor().GetQualiVorlageListe().Count(),
                 0);
    }

    // The tree: the title list follows the chosen type of its tab; adding,
    // renaming and deleting are stored at once; deleting a type leaves
    // its titles.
    void notizTitelBaum()
    {
        TTestHome home;
        TTestPrompt prompt;
        TDlgNotizTitelEdit edit;
        edit.InitDialog();
        // The list dialog opens the given edit dialog for every add and rename of a type or title.
        TDlgNotizTitelListe dlg(KwEditDialog(edit));
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Notiz Titel erfassen bzw. bearbeiten"));
        QCOMPARE(dlg.BtnOk()->text(), QStringLiteral("Schliessen"));
        // There is no cancel button because each change in the tree is stored at once.
        QVERIFY(dlg.BtnAbbruch()->isHidden());
        const QList<const TKwBoNotizTitel*> journalTypen = Typen(kwnaJournal);
        const QList<const TKwBoNotizTitel*> qualiTypen = Typen(kwnaQuali);
        // Filled inside the callback and read after the Reload, to find the deleted type by id.
        qint32 medizinisch = 0;

        OnModal<TDlgNotizTitelListe>([&](TDlgNotizTitelListe& d) {
            QCOMPARE(d.m_PageControl->currentWidget(), d.m_TabJournal);
            QStringList namen;
            for (const TKwBoNotizTitel* t : journalTypen)
                namen.append(t->GetTitel());
            QCOMPARE(Column(d.m_LivJournalNotizTyp), namen);
            QCOMPARE(Header(d.m_LivJournalNotizTyp), QStringLiteral("Journaltyp"));
            // the first type is chosen and its titles shown
            QCOMPARE(d.m_LivJournalNotizTyp->SelectedRow(), 0);
            QCOMPARE(d.focusWidget(), d.m_LivJournalNotizTyp);
            QCOMPARE(Column(d.m_LivJournalNotizTitel), TitelVon(journalTypen.at(0)->GetID()));
            // The caption names the chosen type; the first two journal types of the new database
            // are expected to be called "Selbstkompetenz" and "Sozialkompetenz".
            QCOMPARE(Header(d.m_LivJournalNotizTitel), QStringLiteral("Titel zu \"Selbstkompetenz\""));
            ClickRow(d.m_LivJournalNotizTyp, 1);
            QCOMPARE(Column(d.m_LivJournalNotizTitel), TitelVon(journalTypen.at(1)->GetID()));
            QCOMPARE(Header(d.m_LivJournalNotizTitel), QStringLiteral("Titel zu \"Sozialkompetenz\""));

            // the quali tab chooses its first type when it becomes active
            d.m_PageControl->setCurrentWidget(d.m_TabQuali);
            QCOMPARE(Header(d.m_LivQualiNotizTyp), QStringLiteral("Qualiltyp"));
            QCOMPARE(d.m_LivQualiNotizTyp->Model()->RowCount(), qualiTypen.size());
            QCOMPARE(d.m_LivQualiNotizTyp->SelectedRow(), 0);
            QCOMPARE(Column(d.m_LivQualiNotizTitel), TitelVon(qualiTypen.at(0)->GetID()));

            // a new type on the quali tab: kind 2, owner 0, only listed there
            OnModal<TDlgNotizTitelEdit>([](TDlgNotizTitelEdit& edit) {
                QCOMPARE(edit.windowTitle(), QStringLiteral("Typ oder Titel erfassen resp. bearbeiten"));
                QCOMPARE(edit.m_LblFeld->text(), QStringLiteral("Neuer &Wert:"));
                QCOMPARE(edit.m_LblFeld->buddy(), edit.m_EdtFeld);
                QVERIFY(edit.m_EdtFeld->text().isEmpty());
                // takes what is typed; OK refuses a title over 80 characters
                QVERIFY(edit.m_EdtFeld->maxLength() > 80);
                edit.m_EdtFeld->setText(QStringLiteral("Weiterbildung"));
                edit.BtnOk()->click();
            });
            d.m_BtnQualiAddTyp->click();
            // The new type is appended last on the quali tab and the journal tab keeps its count.
            QCOMPARE(Column(d.m_LivQualiNotizTyp).last(), QStringLiteral("Weiterbildung"));
            QCOMPARE(d.m_LivJournalNotizTyp->Model()->RowCount(), journalTypen.size());
            // the chosen type stays chosen
            QCOMPARE(d.m_LivQualiNotizTyp->SelectedRow(), 0);

            // a new title belongs to the chosen type
            OnModal<TDlgNotizTitelEdit>([](TDlgNotizTitelEdit& edit) {
                edit.m_EdtFeld->setText(QStringLiteral("Kurs besucht"));
                edit.BtnOk()->click();
            });
            // The new title goes to the chosen quali type, the first one, and is listed last.
            d.m_BtnQualiAddTitel->click();
            QCOMPARE(Column(d.m_LivQualiNotizTitel).last(), QStringLiteral("Kurs besucht"));

            // renaming: refused while empty, the entry keeps its name
            d.m_LivQualiNotizTitel->SelectRow(0);
            OnModal<TDlgNotizTitelEdit>([&prompt](TDlgNotizTitelEdit& edit) {
                QCOMPARE(edit.m_EdtFeld->text(), QStringLiteral("Ausbildung: Detail zu definieren"));
                // Blanks only count as empty, so OK shows the warning and the dialog stays open
                // with focus on the field.
                edit.m_EdtFeld->setText(QStringLiteral("   "));
                edit.BtnOk()->click();
                QVERIFY(edit.isVisible());
                QCOMPARE(prompt.LastText(),
                         QStringLiteral("Das Feld \"Neuer Wert:\" ist leer oder enthält falsche Daten!"));
                QCOMPARE(prompt.Shown().last().eKind, TOwnPromptKind::Warning);
                QCOMPARE(edit.focusWidget(), edit.m_EdtFeld);
                edit.BtnAbbruch()->click();
            });
            d.m_BtnQualiChangeTitel->click();
            // The cancelled rename left the title unchanged.
            QVERIFY(EntryNamed(QStringLiteral("Ausbildung: Detail zu definieren")));
            OnModal<TDlgNotizTitelEdit>([](TDlgNotizTitelEdit& edit) {
                edit.m_EdtFeld->setText(QStringLiteral("Lehrgang"));
                edit.BtnOk()->click();
            });
            d.m_BtnQualiChangeTitel->click();
            QCOMPARE(Column(d.m_LivQualiNotizTitel).first(), QStringLiteral("Lehrgang"));

            // renaming the chosen type renames the title list's caption
            OnModal<TDlgNotizTitelEdit>([](TDlgNotizTitelEdit& edit) {
                edit.m_EdtFeld->setText(QStringLiteral("Ausbildung"));
                edit.BtnOk()->click();
            });
            // Row 0 of the type list is still chosen, so this renames the first quali type; after
            // the Reload that type owns "Lehrgang" and "Kurs besucht".
            d.m_BtnQualiChangeTyp->click();
            QCOMPARE(Header(d.m_LivQualiNotizTitel), QStringLiteral("Titel zu \"Ausbildung\""));

            // without a chosen title: change does nothing, delete asks for one
            d.m_LivQualiNotizTitel->clearSelection();
            const int shown = prompt.Shown().size();
            // With no title chosen, change opens nothing and no prompt is shown, so the count of
            // prompts stays the same.
            d.m_BtnQualiChangeTitel->click();
            QCOMPARE(prompt.Shown().size(), shown);
            d.m_BtnQualiDeleteTitel->click();
            QCOMPARE(prompt.LastText(), QStringLiteral("Bitte einen Eintrag selektieren"));
            QCOMPARE(prompt.Shown().last().eKind, TOwnPromptKind::Information);

            // deleting a type that has titles
            d.m_PageControl->setCurrentWidget(d.m_TabJournal);
            // Row 3 is expected to be the type "Medizinisch", as the question below names it.
            d.m_LivJournalNotizTyp->SelectRow(3);
            medizinisch = journalTypen.at(3)->GetID();
            prompt.Answer(TOwnPromptResult::No);
            d.m_BtnJournalDeleteTyp->click();
            QCOMPARE(prompt.LastText(),
                     QStringLiteral("Soll der Eintrag \"Medizinisch\" wirklich gelöscht werden?"));
            QCOMPARE(d.m_LivJournalNotizTyp->Model()->RowCount(), journalTypen.size());
            prompt.Answer(TOwnPromptResult::Yes);
            // After the Yes the type is gone from the list and no type is chosen, so the caption
            // falls back to "Titel".
            d.m_BtnJournalDeleteTyp->click();
            QVERIFY(!Column(d.m_LivJournalNotizTyp).contains(QStringLiteral("Medizinisch")));
            // nothing chosen any more: no titles, and adding a title does nothing
            QCOMPARE(d.m_LivJournalNotizTitel->Model()->RowCount(), 0);
            QCOMPARE(Header(d.m_LivJournalNotizTitel), QStringLiteral("Titel"));
            const int count = TTestHome::Accessor().GetNotizTitelListe().Count();
            // Without a chosen type, adding a title stores nothing, as the unchanged list count
            // shows.
            d.m_BtnJournalAddTitel->click();
            QCOMPARE(TTestHome::Accessor().GetNotizTitelListe().Count(), count);
            d.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(TTestHome::Accessor().GetNotizTitelListe()), int(mrOk));

        Reload();
        const TKwBoNotizTitel* typ = EntryNamed(QStringLiteral("Weiterbildung"));
        QVERIFY(typ);
        QCOMPARE(typ->GetTyp(), qint32(kwnaQuali));
        QCOMPARE(typ->GetTitelOwnerID(), 0);
        // A type added through the tree is stored with order 0.
        QCOMPARE(typ->GetReihenfolge(), 0);
        const TKwBoNotizTitel* ausbildung = EntryNamed(QStringLiteral("Ausbildung"));
        QVERIFY(ausbildung);
        const TKwBoNotizTitel* kurs = EntryNamed(QStringLiteral("Kurs besucht"));
        QVERIFY(kurs);
        QCOMPARE(kurs->GetTyp(), qint32(kwnaQuali));
        QCOMPARE(kurs->GetTitelOwnerID(), ausbildung->GetID());
        QCOMPARE(TitelVon(ausbildung->GetID()),
                 QStringList({QStringLiteral("Lehrgang"), QStringLiteral("Kurs besucht")}));
        // The deleted type is kept in the list with the deleted status, found by the id taken
        // before the deletion.
        QCOMPARE(TTestHome::Accessor().GetNotizTitelListe().GetObjectWithNr(medizinisch)->GetDbStatus(),
                 TOwnBoBasic::kDbStatusGeloescht);
        QCOMPARE(TitelVon(medizinisch).size(), 9); // the titles of the deleted type remain
        // a new showing offers the first type again, without the deleted one
        OnModal<TDlgNotizTitelListe>([&](TDlgNotizTitelListe& d) {
            // A new showing lists the types without the deleted one and chooses the first again.
            QCOMPARE(d.m_LivJournalNotizTyp->Model()->RowCount(), journalTypen.size() - 1);
            QCOMPARE(d.m_LivJournalNotizTyp->SelectedRow(), 0);
            d.BtnOk()->click();
        });
        dlg.ShowModal(TTestHome::Accessor().GetNotizTitelListe());
    }

    // An empty type list: adding a title does nothing, a type can be added.
    void notizTitelOhneTypen()
    {
        TTestHome home;
        TTestPrompt prompt;
        // An empty list of its own, so the dialog shows no type at all while the home's data is
        // untouched.
        TKwBoNotizTitelListe leer;
        TDlgNotizTitelEdit edit;
        edit.InitDialog();
        TDlgNotizTitelListe dlg(KwEditDialog(edit));
        dlg.InitDialog();
        OnModal<TDlgNotizTitelListe>([&](TDlgNotizTitelListe& d) {
            QCOMPARE(d.m_LivJournalNotizTyp->Model()->RowCount(), 0);
            QCOMPARE(Header(d.m_LivJournalNotizTitel), QStringLiteral("Titel"));
            // a dialog opening over this one would be cancelled and noted
            bool geoeffnet = false;
            // Checks every 10 ms for a modal window other than this dialog and rejects it; a
            // dialog opened by a click would let the timer fire inside its own event loop.
            QTimer wache;
            QObject::connect(&wache, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != &d) {
                    geoeffnet = true;
                    static_cast<QDialog*>(modal)->reject();
                }
            });
            wache.start(10);
            // Neither click may open the edit dialog when no type exists, nor show any prompt.
            d.m_BtnJournalAddTitel->click();
            d.m_BtnJournalChangeTyp->click();
            // a dialog would have run its own loop inside click()
            wache.stop();
            QVERIFY(!geoeffnet);
            QVERIFY(prompt.Shown().isEmpty());
            d.BtnOk()->click();
        });
        // ShowModal with the empty list; its return value is not checked.
        dlg.ShowModal(leer);
    }

    // Available lists: staff or children who have not exited, sorted; the
    // group's members move to the assigned lists, exited ones included.
    // The buttons and double clicks move entries and keep the lists sorted.
    void gruppeListenUndVerschieben()
    {
        TTestHome home;
        TTestPrompt prompt;
        TPersonen p;
        TKwBoGruppe gruppe;
        gruppe.SetName(QStringLiteral("Sonne"));
        gruppe.SetMitOnline(false);
        // Carl has exited but is a member, so he is listed in the staff group though never in the
        // staff pool.
        gruppe.CreateAndAddGruppePerson(p.carl, kwgptMitarbeiter);
        gruppe.CreateAndAddGruppePerson(p.gina, kwgptKind);
        TDlgGruppe dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Gruppe erfassen resp. bearbeiten"));
        // The name field carries a limit of 30 characters as a widget property.
        QCOMPARE(dlg.m_EdtName->property("kwMaxZeichen").toInt(), 30);
        OnModal<TDlgGruppe>([&](TDlgGruppe& d) {
            QCOMPARE(d.m_EdtName->text(), QStringLiteral("Sonne"));
            QVERIFY(!d.m_CbxOnline->isChecked());
            QVERIFY(d.m_CbxOnline->isEnabled());
            // Pools are sorted by "Name Vorname" and leave out members and exited persons; Gina is
            // in the staff pool because she is a child member only.
            QCOMPARE(Texts(d.m_LbxMitarbeiterPool), QStringList({"Berger Gina", "Meier Anna", "Zaugg Bea"}));
            QCOMPARE(Texts(d.m_LbxMitarbeiterGruppe), QStringList{"Keller Carl"});
            QCOMPARE(Texts(d.m_LbxKinderPool), QStringList({"Amrein Dora", "frei Emil"}));
            QCOMPARE(Texts(d.m_LbxKinderGruppe), QStringList{"Berger Gina"});
            QVERIFY(d.m_LbxKinderPool->toolTip().startsWith(QStringLiteral("Tipp: Doppelklick")));

            // nothing selected: nothing moves
            d.m_LbxMitarbeiterPool->clearSelection();
            // With no selection the move button changes nothing, and the pool keeps its three
            // entries.
            d.m_BtnMitarbeiterPoolToGruppe->click();
            QCOMPARE(d.m_LbxMitarbeiterPool->count(), 3);

            SelectItem(d.m_LbxMitarbeiterPool, QStringLiteral("Zaugg Bea"));
            d.m_BtnMitarbeiterPoolToGruppe->click();
            QCOMPARE(Texts(d.m_LbxMitarbeiterGruppe), QStringList({"Keller Carl", "Zaugg Bea"}));
            DoubleClickItem(d.m_LbxMitarbeiterPool, QStringLiteral("Berger Gina"));
            QCOMPARE(Texts(d.m_LbxMitarbeiterGruppe),
                     QStringList({"Berger Gina", "Keller Carl", "Zaugg Bea"}));
            QCOMPARE(Texts(d.m_LbxMitarbeiterPool), QStringList{"Meier Anna"});
            // A double click on a member moves him back to the pool, even though Carl has exited.
            DoubleClickItem(d.m_LbxMitarbeiterGruppe, QStringLiteral("Keller Carl"));
            QCOMPARE(Texts(d.m_LbxMitarbeiterPool), QStringList({"Keller Carl", "Meier Anna"}));
            SelectItem(d.m_LbxMitarbeiterGruppe, QStringLiteral("Zaugg Bea"));
            d.m_BtnMitarbeiterGruppeToPool->click();
            QCOMPARE(Texts(d.m_LbxMitarbeiterGruppe), QStringList{"Berger Gina"});

            d.m_BtnKinderPoolToGruppeAll->click();
            QCOMPARE(Texts(d.m_LbxKinderGruppe), QStringList({"Amrein Dora", "Berger Gina", "frei Emil"}));
            QCOMPARE(d.m_LbxKinderPool->count(), 0);
            // Moving all from an empty pool is a no-op.
            d.m_BtnKinderPoolToGruppeAll->click(); // empty: nothing happens
            QCOMPARE(d.m_LbxKinderGruppe->count(), 3);
            d.m_BtnKinderGruppeToPoolAll->click();
            QCOMPARE(Texts(d.m_LbxKinderPool), QStringList({"Amrein Dora", "Berger Gina", "frei Emil"}));
            // Gina goes back to the child group, so the staff "all" button moves Carl, Anna and
            // Bea beside her.
            DoubleClickItem(d.m_LbxKinderPool, QStringLiteral("Berger Gina"));
            d.m_BtnMitarbeiterPoolToGruppeAll->click();
            QCOMPARE(Texts(d.m_LbxMitarbeiterGruppe),
                     QStringList({"Berger Gina", "Keller Carl", "Meier Anna", "Zaugg Bea"}));
            d.m_CbxOnline->setChecked(true);
            d.BtnOk()->click();
        });
        // The group was never saved, so every membership, Carl's and Gina's included, still has
        // the new status.
        QCOMPARE(dlg.ShowModal(&gruppe), int(mrOk));
        QVERIFY(gruppe.GetMitOnline());
        // one person may be staff and child of the same group
        const qint32 neu = TOwnBoBasic::kDbStatusNeu;
        // Existing memberships stay first; new ones follow in the sorted order of the staff group
        // list (Gina, Anna, Bea), and Bea, removed and added again, has one entry only.
        QCOMPARE(Mitglieder(&gruppe), (QList<std::tuple<qint32, qint32, qint32>>{
                                          {p.carl, kwgptMitarbeiter, neu},
                                          {p.gina, kwgptKind, neu},
                                          {p.gina, kwgptMitarbeiter, neu},
                                          {p.anna, kwgptMitarbeiter, neu},
                                          {p.bea, kwgptMitarbeiter, neu},
                                      }));
    }

    // The checks stop at the first failure and leave the group untouched.
    void gruppeChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mitarbeiter");
        QTest::addColumn<bool>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind_of_message");
        // The checks run in this order: name, then staff, then child, which is why "nobody"
        // reports the missing staff.
        const QString name = QStringLiteral("Das Feld \"Name\" ist leer oder enthält falsche Daten!");
        const QString keinKind =
            QStringLiteral("Es muss mindestens ein Kind dieser Gruppe zugewiesen werden!");
        const QString keinMa =
            QStringLiteral("Es muss mindestens ein Mitarbeiter dieser Gruppe zugewiesen werden!");
        const int warning = int(TOwnPromptKind::Warning);
        const int error = int(TOwnPromptKind::Error);
        // Empty or blank names give a warning with focus on the name field; missing members give
        // an error with focus on that group list.
        QTest::newRow("no name") << "" << true << true << name << warning;
        QTest::newRow("blanks only") << "   " << true << true << name << warning;
        QTest::newRow("staff, no child") << "Mond" << true << false << keinKind << error;
        QTest::newRow("nobody") << "Mond" << false << false << keinMa << error;
        QTest::newRow("children, no staff") << "Mond" << false << true << keinMa << error;
    }
    void gruppeChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, mitarbeiter);
        QFETCH(bool, kind);
        QFETCH(QString, message);
        QFETCH(int, kind_of_message);
        TTestHome home;
        TTestPrompt prompt;
        TPersonen p;
        TKwBoGruppe gruppe;
        TDlgGruppe dlg;
        dlg.InitDialog();
        OnModal<TDlgGruppe>([&](TDlgGruppe& d) {
            d.m_EdtName->setText(name);
            // nothing is chosen at first: ">" moves nobody
            d.m_BtnMitarbeiterPoolToGruppe->click();
            d.m_BtnKinderPoolToGruppe->click();
            QCOMPARE(d.m_LbxMitarbeiterGruppe->count(), 0);
            QCOMPARE(d.m_LbxKinderGruppe->count(), 0);
            if (mitarbeiter) {
                // The first pool entry is taken: "Berger Gina" among staff, "Amrein Dora" among
                // children.
                SelectItem(d.m_LbxMitarbeiterPool, d.m_LbxMitarbeiterPool->item(0)->text());
                d.m_BtnMitarbeiterPoolToGruppe->click();
            }
            if (kind) {
                SelectItem(d.m_LbxKinderPool, d.m_LbxKinderPool->item(0)->text());
                d.m_BtnKinderPoolToGruppe->click();
            }
            d.BtnOk()->click();
            QVERIFY(d.isVisible());
            QCOMPARE(prompt.LastText(), message);
            QCOMPARE(int(prompt.Shown().last().eKind), kind_of_message);
            QWidget* fokus = d.m_EdtName;
            if (message == QStringLiteral("Es muss mindestens ein Kind dieser Gruppe zugewiesen werden!"))
                fokus = d.m_LbxKinderGruppe;
            else if (kind_of_message == int(TOwnPromptKind::Error))
                fokus = d.m_LbxMitarbeiterGruppe;
            QCOMPARE(d.focusWidget(), fokus);
            d.BtnAbbruch()->click();
        });
        // Cancel after the failed OK leaves the group exactly as constructed, and only that one
        // prompt was shown.
        QCOMPARE(dlg.ShowModal(&gruppe), int(mrCancel));
        QCOMPARE(prompt.Shown().size(), 1);
        QVERIFY(gruppe.GetName().isEmpty());
        QCOMPARE(gruppe.GetGruppePersonListe().Count(), 0);
    }

    // A person removed and added again keeps its one membership object:
    // untouched within a showing, revived after it was deleted and saved.
    void gruppeMitgliedschaftWiederbelebt()
    {
        TTestHome home;
        TTestPrompt prompt;
        TPersonen p;
        TDlgGruppe dlg;
        dlg.InitDialog();
        // Created here and handed to the accessor by Save; after that it is reached only by its id
        // through the gruppe lambda.
        auto* neu = new TKwBoGruppe;
        OnModal<TDlgGruppe>([&](TDlgGruppe& d) {
            QVERIFY(d.m_EdtName->text().isEmpty());
            d.m_EdtName->setText(QStringLiteral("  Sonnenblume "));
            SelectItem(d.m_LbxMitarbeiterPool, QStringLiteral("Meier Anna"));
            d.m_BtnMitarbeiterPoolToGruppe->click();
            d.m_BtnKinderPoolToGruppeAll->click(); // Dora, Gina, Emil
            d.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(neu), int(mrOk));
        // The name is stored without its leading and trailing blanks.
        QCOMPARE(neu->GetName(), QStringLiteral("Sonnenblume"));
        TTestHome::Accessor().Save(neu);
        const qint32 gruppeId = neu->GetID();
        // Looked up afresh on each call, because each Reload frees the group object.
        auto gruppe = [gruppeId] { return TTestHome::Accessor().GetGruppeListe().GetGruppeWithNr(gruppeId); };

        // Emil out and in again, Dora out, Gina (as child) stays
        Reload();
        QVERIFY(gruppe());
        // Held across the showing below, with no Reload between, to prove that Emil's membership
        // object survives being moved out and back.
        const TKwBoGruppePerson* emil =
            gruppe()->GetGruppePersonListe().GetObjectWithGruppeAndPersonID(gruppeId, p.emil, kwgptKind);
        QVERIFY(emil);
        OnModal<TDlgGruppe>([&](TDlgGruppe& d) {
            QCOMPARE(d.m_EdtName->text(), QStringLiteral("Sonnenblume"));
            QCOMPARE(Texts(d.m_LbxKinderGruppe), QStringList({"Amrein Dora", "Berger Gina", "frei Emil"}));
            // Emil out and in again within one showing leaves his membership untouched; Dora is
            // only moved out.
            DoubleClickItem(d.m_LbxKinderGruppe, QStringLiteral("frei Emil"));
            DoubleClickItem(d.m_LbxKinderPool, QStringLiteral("frei Emil"));
            DoubleClickItem(d.m_LbxKinderGruppe, QStringLiteral("Amrein Dora"));
            d.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(gruppe()), int(mrOk));
        // Four memberships: Dora's is marked deleted but kept, so no entry is removed or added.
        QCOMPARE(gruppe()->GetGruppePersonListe().Count(), 4);
        QCOMPARE(emil->GetDbStatus(), TOwnBoBasic::kDbStatusGespeichert);
        TTestHome::Accessor().Save(gruppe());

        Reload();
        const qint32 stored = TOwnBoBasic::kDbStatusGespeichert;
        const qint32 deleted = TOwnBoBasic::kDbStatusGeloescht;
        // After saving, Dora's membership reads back as deleted while the others stay stored, in
        // the order they were created.
        QCOMPARE(Mitglieder(gruppe()), (QList<std::tuple<qint32, qint32, qint32>>{
                                           {p.anna, kwgptMitarbeiter, stored},
                                           {p.dora, kwgptKind, deleted},
                                           {p.gina, kwgptKind, stored},
                                           {p.emil, kwgptKind, stored},
                                       }));
        // Dora is offered again and, added back, revives her membership
        OnModal<TDlgGruppe>([&](TDlgGruppe& d) {
            QCOMPARE(Texts(d.m_LbxKinderPool), QStringList{"Amrein Dora"});
            // Adding Dora back revives her deleted membership instead of adding a second one, so
            // the list still holds four entries.
            DoubleClickItem(d.m_LbxKinderPool, QStringLiteral("Amrein Dora"));
            d.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(gruppe()), int(mrOk));
        TTestHome::Accessor().Save(gruppe());
        Reload();
        QCOMPARE(Mitglieder(gruppe()), (QList<std::tuple<qint32, qint32, qint32>>{
                                           {p.anna, kwgptMitarbeiter, stored},
                                           {p.dora, kwgptKind, stored},
                                           {p.gina, kwgptKind, stored},
                                           {p.emil, kwgptKind, stored},
                                       }));

        // cancel changes nothing
        OnModal<TDlgGruppe>([&](TDlgGruppe& d) {
            // The name change and the removal of all children are both dropped on cancel: three
            // child members remain.
            d.m_EdtName->setText(QStringLiteral("Anders"));
            d.m_BtnKinderGruppeToPoolAll->click();
            d.BtnAbbruch()->click();
        });
        QCOMPARE(dlg.ShowModal(gruppe()), int(mrCancel));
        QCOMPARE(gruppe()->GetName(), QStringLiteral("Sonnenblume"));
        QCOMPARE(gruppe()->GetAnzahlMitglieder({kwgptKind}), 3);
    }
};

// QTEST_MAIN supplies main with a QApplication, which the dialogs and the modal driver need.
QTEST_MAIN(TstDlgVorlagen)
#include "tst_dlg_vorlagen.moc"
