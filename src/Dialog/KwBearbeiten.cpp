/*
 * The save loop behind the edit dialogs, with its helpers. The loop shows a dialog and tries to
 * save on OK or OK+Neu. On failure it shows why and shows the dialog again, flagged as holding
 * unsaved input. The object overload adds a rollback to the stored state when the user gives up.
 * KwSpeicherFehlerGrund turns a failure into the text of the message.
 */
#include "KwBearbeiten.h"

#include "OwnException.h"
#include "OwnUserPrompt.h"

QString KwSpeicherFehlerGrund(std::exception_ptr obFehler)
{
    try {
        std::rethrow_exception(obFehler);
    } catch (const EOwnAbort& e) {
        // An abort for any reason other than a lock gives an empty reason, so the loop shows no
        // message for it.
        if (e.GetReason() != EOwnAbort::TReason::Locked)
            return QString();
        return QStringLiteral("Die Datenbank wird gerade von einem anderen Arbeitsplatz verwendet.");
    } catch (...) {
        return EOwnException::MessageOf(std::current_exception());
    }
}

bool KwEintragLoeschen(TOwnBoBasic& obObjekt, const QString& sName, const std::function<void()>& fnSave)
{
    if (!TOwnUserPrompt::AskYesNo(
            TOwnPromptKind::Confirmation,
            QStringLiteral("Soll der Eintrag \"%1\" wirklich gelöscht werden?").arg(sName)))
        return false;
    TKwDataAccessor::Loeschen(&obObjekt, fnSave);
    return true;
}

int KwBearbeitenUndSpeichern(TOwnBoBasic& obObjekt, std::unique_ptr<TOwnBoBasic> obVorher,
                             const std::function<int(bool fUngespeichert)>& fnDialog,
                             const std::function<void()>& fnSave, const QString& sWas, const QString& sZusatz)
{
    // Given up after a failed save: what the dialog wrote into the object
    // goes; the object is as it is stored.
    return KwBearbeitenUndSpeichern(
        fnDialog, fnSave,
        [&] {
            // A new object has no earlier state, so there is nothing to restore.
            if (obVorher)
                obVorher->CloneDeep(&obObjekt);
        },
        QStringLiteral("%1 konnte nicht gespeichert werden:").arg(sWas), sZusatz);
}

int KwBearbeitenUndSpeichern(const std::function<int(bool fUngespeichert)>& fnDialog,
                             const std::function<void()>& fnSave, const std::function<void()>& fnAufgeben,
                             const QString& sNichtGespeichert, const QString& sZusatz)
{
    bool ungespeichert = false;
    for (;;) {
        // Example: OK is pressed and the save raises a lock, so the message appears and the flag
        // is set. The dialog comes back with the flag; Cancel then restores the stored state and
        // returns Cancel.
        const int result = fnDialog(ungespeichert);
        // Any result other than OK or OK+Neu ends the loop; the rollback runs only once a save has
        // failed.
        if (result != mrOk && result != mrOkNeu) {
            if (ungespeichert && fnAufgeben)
                fnAufgeben();
            return result;
        }
        try {
            fnSave();
            return result;
        } catch (const EOwnKonflikt& e) {
            // Saved meanwhile by another workstation: the user learns it and
            // gets the dialog back with what they typed; saving again then
            // writes over the other change knowingly.
            TOwnUserPrompt::Warning(e.Message());
            e.Aktualisiere();
        } catch (...) {
            const QString grund = KwSpeicherFehlerGrund(std::current_exception());
            if (!grund.isEmpty()) {
                const QString absatz = QStringLiteral("\r\n\r\n");
                TOwnUserPrompt::Error(
                    sNichtGespeichert + absatz + grund + absatz +
                    QStringLiteral(
                        "Ihre Eingaben gehen nicht verloren: der Dialog wird wieder geöffnet. "
                        "Speichern Sie noch einmal, sobald der Grund behoben ist, oder brechen Sie ab, "
                        "um die Änderungen zu verwerfen.") +
                    (sZusatz.isEmpty() ? QString() : QStringLiteral(" ") + sZusatz));
            }
        }
        // The flag is set after either kind of failure, so the next showing of the dialog gets it.
        ungespeichert = true;
    }
}
