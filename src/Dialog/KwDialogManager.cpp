/*
 * Drives the journal and quali entry dialogs through the shared save loop of
 * KwBearbeitenUndSpeichern. A new entry is held by a unique_ptr that SaveNew empties when it
 * stores the entry, so an empty pointer afterwards means the entry is stored. An edited entry is
 * marked stored by a flag set after Save returns. After a journal is stored, the notifier is told,
 * and for a staff–client relation a quali is filed from it. OK+Neu starts another new entry of the
 * same kind.
 */
#include "KwDialogManager.h"

#include "DlgBasis.h"
#include "KwAuthorisation.h"
#include "KwBearbeiten.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwNotifier.h"
#include "OwnException.h"
#include "OwnLogger.h"
#include "OwnUserPrompt.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace {

void Log(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::debug)
{
    // The logger is looked up by name at each call.
    TOwnLogger::GetLogger(QStringLiteral("TKwDialogManager")).Log(sText, eLevel);
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void TKwDialogManager::CreateJournal()
{
    Log(QStringLiteral("CreateJournal Start"));
    // Without the create right or without a journal dialog, nothing is shown; the start and the
    // end are logged either way.
    if (TKwAuthorisation::AllowedToCreateJournal() && m_fnJournalEditor) {
        // Until it is stored the new entry is ours; storing hands it over.
        auto journal = std::make_unique<TKwBoJournal>();
        TKwBoJournal& entry = *journal;
        const int result =
            EditJournalBisGespeichert(entry, [&journal] { TKwDataAccessor::GetInstance().SaveNew(journal); });
        // An empty pointer means SaveNew stored the entry. If the user gave up, the entry is still
        // held here and is freed at the end of this block.
        if (!journal)
            NachJournalGespeichert(entry);
        // OK+Neu opens a fresh entry through a recursive call, once the current one is done.
        if (result == mrOkNeu)
            CreateJournal();
    }
    Log(QStringLiteral("CreateJournal Ende"));
}

void TKwDialogManager::EditJournal(TKwBoJournal* boJournal)
{
    if (!boJournal || !m_fnJournalEditor)
        return;
    Log(QStringLiteral("EditJournal: Start"));
    bool gespeichert = false;
    const int result = EditJournalBisGespeichert(*boJournal, [boJournal, &gespeichert] {
        TKwDataAccessor::GetInstance().Save(boJournal);
        // The flag is reached only when Save returns; a save skipped for lack of the edit right
        // leaves it false, and nothing is reported.
        gespeichert = true;
    });
    if (gespeichert)
        NachJournalGespeichert(*boJournal);
    if (result == mrOkNeu) {
        Log(QStringLiteral("EditJournal: vor CreateJournal mit OK+Neu"));
        CreateJournal();
    }
    Log(QStringLiteral("EditJournal Ende"));
}

int TKwDialogManager::EditJournalBisGespeichert(TKwBoJournal& boJournal, const std::function<void()>& fnSave)
{
    return KwBearbeitenUndSpeichern<TKwBoJournal>(
        boJournal, [this, &boJournal](bool f) { return m_fnJournalEditor(boJournal, f); },
        [&boJournal, &fnSave] {
            // Without the edit right the dialog changed nothing: nothing to store.
            if (!TKwAuthorisation::AllowedToEditJournal(&boJournal))
                return;
            Log(QStringLiteral("EditJournal: vor Speichern"));
            try {
                fnSave();
            } catch (...) {
                // The dialog opens again with the entry; the text is kept on
                // the clipboard as well.
                QGuiApplication::clipboard()->setText(boJournal.GetNotiz());
                Log(QStringLiteral("EditJournal: Beim Erzeugen resp. Speichern eines Journals ist eine "
                                   "Exception aufgetreten!"),
                    TOwnLogLevel::error);
                // The exception is rethrown so the save loop sees the failure, shows why and opens
                // the dialog again.
                throw;
            }
            Log(QStringLiteral("EditJournal: nach Journal Speichern"));
        },
        QStringLiteral("Das Journal"),
        QStringLiteral("Der Journaltext liegt zusätzlich in der Zwischenablage."));
}

void TKwDialogManager::NachJournalGespeichert(const TKwBoJournal& boJournal)
{
    // The notice is sent before the quali, so the main window learns of the stored journal even if
    // the quali fails.
    TKwNotifier::GetInstance().Send(TKwNotifier::kwnJournalGespeichert);
    try {
        PrvCheckJournalAlsQualiBeiBeziehungMA_KL(boJournal);
    } catch (...) {
        // The entry is stored; only the quali filed from it is not.
        const QString grund = KwSpeicherFehlerGrund(std::current_exception());
        // An empty reason means the failure was shown already.
        if (!grund.isEmpty())
            TOwnUserPrompt::Error(
                QStringLiteral(
                    "Das Journal ist gespeichert, die automatische Quali dazu aber nicht:\r\n\r\n") +
                grund);
    }
}

void TKwDialogManager::CreateQuali()
{
    if (!m_fnQualiEditor)
        return;
    auto quali = std::make_unique<TKwBoQuali>();
    TKwBoQuali& entry = *quali;
    const int result =
        EditQualiBisGespeichert(entry, [&quali] { TKwDataAccessor::GetInstance().SaveNew(quali); });
    // Only a stored quali is announced; a quali the user gave up on is freed when quali goes out
    // of scope.
    if (!quali)
        TKwNotifier::GetInstance().Send(TKwNotifier::kwnQualiGespeichert);
    if (result == mrOkNeu)
        CreateQuali();
}

void TKwDialogManager::EditQuali(TKwBoQuali* boQuali)
{
    if (!boQuali || !m_fnQualiEditor)
        return;
    const int result =
        EditQualiBisGespeichert(*boQuali, [boQuali] { TKwDataAccessor::GetInstance().Save(boQuali); });
    // The loop returns OK or OK+Neu only after fnSave has returned, so either result means the
    // quali is stored.
    if (result == mrOk || result == mrOkNeu)
        TKwNotifier::GetInstance().Send(TKwNotifier::kwnQualiGespeichert);
    if (result == mrOkNeu)
        CreateQuali();
}

int TKwDialogManager::EditQualiBisGespeichert(TKwBoQuali& boQuali, const std::function<void()>& fnSave)
{
    return KwBearbeitenUndSpeichern<TKwBoQuali>(
        boQuali, [this, &boQuali](bool f) { return m_fnQualiEditor(boQuali, f); }, fnSave,
        QStringLiteral("Die Quali"));
}

QString TKwDialogManager::AutoQualiText(const TKwBoJournal& boJournal)
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    return QStringLiteral("***Automatisch erzeugte Quali*********************") + kCrLf +
           QStringLiteral(
               "Ein Mitarbeiter meldete folgendes Ereignis. Die Daten aus dem Journal sind wie folgt:") +
           kCrLf + QStringLiteral("  Involvierte Kinder:") +
           boJournal.GetJournalKindListe().GetAllKinderFullName(accessor.GetPersonListe(),
                                                                boJournal.GetAlleKinder()) +
           kCrLf + QStringLiteral("  Journaltyp: ") +
           TKwHelper::GetNotizTypTitel(accessor.GetNotizTitelListe(), boJournal.GetTyp()) + kCrLf +
           QStringLiteral("  Journaltitel: ") + boJournal.GetTitel() + kCrLf +
           QStringLiteral("**********************************************") + kCrLf + boJournal.GetNotiz();
}

