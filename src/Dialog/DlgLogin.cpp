/*
 * Runs the start-up login. InitDialog fills the user combo from the data accessor's person list
 * with leaders, person admins and staff, and adds the system admin. ShowDialog empties the
 * password and decides whether the welcome hint is due; showEvent then posts that hint. CheckData
 * finds the chosen person, checks the password through TKwAnmeldung in Anmelden, and may demand a
 * new password first. SaveData makes the person from CheckData the current user.
 */
#include "DlgLogin.h"

#include "DlgPasswortChange.h"

#include "KwAnmeldung.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelperGui.h"
#include "KwHomepagePasswort.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnAppPaths.h"
#include "OwnBalloonHint.h"
#include "OwnComboBox.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TDlgLogin::TDlgLogin(QWidget* obParent) : TDlgOkCancel(obParent)
{
    auto* grid = new QGridLayout(Client());
    m_LblBenutzer = new QLabel(QStringLiteral("&Benutzer"), Client());
    m_CbxBenutzer = new TOwnComboBox(Client());
    m_CbxBenutzer->setObjectName(QStringLiteral("m_CbxBenutzer"));
    m_CbxBenutzer->SetStringType(TOwnComboBoxStringType::own_stText);
    m_CbxBenutzer->setMinimumWidth(145);
    m_LblPasswort = new QLabel(QStringLiteral("&Passwort"), Client());
    m_EdtPasswort = new QLineEdit(Client());
    m_EdtPasswort->setObjectName(QStringLiteral("m_EdtPasswort"));
    m_EdtPasswort->setEchoMode(QLineEdit::Password);
    OwnAccessible::Beschrifte(m_LblBenutzer, m_CbxBenutzer);
    OwnAccessible::Beschrifte(m_LblPasswort, m_EdtPasswort);
    grid->addWidget(m_LblBenutzer, 0, 0);
    grid->addWidget(m_CbxBenutzer, 1, 0);
    grid->addItem(new QSpacerItem(0, 16), 2, 0);
    grid->addWidget(m_LblPasswort, 3, 0);
    grid->addWidget(m_EdtPasswort, 4, 0);
    grid->setRowStretch(5, 1);
    // Tab goes from the password field to the user combo, and ShowDialog gives the password field
    // the first focus.
    setTabOrder(m_EdtPasswort, m_CbxBenutzer);
    m_obBalloonHintHallo = new TOwnBalloonHint(this);
}

TDlgLogin::~TDlgLogin() = default;

QString TDlgLogin::WillkommenText()
{
    // Paragraphs are separated by two CR LF pairs, and the support address comes from the
    // installation settings.
    const QString leer = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Herzlich willkommen bei \"morvendo\".") + leer +
           QStringLiteral(
               "Beim ersten Starten können Sie einfach den Button \"Ok\" klicken. Danach erfassen Sie am "
               "besten als erstes die Personendaten.") +
           leer +
           QStringLiteral(
               "Und schon können Sie loslegen. Einfach und klar - oder? Bei Fragen wenden Sie sich bitte "
               "an \"%1\"")
               .arg(TKwInstallation::GetInstance().GetSupportEMail()) +
           leer +
           QStringLiteral(
               "Fast hätte ich noch etwas vergessen: Definieren Sie für den Admin unbedingt ein Passwort - "
               "sonst kann ja jeder die Applikation benutzen... :-)") +
           leer + QStringLiteral("...wünsche Ihnen viel Erfolg...") + QStringLiteral("\r\n");
}

void TDlgLogin::InitDialog()
{
    TDlgOkCancel::InitDialog();
    setWindowTitle(TOwnAppPaths::GetApplName() + QStringLiteral(" - Login"));
    m_EdtPasswort->setMaxLength(KwPasswortRegeln::kMaxLaenge);
    // The list belongs to the accessor. The pointer is kept for ShowDialog and CheckData.
    m_boPersonListe = &TKwDataAccessor::GetInstance().GetPersonListe();
    TKwHelperGui::FillControlPerson(m_CbxBenutzer, *m_boPersonListe,
                                    {kwfLeitung, kwfPersonenAdmin, kwfMitarbeiter}, false, true);
    m_CbxBenutzer->SetSorted(true);
    // The system admin is added separately, after sorting is switched on; when there is none,
    // nothing is added.
    if (const TKwBoPerson* admin = m_boPersonListe->GetSystemAdmin())
        m_CbxBenutzer->Add(admin->GetID(), admin->GetFullName());
    // Selects the first entry, or none when the combo is empty.
    m_CbxBenutzer->setCurrentIndex(m_CbxBenutzer->count() > 0 ? 0 : -1);
}

