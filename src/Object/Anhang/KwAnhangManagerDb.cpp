// The attachment manager's operations that reach the attachment databases.
#include "KwAnhangManager.h"

#include "KwBoAnhang.h"
#include "KwBoAnhangMeta.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnAppPaths.h"
#include "OwnDateiAnzeige.h"
#include "OwnException.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

// Returns an empty string for a null obAnhangMeta. Otherwise the path is either the original file,
// for a new attachment with a recorded source folder, or a fresh copy in the application temp
// folder. Content that cannot be found, verified or written throws EOwnException.
QString TKwAnhangManager::OpenAnhang(TKwDataAccessor& obAccessor, const TKwBoAnhangMeta* obAnhangMeta,
                                     bool fMitSystemOeffnen)
{
    if (!obAnhangMeta)
        return QString();
    QString target;
    // A new attachment's bytes are not in the database yet, so its source file is opened directly
    // and nothing is written.
    if (obAnhangMeta->GetDbStatus() == TOwnBoBasic::kDbStatusNeu &&
        !obAnhangMeta->GetTempPfadOriginal().isEmpty()) {
        target = obAnhangMeta->GetQuellPfad();
    } else {
        // Only the file name is taken, so a stored name cannot point elsewhere.
        const QString name = QFileInfo(obAnhangMeta->GetDateiname()).fileName();
        target = TKwHelper::GetApplTempPfad() + name;
        TKwBoAnhang content;
        obAccessor.LoadAnhang(content, obAnhangMeta->GetFK_DbNummer(), obAnhangMeta->GetFK_DbId());
        // An ID of 0 after LoadAnhang is taken to mean no stored row was found.
        if (content.GetID() == 0)
            throw EOwnException(
                QStringLiteral("Der Inhalt des Anhangs \"%1\" wurde nicht gefunden.").arg(name));
        // The metadata point at (database number, row): a database made anew
        // or put back from an older copy may hold other bytes there.
        if (!obAnhangMeta->GetSha256().isEmpty() &&
            QString::fromLatin1(
                QCryptographicHash::hash(content.GetDaten(), QCryptographicHash::Sha256).toHex()) !=
                obAnhangMeta->GetSha256())
            throw EOwnException(
                QStringLiteral(
                    "Der Anhang \"%1\" kann nicht geöffnet werden: der gespeicherte Inhalt in \"%2\" "
                    "gehört nicht zu ihm. Die Anhang-Datenbank wurde wohl ersetzt; bitte stellen Sie sie "
                    "aus der Datensicherung wieder her.")
                    .arg(name, TKwHelper::GetDBPfad() + TKwHelper::GetDatabaseAnhangNameSpez(
                                                            obAnhangMeta->GetFK_DbNummer(), true)));
        // QSaveFile writes to a temporary file and replaces target only on commit, so a failed
        // write leaves any earlier copy as it was rather than a truncated one.
        QSaveFile file(target);
        // Comparing the written count with the data size also catches a short write.
        if (!file.open(QIODevice::WriteOnly) || file.write(content.GetDaten()) != content.GetDaten().size() ||
            !file.commit())
            throw EOwnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                    .arg(target, file.errorString()));
        // Applied after commit, when target is the final file.
        TOwnAppPaths::MakePrivateFile(target);
    }
    if (fMitSystemOeffnen) {
        QString text =
            QStringLiteral("Es ist kein Programm zum Anzeigen dieser Datei eingerichtet. Die Datei "
                           "liegt hier:\n%1\n\n");
        // Only a copy written to the temp folder gets the note about deletion; the user's own
        // original is never described as going away.
        if (target != obAnhangMeta->GetQuellPfad())
            text += QStringLiteral("Sie wird gelöscht, wenn das Programm endet. ");
        text += QStringLiteral("Mit \"Speichern unter…\" legen Sie eine Kopie an einem Ort Ihrer Wahl ab.");
        TOwnDateiAnzeige::Anzeigen(target, text);
    }
    // Also returned when fMitSystemOeffnen is false, so a caller can use the written file without
    // opening it.
    return target;
}