void TKwDialogManager::PrvCheckJournalAlsQualiBeiBeziehungMA_KL(const TKwBoJournal& boJournal)
{
    Log(QStringLiteral("PrvCheckJournalAlsQualiBeiBeziehungMA_KL: Start"));
    // Only a staff–client relation files a quali, about the author, dated like the journal and
    // carrying its rating.
    if (boJournal.GetBeziehungTyp() == kwbtMitarbeiterKlient) {
        auto* quali = new TKwBoQuali;
        quali->SetMitarbeiterID(boJournal.GetErfasserID());
        quali->SetErfasserID(boJournal.GetErfasserID());
        quali->SetErfassungsDatum(boJournal.GetErfassungsDatum());
        quali->SetNotizDatum(boJournal.GetNotizDatum());
        quali->SetEinstufungsWert(boJournal.GetEinstufungsWert());
        quali->SetEinstufungID(boJournal.GetEinstufungID());
        // The quali gets type 0 and an empty title; its text carries the journal's data.
        quali->SetTyp(0);
        quali->SetTitel(QString());
        quali->SetNotiz(AutoQualiText(boJournal));
        // The guard frees the quali if Save raises; once Save returns, the guard lets go of it.
        std::unique_ptr<TKwBoQuali> guard(quali);
        TKwDataAccessor::GetInstance().Save(quali);
        (void)guard.release();
        TKwNotifier::GetInstance().Send(TKwNotifier::kwnQualiGespeichert);
    }
    Log(QStringLiteral("PrvCheckJournalAlsQualiBeiBeziehungMA_KL: Ende"));
}
