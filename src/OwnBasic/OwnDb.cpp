/*
 * Wraps a database engine, either a local file or a server connection, behind one connection
 * object and the statements prepared on it. Transactions nest through a depth counter: only the
 * outermost Begin, Commit or Rollback reaches the engine, and inner ones just count. During a
 * transaction, callers register undo closures, which run in reverse on rollback, and change
 * records, which a stamping callback turns into one change number at commit. Locks held elsewhere
 * are retried after asking the user, or raised at once inside a quiet scope. RaiseError turns each
 * failure into a German message and an exception.
 */
#include "OwnDb.h"

#include "OwnDbFile.h"
#include "OwnUserPrompt.h"

#include <atomic>

#include <sqlite3.h>

namespace {
// How long the engine waits for another workstation's lock before the
// "locked" question; tests shorten it.
std::atomic<int> g_iBusyTimeoutMs{1000};

// Kept per thread, so a worker that runs quiet does not silence the window thread.
// TOwnDbQuietScope saves and restores it, so nested scopes unwind correctly.
thread_local bool t_fQuiet = false;

bool IsLockCode(int iCode)
{
    // Extended result codes keep the primary code in their low byte, so SQLITE_BUSY_SNAPSHOT, for
    // one, counts as a lock too.
    return (iCode & 0xFF) == SQLITE_BUSY || (iCode & 0xFF) == SQLITE_LOCKED;
}
} // namespace

TOwnDbQuietScope::TOwnDbQuietScope() : m_fBefore(t_fQuiet)
{
    t_fQuiet = true;
}

TOwnDbQuietScope::~TOwnDbQuietScope()
{
    t_fQuiet = m_fBefore;
}

bool TOwnDbQuietScope::IsQuiet()
{
    return t_fQuiet;
}

bool EOwnDbError::IsLocked() const
{
    return IsLockCode(m_iCode);
}

bool EOwnDbError::IsConstraint() const
{
    return (m_iCode & 0xFF) == SQLITE_CONSTRAINT;
}

QString TOwnDbConnection::NotADatabaseText(const QString& sPath)
{
    // A wrong key and a damaged first page look the same to the engine.
    return QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: falsches Passwort oder beschädigte "
                          "Datei. Bitte prüfen Sie das Datenbank-Passwort in der Konfigurationsdatei; ist "
                          "es richtig, stellen Sie die Datei aus der Datensicherung wieder her.")
        .arg(sPath);
}

QString TOwnDbConnection::Hint(int iCode)
{
    // Only the primary code decides. Other codes give an empty hint, and RaiseError then appends
    // nothing.
    switch (iCode & 0xFF) {
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datei ist beschädigt. Bitte führen Sie \"DB-Repair\" aus (Extras) oder "
                              "stellen Sie die Datei aus der Datensicherung wieder her.");
    case SQLITE_FULL:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    case SQLITE_READONLY:
        return QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt; Änderungen können nicht "
                              "gespeichert werden.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datei oder ihr Ordner ist nicht erreichbar.");
    case SQLITE_IOERR:
        return QStringLiteral("Die Datei konnte nicht gelesen oder geschrieben werden.");
    default:
        break;
    }
    return QString();
}

TOwnDbConnection::~TOwnDbConnection()
{
    Close();
}

void TOwnDbConnection::Open(const QString& sPath, const QString& sKey, bool fCreate)
{
    // Closing first rolls back any open transaction of the previous engine. The busy timeout is
    // read now, so SetBusyTimeoutMs only affects engines opened later.
    Close();
    m_obEngine = std::make_unique<TOwnDbFileEngine>(*this, sPath, sKey, fCreate, g_iBusyTimeoutMs.load());
    m_sPath = sPath;
}

void TOwnDbConnection::OpenServer(const TOwnDbServerConfig& obConfig)
{
    Close();
    auto server = std::make_unique<TOwnDbServerConnection>(*this, obConfig, g_iBusyTimeoutMs.load());
    // The name is read before the pointer is moved into m_obEngine, since the move leaves server
    // empty.
    m_sPath = server->Name();
    m_obEngine = std::move(server);
}

