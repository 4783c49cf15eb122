#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

class TOwnDbConnection;
struct TOwnDbServerConfig;

// For cases about the files themselves (locks, damaged files, folders).
#define MORVENDO_NUR_DATEIEN(grund)                                                                          \
    do {                                                                                                     \
        if (TTestEnv::IsServer())                                                                            \
            QSKIP("nur für die verschlüsselten Dateien: " grund);                                            \
    } while (false)

// A program folder of its own for one test: the program is named
// "morvendo" and lives in a fresh temporary folder; the clock is fixed.
// Everything is put back on destruction.
class TTestEnv
{
public:
    explicit TTestEnv(const QDateTime& now = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
    ~TTestEnv();

    QString Pfad() const; // with trailing delimiter
    QString FilePath(const QString& sRelative) const;
    void WriteFile(const QString& sRelative, const QByteArray& arContent) const;
    // The program's log file as text (empty when none was written).
    QString LogText() const;

    // With MORVENDO_TEST_ENGINE=server in the environment, every program
    // folder keeps its home in a fresh database of a throw-away PostgreSQL
    // cluster (one per test program) instead of the encrypted files: the
    // same tests then run against the server engine.
    static bool IsServer();
    // Opens a connection of its own to the current home, as another
    // workstation has one.
    static void OpenHome(TOwnDbConnection& obDb);
    // A fresh, empty database of the test program's throw-away cluster
    // (started on first use), reached through its socket folder.
    static TOwnDbServerConfig NewServerDatabase();

private:
    QTemporaryDir m_obDir;
};
