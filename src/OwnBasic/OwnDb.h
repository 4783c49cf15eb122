#pragma once

#include "OwnDbEngine.h"
#include "OwnDbServer.h"
#include "OwnException.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

struct sqlite3;

// An engine error. The code is the engine's (extended) result code.
class EOwnDbError : public EOwnException
{
public:
    EOwnDbError(const QString& sMessage, int iCode) : EOwnException(sMessage), m_iCode(iCode) {}
    int GetCode() const { return m_iCode; }
    bool IsLocked() const;
    bool IsConstraint() const;

private:
    int m_iCode;
};

// While one lives on a thread, the connection asks no question on that
// thread: a lock held elsewhere raises EOwnDbError (IsLocked) instead. Worker
// threads use it; they must never wait for an answer from the user.
class TOwnDbQuietScope
{
public:
    TOwnDbQuietScope();
    ~TOwnDbQuietScope();
    TOwnDbQuietScope(const TOwnDbQuietScope&) = delete;
    TOwnDbQuietScope& operator=(const TOwnDbQuietScope&) = delete;
    static bool IsQuiet();

private:
    bool m_fBefore;
};

// A row written in the current transaction: the table (schema-qualified, as
// the adapter names it), the key column and its value. fEntfernt for a row
// that was deleted outright.
struct TOwnDbAenderung
{
    QString sTabelle;
    QString sSchluessel;
    QVariant wert;
    bool fEntfernt = false;
};

// What a write is about; chooses the wording of the "locked" question.
enum class TOwnDbWriteKind
{
    Post,
    Edit,
    Delete
};

// One connection to the program's database: the encrypted files (Open) or
// a PostgreSQL server (OpenServer). The connection owns the engine
// (TOwnDbEngine) and keeps what does not depend on it: transactions nest and
// only the outermost one reaches the engine; what the in-memory objects
// changed during a write is undone when it rolls back; engine failures
// arrive as the file engine's result codes and become the program's errors
// here (the "locked" question, the constraint prompt, hints naming the
// file). Both engines take the same SQL (the server's differences are
// translated in TOwnDbDialect), so callers do not tell them apart.
class TOwnDbConnection
{
public:
    TOwnDbConnection() = default;
    ~TOwnDbConnection();
    TOwnDbConnection(const TOwnDbConnection&) = delete;
    TOwnDbConnection& operator=(const TOwnDbConnection&) = delete;

    // Opens (or, with fCreate, creates) the file. A wrong password or a file
    // that is not a database raises EOwnDbError naming the file, which is left
    // untouched. A file locked by another program brings up the retry question.
    void Open(const QString& sPath, const QString& sKey, bool fCreate);
    // Connects to the server database. Unreachable, refused login or a
    // certificate that does not verify raise EOwnDbError naming the server
    // (never the password); nothing is touched then.
    void OpenServer(const TOwnDbServerConfig& obConfig);
    // The server engine, or null on the files. For what only the server has
    // (the announcements of other workstations' writes).
    TOwnDbServerConnection* Server() const;
    bool IsServer() const { return Server() != nullptr; }
    // Connects to the server anew after the connection broke off; refused
    // inside a transaction (its writes are gone with the connection).
    // Raises EOwnDbError when the server cannot be reached. Statements do
    // it themselves when they meet a lost connection outside a transaction.
    void Reconnect();
    void Close();
    bool IsOpen() const { return m_obEngine != nullptr; }
    // The file, or how the server is named.
    QString GetPath() const { return m_sPath; }
    // The file engine's handle, or null on the server.
    sqlite3* Handle() const;

    void Exec(const QString& sSql);
    qint64 LastInsertId() const;
    int Changes() const;