void TOwnDbConnection::Reconnect()
{
    // A reconnect inside a transaction would lose it silently, so it is refused with the
    // connection-lost code.
    if (m_iDepth > 0)
        throw EOwnDbError(VerbindungWegText(m_sPath, QString()), kOwnDbVerbindungWeg);
    OpenEngine().Reconnect();
}

QString TOwnDbConnection::VerbindungWegText(const QString& sServer, const QString& sGrund)
{
    QString text = QStringLiteral("Die Verbindung zum Server \"%1\" wurde unterbrochen; es wurde nichts "
                                  "gespeichert.")
                       .arg(sServer);
    if (!sGrund.isEmpty())
        text += QStringLiteral(" Grund: %1").arg(sGrund);
    return text;
}

TOwnDbEngine& TOwnDbConnection::OpenEngine() const
{
    // Every forwarding call goes through here, so a closed connection yields an SQLITE_MISUSE
    // error rather than a null dereference.
    if (!m_obEngine)
        throw EOwnDbError(QStringLiteral("Die Datenbank ist nicht geöffnet."), SQLITE_MISUSE);
    return *m_obEngine;
}

TOwnDbServerConnection* TOwnDbConnection::Server() const
{
    // Null on a file connection, just as Handle below is null on a server connection.
    return dynamic_cast<TOwnDbServerConnection*>(m_obEngine.get());
}

sqlite3* TOwnDbConnection::Handle() const
{
    const auto* file = dynamic_cast<const TOwnDbFileEngine*>(m_obEngine.get());
    return file ? file->Handle() : nullptr;
}

void TOwnDbConnection::Close()
{
    if (!m_obEngine)
        return;
    // Closing ends an open transaction without its changes; the in-memory
    // objects are the caller's to drop.
    if (m_iDepth > 0)
        m_obEngine->Rollback();
    // The undo closures are dropped without running, and the depth is reset even when no
    // transaction was open.
    m_iDepth = 0;
    m_arUndo.clear();
    m_obEngine.reset();
    m_sPath.clear();
    m_sFileContext.clear();
}

void TOwnDbConnection::Exec(const QString& sSql)
{
    TOwnDbStatement stmt(*this, sSql);
    stmt.Execute();
}

qint64 TOwnDbConnection::LastInsertId() const
{
    // Both answer 0 while no engine is open.
    return m_obEngine ? m_obEngine->LastInsertId() : 0;
}

int TOwnDbConnection::Changes() const
{
    return m_obEngine ? m_obEngine->Changes() : 0;
}

bool TOwnDbConnection::TableExists(const QString& sTable, const QString& sSchema)
{
    return OpenEngine().TableExists(sTable, sSchema);
}

bool TOwnDbConnection::IndexExists(const QString& sIndex, const QString& sSchema)
{
    return OpenEngine().IndexExists(sIndex, sSchema);
}

QList<TOwnDbColumnInfo> TOwnDbConnection::GetColumns(const QString& sTable, const QString& sSchema)
{
    return OpenEngine().GetColumns(sTable, sSchema);
}

bool TOwnDbConnection::IsSchemaAttached(const QString& sSchema)
{
    return OpenEngine().IsSchemaAttached(sSchema);
}

void TOwnDbConnection::Attach(const QString& sPath, const QString& sSchema, const QString& sKey)
{
    // Attaching, detaching and creating attachments are all refused with SQLITE_MISUSE while a
    // transaction is open.
    if (m_iDepth > 0)
        throw EOwnDbError(
            QStringLiteral("Die Datei \"%1\" kann nicht während einer Änderung angehängt werden.").arg(sPath),
            SQLITE_MISUSE);
    OpenEngine().Attach(sPath, sSchema, sKey);
}

void TOwnDbConnection::Detach(const QString& sSchema)
{
    if (m_iDepth > 0)
        throw EOwnDbError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht während einer Änderung gelöst werden.")
                .arg(sSchema),
            SQLITE_MISUSE);
    // Detach reports failure as a status instead of throwing, so it is turned into the usual error
    // here.
    const TOwnDbEngineStatus status = OpenEngine().Detach(sSchema);
    if (status.iCode != 0)
        RaiseError(status.iCode, QString(), status.sMessage);
}

TOwnDbAttachState TOwnDbConnection::AttachState(const QString& sPath, const QString& sSchema)
{
    return OpenEngine().AttachState(sPath, sSchema);
}

