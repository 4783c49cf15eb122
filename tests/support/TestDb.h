#pragma once

// Helpers of the storage tests: a program folder whose database is started
// and stopped like the program does it, and ways to look at the files.

#include "KwAnhangManager.h"
#include "KwBoAnhang.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "OwnDb.h"
#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

// A program folder with its database: starts the manager and the accessor
// like the program does and frees them again.
class TDbFixture
{
public:
    TDbFixture() = default;
    ~TDbFixture() { Stop(); }
    void Start()
    {
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
    }
    void Stop()
    {
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::GetInstance().Finalize();
        TKwDBManager::DestroyInstance();
    }
    void Restart()
    {
        Stop();
        Start();
    }
    TTestEnv env;
};

namespace TestDb {
inline QString DbFile(const TTestEnv& env, const QString& name = QStringLiteral("morvendo.abs"))
{
    return env.FilePath(QStringLiteral("Database/") + name);
}

inline qint64 Count(const QString& sql)
{
    TOwnDbStatement stmt(TKwDBManager::GetInstance().GetConnection(), sql);
    return stmt.Step() ? stmt.Int(0) : -1;
}

// Creates a database with the program's password and runs SQL on it.
inline void CreateOldDatabase(const TTestEnv& env, const QStringList& statements)
{
    QDir().mkpath(env.FilePath(QStringLiteral("Database")));
    TOwnDbConnection db;
    db.Open(DbFile(env), TKwInstallation::GetInstance().GetDatenbankPasswort(), true);
    for (const QString& sql : statements)
        db.Exec(sql);
}

// Content rows of an attachment database, read through a connection of its own.
inline qint64 ContentRows(const TTestEnv& env, int nummer)
{
    TOwnDbConnection db;
    const QString schema = QStringLiteral("anhang%1").arg(nummer);
    if (TTestEnv::IsServer()) {
        db.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
        if (!db.TableExists(QStringLiteral("Anhang"), schema))
            return 0;
        TOwnDbStatement stmt(db, QStringLiteral("SELECT count(*) FROM \"%1\".Anhang").arg(schema));
        return stmt.Step() ? stmt.Int(0) : -1;
    }
    const QString pfad = DbFile(env, QStringLiteral("morvendo_anhang%1.abs").arg(nummer));
    if (!QFile::exists(pfad))
        return 0;
    db.Open(pfad, TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
    if (!db.TableExists(QStringLiteral("Anhang")))
        return 0;
    TOwnDbStatement stmt(db, QStringLiteral("SELECT count(*) FROM Anhang"));
    return stmt.Step() ? stmt.Int(0) : -1;
}

// The size of an attachment database as the size limit sees it (-1: none).
inline qint64 AnhangDbSize(int nummer)
{
    return TKwDBManager::GetInstance().GetAnhangDbGroesse(
        QStringLiteral("morvendo_anhang%1.abs").arg(nummer));
}

inline QString WriteFile(const TTestEnv& env, const QString& name, const QByteArray& content)
{
    env.WriteFile(QStringLiteral("files/") + name, content);
    return env.FilePath(QStringLiteral("files/") + name);
}

inline TKwBoAnhangMeta* NewAnhang(const QString& path)
{
    auto* meta = new TKwBoAnhangMeta();
    TKwAnhangManager::GetInstance().CreateNewAnhangMeta(path, meta, TKwBoAnhangMeta::kDokumentTypAnhang);
    return meta;
}

inline QByteArray LoadContent(const TKwBoAnhangMeta* meta)
{
    TKwBoAnhang anhang;
    TKwDataAccessor::GetInstance().LoadAnhang(anhang, meta->GetFK_DbNummer(), meta->GetFK_DbId());
    return anhang.GetDaten();
}

inline QByteArray Pattern(int size, int seed)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = static_cast<quint32>(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        data[i] = static_cast<char>(x >> 24);
    }
    return data;
}
} // namespace TestDb
using namespace TestDb;
