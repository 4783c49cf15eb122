#include "KwDialogManager.h"

#include "DlgBasis.h"
#include "KwAuthorisation.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwNotifier.h"
#include "KwUebergabe.h"
#include "OwnException.h"
#include "OwnLogger.h"
#include "OwnUserPrompt.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace {

TKwDialogManager* g_obInstance = nullptr;

void Log(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::debug)
{
    TOwnLogger::GetLogger(QStringLiteral("TKwDialogManager")).Log(sText, eLevel);
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TKwDialogManager& TKwDialogManager::GetInstance()
{
    if (!g_obInstance)
        g_obInstance = new TKwDialogManager;
    return *g_obInstance;
}

void TKwDialogManager::DestroyInstance()
{
    delete g_obInstance;
    g_obInstance = nullptr;
}

QString TKwDialogManager::RettungsMeldung()
{
    return QStringLiteral(
               "Leider ist beim Erstellen resp. Speichern des Journals ein unbeabsichtigter Fehler "
               "aufgetreten. Vermutlich gab es ein (Netzwerk-) Unterbruch zu der Datenbank.") +
           kCrLf + kCrLf +
           QStringLiteral("Das System rettete soweit möglich den Journaltext in die Zwischenablage!") +
           kCrLf + kCrLf +
           QStringLiteral(
               "Bitte starten Sie nach dem Absturz morvendo unmittelbar nochmals neu und erfassen Sie ein "
               "Journal und kopieren Sie den \"geretteten\" Text aus der Zwischenablage mit Ctrl-V (Befehl "
               "\"Einfügen\") ins Journal.");
}

void TKwDialogManager::CreateJournal()
{
    Log(QStringLiteral("CreateJournal Start"));
    if (TKwAuthorisation::AllowedToCreateJournal()) {
        // Until it is saved the new entry is ours; saving hands it to the
        // accessor's list.
        auto journal = std::make_unique<TKwBoJournal>();
        const TKwBoJournalListe& liste = TKwDataAccessor::GetInstance().GetJournalListe();
        KwUebergabeNachSpeichern(
            journal, [&] { EditJournal(journal.get()); }, [&] { return liste.IndexOf(journal.get()) >= 0; });
    }
    Log(QStringLiteral("CreateJournal Ende"));
}

void TKwDialogManager::EditJournal(TKwBoJournal* boJournal)
{
    if (!boJournal || !m_fnJournalEditor)
        return;
    Log(QStringLiteral("EditJournal: Start"));
    bool neu = false;
    try {
        const int result = m_fnJournalEditor(*boJournal);
        if (result == mrOk || result == mrOkNeu) {
            const QString art = result == mrOk ? QStringLiteral("OK") : QStringLiteral("OK+Neu");
            if (TKwAuthorisation::AllowedToEditJournal(boJournal)) {
                Log(QStringLiteral("EditJournal: vor Speichern mit ") + art);
                TKwDataAccessor::GetInstance().SaveJournal(boJournal);
                Log(QStringLiteral("EditJournal: nach Journal Speichern mit ") + art);
                TKwNotifier::GetInstance().Send(TKwNotifier::kwnJournalGespeichert);
                PrvCheckJournalAlsQualiBeiBeziehungMA_KL(*boJournal);
            }
            neu = result == mrOkNeu;
        }
    } catch (...) {
        // Also when the user gave up a locked write: the entry is not saved,
        // and the text must not be lost.
        QGuiApplication::clipboard()->setText(boJournal->GetNotiz());
        Log(QStringLiteral(
                "EditJournal: Beim Erzeugen resp. Speichern eines Journals ist eine Exception aufgetreten!"),
            TOwnLogLevel::error);
        throw EOwnException(RettungsMeldung(), std::current_exception());
    }
    if (neu) {
        Log(QStringLiteral("EditJournal: vor CreateJournal mit OK+Neu"));
        CreateJournal();
    }
    Log(QStringLiteral("EditJournal Ende"));
}

void TKwDialogManager::CreateQuali()
{
    auto quali = std::make_unique<TKwBoQuali>();
    const TKwBoQualiListe& liste = TKwDataAccessor::GetInstance().GetQualiListe();
    KwUebergabeNachSpeichern(
        quali, [&] { EditQuali(quali.get()); }, [&] { return liste.IndexOf(quali.get()) >= 0; });
}

void TKwDialogManager::EditQuali(TKwBoQuali* boQuali)
{
    if (!boQuali || !m_fnQualiEditor)
        return;
    const int result = m_fnQualiEditor(*boQuali);
    if (result != mrOk && result != mrOkNeu)
        return;
    TKwDataAccessor::GetInstance().SaveQuali(boQuali);
    TKwNotifier::GetInstance().Send(TKwNotifier::kwnQualiGespeichert);
    if (result == mrOkNeu)
        CreateQuali();
}

QString TKwDialogManager::AutoQualiText(const TKwBoJournal& boJournal)
{
    return QStringLiteral("***Automatisch erzeugte Quali*********************") + kCrLf +
           QStringLiteral(
               "Ein Mitarbeiter meldete folgendes Ereignis. Die Daten aus dem Journal sind wie folgt:") +
           kCrLf + QStringLiteral("  Involvierte Kinder:") +
           boJournal.GetJournalKindListe().GetAllKinderFullName(boJournal.GetAlleKinder()) + kCrLf +
           QStringLiteral("  Journaltyp: ") + TKwHelper::GetNotizTypTitel(boJournal.GetTyp()) + kCrLf +
           QStringLiteral("  Journaltitel: ") + boJournal.GetTitel() + kCrLf +
           QStringLiteral("**********************************************") + kCrLf + boJournal.GetNotiz();
}

void TKwDialogManager::PrvCheckJournalAlsQualiBeiBeziehungMA_KL(const TKwBoJournal& boJournal)
{
    Log(QStringLiteral("PrvCheckJournalAlsQualiBeiBeziehungMA_KL: Start"));
    if (boJournal.GetBeziehungTyp() == kwbtMitarbeiterKlient) {
        auto* quali = new TKwBoQuali;
        quali->SetMitarbeiterID(boJournal.GetErfasserID());
        quali->SetErfasserID(boJournal.GetErfasserID());
        quali->SetErfassungsDatum(boJournal.GetErfassungsDatum());
        quali->SetNotizDatum(boJournal.GetNotizDatum());
        quali->SetEinstufungsWert(boJournal.GetEinstufungsWert());
        quali->SetEinstufungID(boJournal.GetEinstufungID());
        quali->SetTyp(0);
        quali->SetTitel(QString());
        quali->SetNotiz(AutoQualiText(boJournal));
        std::unique_ptr<TKwBoQuali> guard(quali);
        TKwDataAccessor::GetInstance().SaveQuali(quali);
        (void)guard.release();
        TKwNotifier::GetInstance().Send(TKwNotifier::kwnQualiGespeichert);
    }
    Log(QStringLiteral("PrvCheckJournalAlsQualiBeiBeziehungMA_KL: Ende"));
}
