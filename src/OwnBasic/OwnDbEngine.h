#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TOwnDbConnection;

struct TOwnDbColumnInfo
{
    QString sName;
    QString sType; // as declared, e.g. "VARCHAR(30)"
};

// The outcome of one engine call in the file engine's result codes (0 when
// it went well), with the engine's own words for a failure. Both engines
// report so, and the connection's error handling (locked question,
// constraint prompt, hints) treats them alike.
struct TOwnDbEngineStatus
{
    int iCode = 0;
    QString sMessage;
};

// Result codes of the server engine beyond the file engine's; their primary
// code is the file engine's I/O error. The connection to the server broke
// off (a restart, the network, an ended backend): what the statement's
// transaction wrote is gone.
inline constexpr int kOwnDbVerbindungWeg = 10 | (0x70 << 8);
// The connection broke off while a commit was under way, and the server
// could not be asked afterwards whether it took effect.
inline constexpr int kOwnDbCommitUngewiss = 10 | (0x71 << 8);

// What an attachment database is before Attach: not there, there but
// holding nothing (what an interrupted first write of an older version
// left), or a database.
enum class TOwnDbAttachState
{
    Missing,
    Empty,
    Present
};

// One statement of an engine. Stepping and reading columns run for every
// row a load reads, so the implementations keep them free of allocations
// beyond the values they return.
class TOwnDbEngineStatement
{
public:
    virtual ~TOwnDbEngineStatement() = default;

    // The engine's result code, 0 when bound.
    virtual int Bind(int iIndex, const QVariant& value) = 0;
    // Next row: true when there is one. A failure fills obStatus and
    // returns false; the statement may be stepped again afterwards.
    virtual bool Step(TOwnDbEngineStatus& obStatus) = 0;
    // Back to before the first step, without the bound values.
    virtual void Reset() = 0;

    virtual int ColumnCount() = 0;
    virtual QString ColumnName(int iColumn) = 0;
    // A column below 0 (not in the result) reads as null.
    virtual bool IsNull(int iColumn) const = 0;
    virtual qint64 Int(int iColumn) const = 0;
    virtual double Double(int iColumn) const = 0;
    virtual QString Text(int iColumn) const = 0;
    virtual QByteArray Blob(int iColumn) const = 0;
};

// One open database of an engine: the encrypted files (TOwnDbFileEngine) or
// a PostgreSQL server (TOwnDbServerConnection). The engine runs what it is
// asked and reports failures as result codes or, where it knows the better
// words (opening, attaching), raises them itself. What does not depend on
// the engine stays with TOwnDbConnection, which owns the engine and passes
// itself as the owner: transaction nesting and undo, the "locked" question,
// turning codes into the program's errors, failure injection for tests and
// the file that messages name.
class TOwnDbEngine
{
public:
    explicit TOwnDbEngine(TOwnDbConnection& obOwner) : m_obOwner(obOwner) {}
    virtual ~TOwnDbEngine() = default;
    TOwnDbEngine(const TOwnDbEngine&) = delete;
    TOwnDbEngine& operator=(const TOwnDbEngine&) = delete;

    // Prepares a statement in the file engine's SQL. On failure returns
    // nothing and fills obStatus.
    virtual std::unique_ptr<TOwnDbEngineStatement> Prepare(const QString& sSql,
                                                           TOwnDbEngineStatus& obStatus) = 0;
    virtual qint64 LastInsertId() = 0;
    // Rows changed by the last insert, update or delete.
    virtual int Changes() const = 0;

    virtual bool TableExists(const QString& sTable, const QString& sSchema) = 0;
    virtual bool IndexExists(const QString& sIndex, const QString& sSchema) = 0;
    virtual QList<TOwnDbColumnInfo> GetColumns(const QString& sTable, const QString& sSchema) = 0;

    // An attachment database: a file of its own (sPath) on the files, a
    // schema (sSchema) of the same database on the server. Attach never
    // makes one: a missing one raises EOwnDbError (SQLITE_CANTOPEN) naming
    // it. Attach and Detach raise on failure; the connection has refused
    // them inside a transaction before.
    virtual TOwnDbAttachState AttachState(const QString& sPath, const QString& sSchema) = 0;
    // Makes a new attachment database with what fnAnlegen creates in it
    // (given a connection and the schema to create in), so that no other
    // workstation ever sees it half-made. One that another workstation made
    // meanwhile is kept as it is. An empty one is replaced only while the
    // main database's write lock is held and fnFrei says nothing refers to
    // it. Afterwards the database is there, not attached.
    virtual void CreateAttachment(const QString& sPath, const QString& sSchema, const QString& sKey,
                                  const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen,
                                  const std::function<bool()>& fnFrei) = 0;
    // How messages name the attachment database.
    virtual QString AttachmentName(const QString& sPath, const QString& sSchema) const = 0;
    virtual bool IsSchemaAttached(const QString& sSchema) = 0;
    virtual void Attach(const QString& sPath, const QString& sSchema, const QString& sKey) = 0;
    virtual TOwnDbEngineStatus Detach(const QString& sSchema) = 0;

    // The outermost transaction. Begin takes what locks the engine takes up
    // front; Commit announces the write where the engine has other
    // workstations listening. Rollback ignores the engine's answer: a failed
    // commit may have ended the transaction already.
    virtual TOwnDbEngineStatus Begin() = 0;
    virtual TOwnDbEngineStatus Commit() = 0;
    virtual void Rollback() = 0;

    // The engine's words for the last failure, where it only gave a code.
    virtual QString LastMessage(int iCode) const = 0;

    // Connects anew after kOwnDbVerbindungWeg, as the connection was set up
    // before; raises EOwnDbError when it cannot. Only the server engine
    // has a connection to lose.
    virtual void Reconnect() {}

protected:
    TOwnDbConnection& Owner() const { return m_obOwner; }

private:
    TOwnDbConnection& m_obOwner;
};