void TOwnDbConnection::CreateAttachment(
    const QString& sPath, const QString& sSchema, const QString& sKey,
    const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen,
    const std::function<bool()>& fnFrei)
{
    if (m_iDepth > 0)
        throw EOwnDbError(
            QStringLiteral("Die Datei \"%1\" kann nicht während einer Änderung angelegt werden.").arg(sPath),
            SQLITE_MISUSE);
    OpenEngine().CreateAttachment(sPath, sSchema, sKey, fnAnlegen, fnFrei);
}

QString TOwnDbConnection::AttachmentName(const QString& sPath, const QString& sSchema) const
{
    // Without an engine, the path itself serves as the name.
    return m_obEngine ? m_obEngine->AttachmentName(sPath, sSchema) : sPath;
}

QString TOwnDbConnection::LockedQuestion(TOwnDbWriteKind eKind, bool fRecord)
{
    // Only Edit and Delete have record wording: Post with fRecord true falls through to the table
    // text at the end.
    if (fRecord && eKind == TOwnDbWriteKind::Edit)
        return QStringLiteral("The record you are trying to edit is locked. Do you want to try again?");
    if (fRecord && eKind == TOwnDbWriteKind::Delete)
        return QStringLiteral("The record is locked. Do you want to try to delete this record again?");
    switch (eKind) {
    case TOwnDbWriteKind::Edit:
        return QStringLiteral("The table you are trying to edit is locked. Do you want to try again?");
    case TOwnDbWriteKind::Delete:
        return QStringLiteral("The table is locked. Do you want to try to delete this record again?");
    case TOwnDbWriteKind::Post:
        break;
    }
    return QStringLiteral("The table is locked. Do you want to try to post this record again?");
}

bool TOwnDbConnection::RetryAfterLock(TOwnDbWriteKind eKind, int iCode, bool fRecord) const
{
    // In a quiet scope nobody can be asked, so the lock code is thrown as it is and the caller
    // still sees IsLocked.
    if (TOwnDbQuietScope::IsQuiet())
        throw EOwnDbError(QStringLiteral("Die Datenbank \"%1\" ist von einem anderen Programm gesperrt.")
                              .arg(GetFileContext()),
                          iCode);
    return TOwnUserPrompt::AskYesNo(TOwnPromptKind::Warning, LockedQuestion(eKind, fRecord));
}