void TDlgLogin::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_EdtPasswort->clear();
    m_EdtPasswort->setFocus();
    // Shown once the dialog is on the screen: before that the OK button has
    // no place to point at.
    m_fWillkommen = m_boPersonListe && m_boPersonListe->Count() == 1;
}

void TDlgLogin::showEvent(QShowEvent* event)
{
    TDlgOkCancel::showEvent(event);
    if (m_fWillkommen)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                m_obBalloonHintHallo->ShowHint(BtnOk(), QStringLiteral("Willkommen!"), WillkommenText(),
                                               100000);
        });
}

bool TDlgLogin::CheckData()
{
    // The person is looked up again at each OK. With no list or no match it is null, and the user
    // gets the "wrong" text with a wait of zero.
    m_boAktPerson =
        m_boPersonListe ? m_boPersonListe->GetPersonWithNr(m_CbxBenutzer->GetItemIndexID()) : nullptr;
    const QString eingabe = m_EdtPasswort->text();
    // Shows the text, empties the password and returns false, so the dialog stays open for another
    // try.
    auto nochmals = [this](const QString& sText) {
        TOwnUserPrompt::Get().Show(TOwnPromptKind::Plain, sText, TOwnPromptButtons::Ok);
        m_EdtPasswort->clear();
        m_EdtPasswort->setFocus();
        return false;
    };
    if (!m_boAktPerson)
        return nochmals(TKwAnmeldung::FalschText(0));
    TKwAnmeldung::TErgebnis ergebnis;
    try {
        // An exception from the login, such as an unreachable database, is shown as a message and
        // does not leave the dialog.
        ergebnis = Anmelden(*m_boAktPerson, eingabe);
    } catch (const EOwnException& e) {
        return nochmals(e.Message());
    }
    // A locked account and a wrong password both report the seconds to wait that the result
    // carries.
    if (ergebnis.eArt == TKwAnmeldung::TArt::Gesperrt)
        return nochmals(TKwAnmeldung::GesperrtText(ergebnis.iWarteSekunden));
    if (ergebnis.eArt == TKwAnmeldung::TArt::Falsch)
        return nochmals(TKwAnmeldung::FalschText(ergebnis.iWarteSekunden));
    // The welcome hint is hidden once the password has been accepted.
    m_obBalloonHintHallo->HideHint();
    if (ergebnis.fNeuesPasswortNoetig && !NeuesPasswort(eingabe)) {
        // Not let in with a password that was not his own.
        m_EdtPasswort->clear();
        m_EdtPasswort->setFocus();
        return false;
    }
    return true;
}

TKwAnmeldung::TErgebnis TDlgLogin::Anmelden(TKwBoPerson& obPerson, const QString& sEingabe)
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // TKwAnmeldung gets the database's login store and password hasher, a callback that saves the
    // person, the installation's salt, and a test of whether the person is an author within the
    // accessor's group list.
    TKwAnmeldung anmeldung(
        manager.GetAnmeldung(), manager.GetPasswortHasher(),
        [&accessor](TKwBoPerson* p) { accessor.Save(p); }, TKwInstallation::GetInstance().GetPasswortSalt(),
        [&accessor](const TKwBoPerson& p) {
            return TKwHomepagePasswort::IstErfasser(accessor.GetGruppeListe(), p.GetID());
        });
    // The wait cursor lasts only for the check and goes away when the function returns.
    const TOwnWaitCursor warten;
    return anmeldung.Anmelden(obPerson, sEingabe);
}

bool TDlgLogin::NeuesPasswort(const QString& sBisher)
{
    // A callback set through SetNeuesPasswort takes the place of the built-in dialog.
    if (m_fnNeuesPasswort)
        return m_fnNeuesPasswort(m_boAktPerson, sBisher);
    // The password dialog is created and initialised on first need and then reused; the login owns
    // it, and only mrOk counts as success.
    if (!m_obDlgPasswort) {
        m_obDlgPasswort = std::make_unique<TDlgPasswortChange>(this);
        m_obDlgPasswort->InitDialog();
    }
    return m_obDlgPasswort->NeuesPasswortWaehlen(TKwDataAccessor::GetInstance(), m_boAktPerson, sBisher) ==
           mrOk;
}

void TDlgLogin::SaveData()
{
    // Hands the person found in CheckData to the user manager.
    TKwUserManager::GetInstance().SetCurrentUser(m_boAktPerson);
}