    bool TableExists(const QString& sTable, const QString& sSchema = QStringLiteral("main"));
    bool IndexExists(const QString& sIndex, const QString& sSchema = QStringLiteral("main"));
    QList<TOwnDbColumnInfo> GetColumns(const QString& sTable,
                                       const QString& sSchema = QStringLiteral("main"));
    bool IsSchemaAttached(const QString& sSchema);
    // An attachment database is a file of its own (sPath) on the files and a
    // schema (sSchema) of the same database on the server. Attach never
    // makes one, even when it vanished just before: a missing one raises
    // EOwnDbError (SQLITE_CANTOPEN) naming it. CreateAttachment makes a new
    // one complete with what fnAnlegen creates in it before any other
    // workstation can see it (see TOwnDbEngine). Attaching, detaching and
    // creating are refused inside a transaction; all raise on any failure.
    // A file that exists is attached with its derived key from the key
    // cache, so only its first attachment pays for the derivation.
    void Attach(const QString& sPath, const QString& sSchema, const QString& sKey);
    void Detach(const QString& sSchema);
    TOwnDbAttachState AttachState(const QString& sPath, const QString& sSchema);
    void CreateAttachment(const QString& sPath, const QString& sSchema, const QString& sKey,
                          const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen,
                          const std::function<bool()>& fnFrei);
    // How messages name an attachment database: the file, or the schema on the server.
    QString AttachmentName(const QString& sPath, const QString& sSchema) const;

    // The file that messages name while a statement works on another file
    // than the main one (an attached database); empty for the main file.
    // Returns the context it replaces, for putting it back.
    QString SetFileContext(const QString& sPath) { return std::exchange(m_sFileContext, sPath); }
    QString GetFileContext() const { return m_sFileContext.isEmpty() ? m_sPath : m_sFileContext; }

    // Transactions nest: only the outermost one talks to the engine. On the
    // files Begin takes the write lock at once, so a locked database is
    // noticed before anything is written; the user may retry or give up
    // (EOwnAbort). The server locks rows as they are written.
    void Begin(TOwnDbWriteKind eKind);
    void Commit();
    void Rollback();
    int TransactionDepth() const { return m_iDepth; }
    // Runs when the outermost Begin holds the write lock, before anything is
    // written; when it raises, the transaction is rolled back and the error
    // passed on. For a database that must no longer be written to.
    void SetWriteCheck(std::function<void()> fnCheck) { m_fnWriteCheck = std::move(fnCheck); }
    // Registers how to undo an in-memory change should the write roll back.
    void AddUndo(std::function<void()> fnUndo);

    // The change number: a write that stored rows takes the next number
    // right before it commits and writes it onto each row it stored
    // (fnStempel gets the rows and returns the number). Taken that late,
    // under the counter's lock, the numbers are handed out in the order the
    // writes commit: whoever has seen number n has seen every write up to n.
    // Without a stamper rows are not recorded.
    void SetAenderungsStempel(std::function<qint64(const QList<TOwnDbAenderung>&)> fnStempel)
    {
        m_fnStempel = std::move(fnStempel);
    }
    // Notes a row stored inside the current transaction.
    void MerkeAenderung(TOwnDbAenderung obAenderung);
    // The number of this connection's last committed write that stored rows
    // (0: none yet).
    qint64 GetLetzteEigeneAenderung() const { return m_iLetzteEigene; }
    // How many result rows statements on this connection have read so far
    // (for measuring what a piece of work reads).
    qint64 GetGeleseneZeilen() const { return m_iGeleseneZeilen; }

    // Turns an engine result into the program's error handling. The engine's
    // message is read here, so call it before anything else talks to the
    // engine, or pass the message read earlier.
    [[noreturn]] void RaiseError(int iCode, const QString& sContext) const;
    [[noreturn]] void RaiseError(int iCode, const QString& sContext, const QString& sEngineMessage) const;

    // For tests: the n-th statement step from now fails as a disk error.
    void SetFailAfter(int iSteps) { m_iFailAfter = iSteps; }
    bool ShouldFailNow();

