#pragma once

#include "OwnDbEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;
class TOwnDbServerStatement;

// Where the server database is: section [Datenbank] of the configuration.
// The password is a secret: it is only ever handed to the engine.
struct TOwnDbServerConfig
{
    QString sServer; // host name, or a socket folder (starts with '/')
    int iPort = 5432;
    QString sName;
    QString sBenutzer;
    QString sPasswort;
    QString sSslModus; // empty: verify-full for a host that is not this machine
    QString sSslCa;
    // Why the configuration cannot be used (a port that is no port number),
    // in German; empty when it can. Connecting refuses it with that text.
    QString sFehler;

    // How messages name the server: host, port and database, nothing secret.
    QString DisplayName() const;
    QString EffectiveSslModus() const;
};

// Kept under its first name for the server's own calls.
using TOwnDbServerStatus = TOwnDbEngineStatus;

// The PostgreSQL engine: one libpq connection. The statements it prepares
// go through TOwnDbDialect; Exec runs the server's own SQL as it is.
//
// The main database is schema "main" (the search path; connecting creates
// nothing, so a role that may only read and write the home's tables opens
// it), and "main"."Table" names work as on the files. An attachment
// database is a schema of the same database, so content and metadata commit
// in one transaction; it is made by CreateAttachment only, and AttachState tells a
// missing one from an empty one as the files do.
class TOwnDbServerConnection : public TOwnDbEngine
{
public:
    // Raises EOwnDbError with a German message naming the server when it
    // cannot be reached, refuses the login, has no such database or shows a
    // certificate that does not verify. Nothing is written.
    TOwnDbServerConnection(TOwnDbConnection& obOwner, const TOwnDbServerConfig& obConfig, int iLockTimeoutMs);
    ~TOwnDbServerConnection() override;

    pg_conn* Handle() const { return m_obConn; }
    QString Name() const { return m_sName; }

    TOwnDbServerStatus Exec(const QString& sEngineSql);
    // Every write transaction announces itself on this channel when it
    // commits; each connection listens to it.
    static QString AenderungsKanal() { return QStringLiteral("morvendo_aenderung"); }
    // Whether another connection committed a write since the last call, or
    // the connection was made anew since (announcements may have been
    // missed meanwhile).
    bool TakeForeignChanges();
    // The highest change number that the announcements taken by
    // TakeForeignChanges carried since the last call (0: none); -1 when one
    // of them carried none, -2 when the connection was made anew meanwhile.
    qint64 TakeAngekuendigteNummer() { return std::exchange(m_iAngekuendigt, 0); }
    // The change number the next commit announces (0: none).
    void SetAnkuendigung(qint64 iNummer) { m_iAnkuendigung = iNummer; }
    // Whether the connection to the server is gone, as far as seen so far.
    bool IsVerbindungWeg() const;
    // What the user can do about a failure of that result code on the
    // server; empty when there is nothing to suggest.
    QString Hint(int iCode) const;
    void SetChanges(int i) { m_iChanges = i; }
    // Turns a failed result into a status (the SQLSTATE mapped to a code).
    static TOwnDbServerStatus StatusOf(pg_result* obResult, pg_conn* obConn);

    std::unique_ptr<TOwnDbEngineStatement> Prepare(const QString& sSql,
                                                   TOwnDbEngineStatus& obStatus) override;
    // lastval(): only asked right after an insert into a table with an
    // identity id, whose sequence it then reports.
    qint64 LastInsertId() override;
    int Changes() const override { return m_iChanges; }
    bool TableExists(const QString& sTable, const QString& sSchema) override;
    bool IndexExists(const QString& sIndex, const QString& sSchema) override;
    // The declared types in the files' words, so width checks read alike.
    QList<TOwnDbColumnInfo> GetColumns(const QString& sTable, const QString& sSchema) override;
    // Missing: no such schema; empty: a schema without tables.
    TOwnDbAttachState AttachState(const QString& sPath, const QString& sSchema) override;
    // Schema and table in one transaction, under a lock of the server.
    void CreateAttachment(const QString& sPath, const QString& sSchema, const QString& sKey,
                          const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen,
                          const std::function<bool()>& fnFrei) override;
    QString AttachmentName(const QString& sPath, const QString& sSchema) const override;
    bool IsSchemaAttached(const QString& sSchema) override;
    void Attach(const QString& sPath, const QString& sSchema, const QString& sKey) override;
    TOwnDbEngineStatus Detach(const QString& sSchema) override;
    // The server locks rows, not the database: a plain BEGIN. The commit
    // notifies the other workstations (see AenderungsKanal) first. Should
    // the connection break off during COMMIT, the server is asked, once
    // connected again, whether the transaction committed: the answer is
    // then success, kOwnDbVerbindungWeg (it did not) or kOwnDbCommitUngewiss
    // (the server cannot be asked).
    TOwnDbEngineStatus Begin() override;
    TOwnDbEngineStatus Commit() override;
    void Rollback() override;
    QString LastMessage(int iCode) const override;
    // Connects as before, sets the session up again and listens again.
    void Reconnect() override;

private:
    // A new connection with the session set up; raises on failure.
    pg_conn* Connect() const;
    // Runs a query of the engine's own making with bound texts; raises on
    // failure. Outside a transaction a lost connection is made anew first.
    bool QueryExists(const QString& sSql, const QStringList& arArgs);
    bool StepOwn(TOwnDbServerStatement& obStmt, TOwnDbServerStatus& obStatus);
    TOwnDbEngineStatus NachVerlorenemCommit(qint64 iXid, const TOwnDbEngineStatus& obVerloren);

    TOwnDbServerConfig m_obConfig;
    int m_iLockTimeoutMs = 0;
    pg_conn* m_obConn = nullptr;
    QString m_sName;
    int m_iChanges = 0;
    bool m_fWiederverbunden = false;
    qint64 m_iAngekuendigt = 0;
    qint64 m_iAnkuendigung = 0;
    QList<QString> m_arSchemas; // the attached ones
};

// A statement on the server. It runs when first stepped (or when its
// columns are first asked for) with the values bound until then; the whole
// result is read at once.
class TOwnDbServerStatement : public TOwnDbEngineStatement
{
public:
    TOwnDbServerStatement(TOwnDbServerConnection& obConnection, const QString& sSql);
    ~TOwnDbServerStatement() override;
    TOwnDbServerStatement(const TOwnDbServerStatement&) = delete;
    TOwnDbServerStatement& operator=(const TOwnDbServerStatement&) = delete;

    int Bind(int iIndex, const QVariant& value) override;
    // Next row; a failure is returned in obStatus (false then).
    bool Step(TOwnDbServerStatus& obStatus) override;
    void Reset() override;
    int ColumnCount() override;
    QString ColumnName(int iColumn) override;
    bool IsNull(int iColumn) const override;
    qint64 Int(int iColumn) const override;
    double Double(int iColumn) const override;
    QString Text(int iColumn) const override;
    QByteArray Blob(int iColumn) const override;

private:
    TOwnDbServerStatus Run();

    struct TParam
    {
        unsigned int iType = 0;
        QByteArray arValue;
        bool fNull = true;
        bool fBinary = false;
    };
    TOwnDbServerConnection& m_obConnection;
    QByteArray m_arSql;
    std::vector<TParam> m_arParams;
    pg_result* m_obResult = nullptr;
    int m_iRow = -1;
    bool m_fRan = false;
    TOwnDbServerStatus m_obRunStatus;
};