void TOwnDbConnection::WriteWithLockRetry(TOwnDbWriteKind eKind, const std::function<void()>& fnWrite)
{
    // Inside a transaction, a lock must end the whole transaction, which only its outermost scope
    // can retry, so the write runs once.
    if (m_iDepth > 0) {
        fnWrite();
        return;
    }
    for (;;) {
        try {
            fnWrite();
            return;
        } catch (const EOwnDbError& e) {
            // Only a lock that ended the whole write is worth waiting for.
            if (!e.IsLocked() || m_iDepth > 0)
                throw;
            // The record wording is used whenever IsServer() holds.
            if (!RetryAfterLock(eKind, e.GetCode(), IsServer()))
                throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
    }
}

void TOwnDbConnection::Begin(TOwnDbWriteKind eKind)
{
    TOwnDbEngine& engine = OpenEngine();
    // Only the call that takes the depth from 0 to 1 starts an engine transaction; nested calls
    // only count. The depth is raised before the engine is asked, so each failure path below sets
    // it back to 0. Otherwise later Begin calls would think a transaction is open.
    if (m_iDepth++ > 0)
        return;
    m_eKind = eKind;
    m_arUndo.clear();
    m_arAenderungen.clear();
    bool reconnected = false;
    for (;;) {
        const TOwnDbEngineStatus status = engine.Begin();
        if (status.iCode == SQLITE_OK) {
            if (m_fnWriteCheck) {
                try {
                    // The write check runs inside the fresh transaction. If it throws, Rollback at
                    // depth 1 ends that transaction completely.
                    m_fnWriteCheck();
                } catch (...) {
                    Rollback();
                    throw;
                }
            }
            return;
        }
        // Nothing is written yet: a connection lost meanwhile is made anew.
        if (status.iCode == kOwnDbVerbindungWeg && !reconnected) {
            reconnected = true;
            try {
                engine.Reconnect();
            } catch (...) {
                m_iDepth = 0;
                throw;
            }
            continue;
        }
        // Declining the question ends the attempt with EOwnAbort instead of an error message.
        if (IsLockCode(status.iCode)) {
            bool retry = false;
            try {
                retry = RetryAfterLock(eKind, status.iCode);
            } catch (...) {
                m_iDepth = 0;
                throw;
            }
            if (retry)
                continue;
            m_iDepth = 0;
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        m_iDepth = 0;
        RaiseError(status.iCode, QString(), status.sMessage);
    }
}

void TOwnDbConnection::Commit()
{
    if (m_iDepth <= 0)
        return;
    // An inner scope only gives back its level, and the changes stay pending for the outermost
    // commit.
    if (m_iDepth > 1) {
        --m_iDepth;
        return;
    }
    qint64 nummer = 0;
    // The change records are turned into one number while the transaction is still open. A failing
    // stamp rolls everything back.
    if (m_fnStempel && !m_arAenderungen.isEmpty()) {
        try {
            nummer = m_fnStempel(m_arAenderungen);
        } catch (...) {
            Rollback();
            throw;
        }
        if (TOwnDbServerConnection* server = Server())
            server->SetAnkuendigung(nummer);
    }
    for (;;) {
        // An injected failure stands for a full disk; the engine hears nothing of it.
        const TOwnDbEngineStatus status =
            ShouldFailNow() ? TOwnDbEngineStatus{SQLITE_FULL, QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))}
                            : m_obEngine->Commit();
        if (status.iCode == SQLITE_OK) {
            m_iDepth = 0;
            m_arUndo.clear();
            m_arAenderungen.clear();
            // The number is kept as the connection's own latest change only once the commit has
            // succeeded; zero means no stamp was taken.
            if (nummer > 0)
                m_iLetzteEigene = nummer;
            return;
        }
        // Readers of another program may still hold the file; the transaction
        // stays open while the user decides.
        if (IsLockCode(status.iCode)) {
            bool retry = false;
            try {
                retry = RetryAfterLock(m_eKind, status.iCode);
            } catch (...) {
                Rollback();
                throw;
            }
            if (retry)
                continue;
            Rollback();
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        // The engine's words were read with the status: the rollback replaces them.
        Rollback();
        // A connection lost during commit gets the text that says nothing was saved.
        if (status.iCode == kOwnDbVerbindungWeg)
            throw EOwnDbError(VerbindungWegText(m_sPath, status.sMessage), status.iCode);
        RaiseError(status.iCode, QString(), status.sMessage);
    }
}

void TOwnDbConnection::Rollback()
{
    if (m_iDepth <= 0)
        return;
    if (m_iDepth > 1) {
        // The outermost scope rolls back; an inner failure always reaches it
        // as an exception.
        --m_iDepth;
        return;
    }
    // The depth is 0 before the undo closures run, so any AddUndo or MerkeAenderung they cause is
    // ignored.
    m_iDepth = 0;
    m_arAenderungen.clear();
    if (TOwnDbServerConnection* server = Server())
        server->SetAnkuendigung(0);
    m_obEngine->Rollback();
    // The list is moved out first and the moved-from member cleared, so it is empty even if a
    // closure throws. The closures run newest first: a status set after an id is restored before
    // the id.
    const QList<std::function<void()>> undo = std::move(m_arUndo);
    m_arUndo.clear();
    for (auto it = undo.crbegin(); it != undo.crend(); ++it)
        (*it)();
}

void TOwnDbConnection::AddUndo(std::function<void()> fnUndo)
{
    // Outside a transaction there is nothing to roll back, so the closure is dropped.
    if (m_iDepth > 0)
        m_arUndo.append(std::move(fnUndo));
}

void TOwnDbConnection::MerkeAenderung(TOwnDbAenderung obAenderung)
{
    // Records are collected only inside a transaction and only when a stamping callback is set,
    // since Commit alone consumes the list.
    if (m_iDepth > 0 && m_fnStempel)
        m_arAenderungen.append(std::move(obAenderung));
}

bool TOwnDbConnection::ShouldFailNow()
{
    // Test failure injection: -1 means off, and N lets N more calls pass, fails the next one, then
    // switches itself off. With 2, the third call fails.
    if (m_iFailAfter < 0)
        return false;
    if (m_iFailAfter == 0) {
        m_iFailAfter = -1;
        return true;
    }
    --m_iFailAfter;
    return false;
}

void TOwnDbConnection::RaiseError(int iCode, const QString& sContext) const
{
    // Without an engine, the generic SQLite text for the code is used.
    RaiseError(iCode, sContext,
               m_obEngine ? m_obEngine->LastMessage(iCode) : QString::fromUtf8(sqlite3_errstr(iCode)));
}

void TOwnDbConnection::RaiseError(int iCode, const QString& sContext, const QString& sEngineMessage) const
{
    // The checks run from most specific to generic: constraint, not a database, moved file, lost
    // connection, uncertain commit, lock inside a transaction, and then the general message with
    // context and hint.
    const int primary = iCode & 0xFF;
    if (primary == SQLITE_CONSTRAINT) {
        const QString text =
            sEngineMessage + QStringLiteral(". Please change the record to make the constraint "
                                            "satisfied and re-post the record.");
        // A worker thread shows nothing: its caller reports the error.
        if (TOwnDbQuietScope::IsQuiet())
            throw EOwnDbError(text, iCode);
        // The user sees the constraint text here, and EOwnAbort then ends the action.
        TOwnUserPrompt::Error(text);
        throw EOwnAbort();
    }
    if (primary == SQLITE_NOTADB)
        throw EOwnDbError(NotADatabaseText(GetFileContext()), iCode);
    // The engine named the file that was deleted or replaced under it.
    if (iCode == SQLITE_READONLY_DBMOVED)
        throw EOwnDbError(sEngineMessage, iCode);
    const TOwnDbServerConnection* server = Server();
    if (iCode == kOwnDbVerbindungWeg) {
        // Inside a transaction the text says that nothing was saved, since the open transaction is
        // lost with the connection.
        if (m_iDepth > 0)
            throw EOwnDbError(VerbindungWegText(m_sPath, sEngineMessage), iCode);
        throw EOwnDbError(QStringLiteral("Die Verbindung zum Server \"%1\" wurde unterbrochen: %2")
                              .arg(m_sPath, sEngineMessage),
                          iCode);
    }
    if (iCode == kOwnDbCommitUngewiss)
        throw EOwnDbError(
            QStringLiteral(
                "Die Verbindung zum Server \"%1\" brach beim Abschliessen des Speicherns ab, und der "
                "Server ist noch nicht wieder erreichbar: ob die Änderung gespeichert wurde, ist "
                "nicht bekannt. Bitte laden Sie die Daten neu, sobald der Server wieder erreichbar "
                "ist, und prüfen Sie es. Grund: %2")
                .arg(m_sPath, sEngineMessage),
            iCode);
    // A lock that outlasted the busy time inside a write: the write is
    // over, and the one who began it may ask whether to try it again.
    if (IsLockCode(iCode) && m_iDepth > 0)
        throw EOwnDbError(QStringLiteral("Ein Datensatz in \"%1\" wird gerade von einem anderen Arbeitsplatz "
                                         "geändert (gesperrt); es wurde nichts gespeichert. Grund: %2")
                              .arg(GetFileContext(), sEngineMessage),
                          iCode);
    QString text =
        server ? QStringLiteral("Datenbankfehler auf dem Server \"%1\": %2")
                     .arg(GetFileContext(), sEngineMessage)
               : QStringLiteral("Datenbankfehler in \"%1\": %2").arg(GetFileContext(), sEngineMessage);
    if (!sContext.isEmpty())
        text += QStringLiteral(" (%1)").arg(sContext);
    // The files' hints speak of files; the server has its own.
    const QString hint = server ? server->Hint(iCode) : Hint(iCode);
    if (!hint.isEmpty())
        text += QStringLiteral(". ") + hint;
    throw EOwnDbError(text, iCode);
}

TOwnDbStatement::TOwnDbStatement(TOwnDbConnection& obConnection, const QString& sSql)
    : m_obConnection(obConnection)
{
    // Preparing is retried after a lock only outside a transaction. Inside one, the lock is raised
    // so that the outermost scope can end and retry the write.
    TOwnDbEngine& engine = obConnection.OpenEngine();
    for (;;) {
        TOwnDbEngineStatus status;
        m_obStmt = engine.Prepare(sSql, status);
        if (m_obStmt)
            return;
        // Preparing reads the schema, which another program's commit may hold.
        if (IsLockCode(status.iCode) && obConnection.TransactionDepth() == 0) {
            if (obConnection.RetryAfterLock(TOwnDbWriteKind::Edit, status.iCode))
                continue;
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        obConnection.RaiseError(status.iCode, QString(), status.sMessage);
    }
}

TOwnDbStatement::~TOwnDbStatement() = default;

void TOwnDbStatement::Bind(int iIndex, const QVariant& value)
{
    // Bind positions start at 1, as BindAll shows by passing i + 1. A failing bind raises with the
    // engine's last message.
    const int rc = m_obStmt->Bind(iIndex, value);
    if (rc != SQLITE_OK)
        m_obConnection.RaiseError(rc, QString());
}

void TOwnDbStatement::BindAll(const QVariantList& arValues)
{
    for (int i = 0; i < arValues.size(); ++i)
        Bind(i + 1, arValues[i]);
}

bool TOwnDbStatement::Step()
{
    // An injected test failure is raised as SQLITE_IOERR before the engine is asked.
    if (m_obConnection.ShouldFailNow())
        m_obConnection.RaiseError(SQLITE_IOERR, QStringLiteral("Testfehler"));
    bool reconnected = false;
    for (;;) {
        TOwnDbEngineStatus status;
        if (m_obStmt->Step(status)) {
            // Each row delivered is counted on the connection.
            ++m_obConnection.m_iGeleseneZeilen;
            return true;
        }
        // A step with no row and status OK means the statement is done.
        if (status.iCode == SQLITE_OK)
            return false;
        // Outside a transaction nothing is lost with the connection: it is
        // made anew and the statement runs once more. Inside one, the
        // transaction is gone, which the error says.
        if (status.iCode == kOwnDbVerbindungWeg && m_obConnection.TransactionDepth() == 0 && !reconnected) {
            reconnected = true;
            m_obConnection.OpenEngine().Reconnect();
            continue;
        }
        // A lock held elsewhere (another program's commit on the files, a
        // row lock that outlasted the lock timeout on the server): outside a
        // transaction the user may wait for it as for any locked table.
        if (IsLockCode(status.iCode) && m_obConnection.TransactionDepth() == 0) {
            if (m_obConnection.RetryAfterLock(TOwnDbWriteKind::Edit, status.iCode))
                continue;
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        m_obConnection.RaiseError(status.iCode, QString(), status.sMessage);
    }
}

void TOwnDbStatement::Execute()
{
    // Steps until the statement is done and discards any rows, for statements without a result.
    while (Step()) {
    }
}

void TOwnDbStatement::Reset()
{
    m_obStmt->Reset();
}

int TOwnDbStatement::ColumnCount() const
{
    return m_obStmt->ColumnCount();
}

QString TOwnDbStatement::ColumnName(int iColumn) const
{
    return m_obStmt->ColumnName(iColumn);
}

// A linear, case-insensitive search by name. The first of duplicate names in a join wins, and -1
// means none.
int TOwnDbStatement::ColumnIndex(const QString& sName) const
{
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        if (ColumnName(i).compare(sName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TOwnDbStatement::IsNull(int iColumn) const
{
    return m_obStmt->IsNull(iColumn);
}

qint64 TOwnDbStatement::Int(int iColumn) const
{
    return m_obStmt->Int(iColumn);
}

double TOwnDbStatement::Double(int iColumn) const
{
    return m_obStmt->Double(iColumn);
}

QString TOwnDbStatement::Text(int iColumn) const
{
    return m_obStmt->Text(iColumn);
}

QByteArray TOwnDbStatement::Blob(int iColumn) const
{
    return m_obStmt->Blob(iColumn);
}

// Only engines opened afterwards use the new value, because Open and OpenServer read it at that
// time.
void TOwnDbConnection::SetBusyTimeoutMs(int iMs)
{
    g_iBusyTimeoutMs = iMs;
}