    // The "locked" question for the current kind of write; fRecord for a
    // row that another workstation holds (the server locks rows).
    static QString LockedQuestion(TOwnDbWriteKind eKind, bool fRecord = false);
    // How long a connection opened afterwards waits for a lock held
    // elsewhere before it reports it (one second unless set).
    static void SetBusyTimeoutMs(int iMs);
    // After a lock was met: true to try again. Asks the user; on a quiet
    // thread raises the locked error instead. No means EOwnAbort (Locked).
    bool RetryAfterLock(TOwnDbWriteKind eKind, int iCode, bool fRecord = false) const;
    // Runs a whole write that begins and commits its own transaction. A
    // lock met inside it (a row another workstation holds for longer than
    // the busy time) rolled all of it back: the "locked" question is asked,
    // and Yes runs the whole write again; No ends in EOwnAbort (Locked).
    // Inside an outer transaction the write runs once; the outer one decides.
    void WriteWithLockRetry(TOwnDbWriteKind eKind, const std::function<void()>& fnWrite);

    // The message of a write whose transaction went with the connection.
    static QString VerbindungWegText(const QString& sServer, const QString& sGrund);
    // The message of an unusable file: wrong password or damaged, naming it.
    static QString NotADatabaseText(const QString& sPath);
    // What the user can do about a failure of that result code; empty when
    // there is nothing to suggest.
    static QString Hint(int iCode);

private:
    friend class TOwnDbStatement;
    // The open engine; raises when the connection is closed.
    TOwnDbEngine& OpenEngine() const;

    std::unique_ptr<TOwnDbEngine> m_obEngine;
    QString m_sPath;
    QString m_sFileContext;
    int m_iDepth = 0;
    TOwnDbWriteKind m_eKind = TOwnDbWriteKind::Post;
    QList<std::function<void()>> m_arUndo;
    std::function<void()> m_fnWriteCheck;
    std::function<qint64(const QList<TOwnDbAenderung>&)> m_fnStempel;
    QList<TOwnDbAenderung> m_arAenderungen;
    qint64 m_iLetzteEigene = 0;
    qint64 m_iGeleseneZeilen = 0;
    int m_iFailAfter = -1;
};

// A prepared statement with positional parameters (1-based), on whichever
// engine the connection has open. Failures become the connection's errors;
// a lock met outside a transaction brings up the "locked" question.
class TOwnDbStatement
{
public:
    TOwnDbStatement(TOwnDbConnection& obConnection, const QString& sSql);
    ~TOwnDbStatement();
    TOwnDbStatement(const TOwnDbStatement&) = delete;
    TOwnDbStatement& operator=(const TOwnDbStatement&) = delete;

    // Null, integers, bools (0/1), doubles (dates as REAL), strings, byte arrays.
    void Bind(int iIndex, const QVariant& value);
    void BindAll(const QVariantList& arValues);
    // Next row: true when there is one.
    bool Step();
    // Runs to completion.
    void Execute();
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int iColumn) const;
    // The column of that name (case-insensitive), or -1.
    int ColumnIndex(const QString& sName) const;
    bool IsNull(int iColumn) const;
    qint64 Int(int iColumn) const;
    double Double(int iColumn) const;
    QString Text(int iColumn) const;
    QByteArray Blob(int iColumn) const;

private:
    TOwnDbConnection& m_obConnection;
    std::unique_ptr<TOwnDbEngineStatement> m_obStmt;
};

// Scope guard: commits on Commit(), rolls back when left without it.
class TOwnDbTransaction
{
public:
    TOwnDbTransaction(TOwnDbConnection& obConnection, TOwnDbWriteKind eKind) : m_obConnection(obConnection)
    {
        m_obConnection.Begin(eKind);
    }
    ~TOwnDbTransaction()
    {
        if (!m_fDone)
            m_obConnection.Rollback();
    }
    void Commit()
    {
        m_obConnection.Commit();
        m_fDone = true;
    }

private:
    TOwnDbConnection& m_obConnection;
    bool m_fDone = false;
};
