#pragma once

#include <QDateTime>
#include <QString>

class TOwnDbConnection;

// The note a move to the server leaves in the files it copied: where the
// home went and when. Files that carry it are the home's old state; a
// workstation still set up for them may read them but not save there, or
// the two homes would drift apart unnoticed. The System Admin can take the
// note off. It lives in two rows of the settings table, which the settings
// object ignores.
struct TKwUebertragungsVermerk
{
    QString sServer;
    QDateTime dtAm;

    bool IsGesetzt() const { return !sServer.isEmpty(); }
    // "Diese Datenbank wurde am 16.12.2026 um 14:03 Uhr auf den Server "…" übertragen."
    QString Text() const;
    // What a save into such files is told.
    QString SpeichernText() const;

    // The note of the main database on obDb (schema main); none when there
    // is no settings table.
    static TKwUebertragungsVermerk Lesen(TOwnDbConnection& obDb);
    // Inside the caller's write.
    static void Schreiben(TOwnDbConnection& obDb, const QString& sServer, const QDateTime& dtAm);
    static void Entfernen(TOwnDbConnection& obDb);

    static QString KeyServer() { return QStringLiteral("UebertragenAufServer"); }
    static QString KeyAm() { return QStringLiteral("UebertragenAm"); }
};
