#include "OwnDb.h"

#include "OwnDbKeyCache.h"
#include "OwnUserPrompt.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
// How long the engine waits for another workstation's lock before the
// "locked" question; tests shorten it.
std::atomic<int> g_iBusyTimeoutMs{1000};

thread_local bool t_fQuiet = false;

bool IsLockCode(int iCode)
{
    return (iCode & 0xFF) == SQLITE_BUSY || (iCode & 0xFF) == SQLITE_LOCKED;
}

QString EngineMessage(sqlite3* db, int code)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(code));
}

// Opens and keys a connection and proves the key by reading the schema: a
// wrong key and a damaged first page both give SQLITE_NOTADB. A lock held
// elsewhere is left to the caller.
int OpenKeyed(sqlite3*& db, const QString& sPath, const QString& sKey, int iFlags)
{
    int rc = sqlite3_open_v2(QFile::encodeName(sPath).constData(), &db, iFlags, nullptr);
    const QByteArray key = sKey.toUtf8();
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, g_iBusyTimeoutMs.load());
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if (IsLockCode(rc))
            rc = SQLITE_OK;
    }
    return rc;
}

QString CannotOpen(const QString& sPath, const QString& sMessage)
{
    return QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(sPath, sMessage);
}

// What the user can do about the commonest engine failures.
QString Hint(int iCode)
{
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

TOwnDbConnection::~TOwnDbConnection()
{
    Close();
}

void TOwnDbConnection::Open(const QString& sPath, const QString& sKey, bool fCreate)
{
    Close();
    const bool existed = QFileInfo::exists(sPath);
    if (!existed && !fCreate)
        throw EOwnDbError(QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden.").arg(sPath),
                          SQLITE_CANTOPEN);
    // The engine creates attached files with the main file's flags, so the
    // connection may always create; whether the main file may be created
    // was decided above.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // A file opened before in this run takes its derived key; a file made
    // with other key settings falls back to the passphrase.
    const QString raw = existed ? TOwnDbKeyCache::RawKeyForFile(sPath, sKey) : QString();
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    for (const QString& keyText : raw.isEmpty() ? QStringList{sKey} : QStringList{raw, sKey}) {
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        rc = OpenKeyed(db, sPath, keyText, flags);
        if ((rc & 0xFF) != SQLITE_NOTADB)
            break;
    }
    auto fail = [&](int code) {
        const QString msg = EngineMessage(db, code);
        sqlite3_close_v2(db);
        if ((code & 0xFF) == SQLITE_NOTADB)
            throw EOwnDbError(NotADatabaseText(sPath), code);
        QString text = CannotOpen(sPath, msg);
        const QString hint = Hint(code);
        if (!hint.isEmpty())
            text += QStringLiteral(". ") + hint;
        throw EOwnDbError(text, code);
    };
    if (rc != SQLITE_OK)
        fail(rc);
    // Another program in the middle of a write holds the file a while: the
    // user may wait for it as for any lock.
    for (const char* sql : {"SELECT count(*) FROM sqlite_master;", "PRAGMA journal_mode=DELETE;"}) {
        for (;;) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                break;
            if (!IsLockCode(rc))
                fail(rc);
            bool retry = false;
            try {
                retry = RetryAfterLock(TOwnDbWriteKind::Edit, rc);
            } catch (...) {
                sqlite3_close_v2(db);
                throw;
            }
            if (!retry) {
                sqlite3_close_v2(db);
                throw EOwnAbort(EOwnAbort::TReason::Locked);
            }
        }
    }
    rc = sqlite3_exec(db, "PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    m_obDb = db;
    m_sPath = sPath;
}

void TOwnDbConnection::OpenServer(const TOwnDbServerConfig& obConfig)
{
    Close();
    m_obServer = std::make_unique<TOwnDbServerConnection>(obConfig, g_iBusyTimeoutMs.load());
    m_sPath = m_obServer->Name();
}

void TOwnDbConnection::ServerCall(const TOwnDbServerStatus& obStatus) const
{
    if (obStatus.iCode != 0)
        RaiseError(obStatus.iCode, QString(), obStatus.sMessage);
}

void TOwnDbConnection::Close()
{
    if (m_obServer) {
        // Closing the connection ends an open transaction without its changes.
        m_obServer.reset();
        m_iDepth = 0;
        m_arUndo.clear();
        m_arServerSchemas.clear();
        m_sPath.clear();
        m_sFileContext.clear();
        return;
    }
    if (!m_obDb)
        return;
    if (m_iDepth > 0) {
        sqlite3_exec(m_obDb, "ROLLBACK;", nullptr, nullptr, nullptr);
        m_iDepth = 0;
        m_arUndo.clear();
    }
    sqlite3_close_v2(m_obDb);
    m_obDb = nullptr;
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
    if (m_obServer)
        return m_obServer->LastInsertId();
    return sqlite3_last_insert_rowid(m_obDb);
}

int TOwnDbConnection::Changes() const
{
    if (m_obServer)
        return m_obServer->Changes();
    return sqlite3_changes(m_obDb);
}

bool TOwnDbConnection::TableExists(const QString& sTable, const QString& sSchema)
{
    if (m_obServer)
        return m_obServer->TableExists(sTable, sSchema);
    // The schema name is ours, never outside input; the table name is bound.
    TOwnDbStatement stmt(*this, QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type='table' AND "
                                               "lower(name)=lower(?1);")
                                    .arg(sSchema));
    stmt.Bind(1, sTable);
    return stmt.Step();
}

QList<TOwnDbColumnInfo> TOwnDbConnection::GetColumns(const QString& sTable, const QString& sSchema)
{
    QList<TOwnDbColumnInfo> columns;
    if (m_obServer) {
        for (const auto& [name, type] : m_obServer->GetColumns(sTable, sSchema))
            columns.append({name, type});
        return columns;
    }
    TOwnDbStatement stmt(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2);"));
    stmt.Bind(1, sTable);
    stmt.Bind(2, sSchema);
    while (stmt.Step())
        columns.append({stmt.Text(0), stmt.Text(1)});
    return columns;
}

bool TOwnDbConnection::IsSchemaAttached(const QString& sSchema)
{
    if (m_obServer)
        return sSchema.compare(QStringLiteral("main"), Qt::CaseInsensitive) == 0 ||
               m_arServerSchemas.contains(sSchema.toLower());
    TOwnDbStatement stmt(*this, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name=?1;"));
    stmt.Bind(1, sSchema);
    return stmt.Step();
}

void TOwnDbConnection::Attach(const QString& sPath, const QString& sSchema, const QString& sKey)
{
    if (m_iDepth > 0)
        throw EOwnDbError(
            QStringLiteral("Die Datei \"%1\" kann nicht während einer Änderung angehängt werden.").arg(sPath),
            SQLITE_MISUSE);
    if (m_obServer) {
        // On the server an attached database is a schema of the same
        // database: its tables commit with the main ones in one transaction.
        ServerCall(
            m_obServer->Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS \"%1\"").arg(sSchema.toLower())));
        if (!m_arServerSchemas.contains(sSchema.toLower()))
            m_arServerSchemas.append(sSchema.toLower());
        return;
    }
    const QString before = m_sFileContext;
    m_sFileContext = sPath;
    auto attachWith = [&](const QString& sKeyText) {
        {
            TOwnDbStatement stmt(*this, QStringLiteral("ATTACH DATABASE ?1 AS \"%1\" KEY ?2;").arg(sSchema));
            stmt.Bind(1, sPath);
            stmt.Bind(2, sKeyText);
            stmt.Execute();
        }
        // An attached file must prove its key before anything is written.
        try {
            TOwnDbStatement probe(*this,
                                  QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master;").arg(sSchema));
            probe.Step();
        } catch (...) {
            sqlite3_exec(m_obDb, QStringLiteral("DETACH DATABASE \"%1\";").arg(sSchema).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
            throw;
        }
    };
    try {
        const QString raw = TOwnDbKeyCache::RawKeyForFile(sPath, sKey);
        bool attached = false;
        if (!raw.isEmpty()) {
            try {
                attachWith(raw);
                attached = true;
            } catch (const EOwnDbError& e) {
                // A file made with other key settings: the passphrase decides.
                if ((e.GetCode() & 0xFF) != SQLITE_NOTADB)
                    throw;
            }
        }
        if (!attached)
            attachWith(sKey);
    } catch (const EOwnDbError& e) {
        m_sFileContext = before;
        if ((e.GetCode() & 0xFF) == SQLITE_NOTADB)
            throw EOwnDbError(NotADatabaseText(sPath), e.GetCode());
        throw;
    } catch (...) {
        m_sFileContext = before;
        throw;
    }
    m_sFileContext = before;
}

void TOwnDbConnection::Detach(const QString& sSchema)
{
    if (m_iDepth > 0)
        throw EOwnDbError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht während einer Änderung gelöst werden.")
                .arg(sSchema),
            SQLITE_MISUSE);
    if (m_obServer) {
        m_arServerSchemas.removeAll(sSchema.toLower());
        return;
    }
    const int rc =
        sqlite3_exec(m_obDb, QStringLiteral("DETACH DATABASE \"%1\";").arg(sSchema).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseError(rc, QString());
}

QString TOwnDbConnection::LockedQuestion(TOwnDbWriteKind eKind)
{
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

bool TOwnDbConnection::RetryAfterLock(TOwnDbWriteKind eKind, int iCode) const
{
    if (TOwnDbQuietScope::IsQuiet())
        throw EOwnDbError(QStringLiteral("Die Datenbank \"%1\" ist von einem anderen Programm gesperrt.")
                              .arg(GetFileContext()),
                          iCode);
    return TOwnUserPrompt::AskYesNo(TOwnPromptKind::Warning, LockedQuestion(eKind));
}

void TOwnDbConnection::Begin(TOwnDbWriteKind eKind)
{
    if (m_iDepth++ > 0)
        return;
    m_eKind = eKind;
    m_arUndo.clear();
    for (;;) {
        // The server locks rows, not the database: a plain BEGIN.
        int rc = SQLITE_OK;
        QString serverMessage;
        if (m_obServer) {
            const TOwnDbServerStatus status = m_obServer->Exec(QStringLiteral("BEGIN"));
            rc = status.iCode;
            serverMessage = status.sMessage;
        } else {
            rc = sqlite3_exec(m_obDb, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK)
            return;
        if (IsLockCode(rc)) {
            bool retry = false;
            try {
                retry = RetryAfterLock(eKind, rc);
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
        if (m_obServer)
            RaiseError(rc, QString(), serverMessage);
        RaiseError(rc, QString());
    }
}

void TOwnDbConnection::Commit()
{
    if (m_iDepth <= 0)
        return;
    if (m_iDepth > 1) {
        --m_iDepth;
        return;
    }
    for (;;) {
        const bool testFailure = ShouldFailNow();
        TOwnDbServerStatus serverStatus;
        // The other workstations hear of the write when it commits, not before.
        if (m_obServer && !testFailure)
            serverStatus =
                m_obServer->Exec(QStringLiteral("NOTIFY %1").arg(TOwnDbServerConnection::AenderungsKanal()));
        if (m_obServer && !testFailure && serverStatus.iCode == 0)
            serverStatus = m_obServer->Exec(QStringLiteral("COMMIT"));
        const int rc = testFailure  ? SQLITE_FULL
                       : m_obServer ? serverStatus.iCode
                                    : sqlite3_exec(m_obDb, "COMMIT;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            m_iDepth = 0;
            m_arUndo.clear();
            return;
        }
        // The engine's own words first: the rollback below replaces them.
        const QString message = testFailure  ? QString::fromUtf8(sqlite3_errstr(rc))
                                : m_obServer ? serverStatus.sMessage
                                             : EngineMessage(m_obDb, rc);
        // Readers of another program may still hold the file; the transaction
        // stays open while the user decides.
        if (IsLockCode(rc)) {
            bool retry = false;
            try {
                retry = RetryAfterLock(m_eKind, rc);
            } catch (...) {
                Rollback();
                throw;
            }
            if (retry)
                continue;
            Rollback();
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        Rollback();
        RaiseError(rc, QString(), message);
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
    m_iDepth = 0;
    // A failed commit may have ended the transaction already; the engine's
    // answer to the rollback is of no interest then.
    if (m_obServer)
        m_obServer->Exec(QStringLiteral("ROLLBACK"));
    else if (!sqlite3_get_autocommit(m_obDb))
        sqlite3_exec(m_obDb, "ROLLBACK;", nullptr, nullptr, nullptr);
    const QList<std::function<void()>> undo = std::move(m_arUndo);
    m_arUndo.clear();
    for (auto it = undo.crbegin(); it != undo.crend(); ++it)
        (*it)();
}

void TOwnDbConnection::AddUndo(std::function<void()> fnUndo)
{
    if (m_iDepth > 0)
        m_arUndo.append(std::move(fnUndo));
}

bool TOwnDbConnection::ShouldFailNow()
{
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
    RaiseError(iCode, sContext,
               m_obServer ? QString::fromUtf8("Serverfehler") : EngineMessage(m_obDb, iCode));
}

void TOwnDbConnection::RaiseError(int iCode, const QString& sContext, const QString& sEngineMessage) const
{
    const int primary = iCode & 0xFF;
    if (primary == SQLITE_CONSTRAINT) {
        TOwnUserPrompt::Error(sEngineMessage +
                              QStringLiteral(". Please change the record to make the constraint "
                                             "satisfied and re-post the record."));
        throw EOwnAbort();
    }
    if (primary == SQLITE_NOTADB)
        throw EOwnDbError(NotADatabaseText(GetFileContext()), iCode);
    QString text = QStringLiteral("Datenbankfehler in \"%1\": %2").arg(GetFileContext(), sEngineMessage);
    if (!sContext.isEmpty())
        text += QStringLiteral(" (%1)").arg(sContext);
    const QString hint = Hint(iCode);
    if (!hint.isEmpty())
        text += QStringLiteral(". ") + hint;
    throw EOwnDbError(text, iCode);
}

TOwnDbStatement::TOwnDbStatement(TOwnDbConnection& obConnection, const QString& sSql)
    : m_obConnection(obConnection), m_sSql(sSql)
{
    if (obConnection.IsServer()) {
        m_obServer = std::make_unique<TOwnDbServerStatement>(*obConnection.Server(), sSql);
        return;
    }
    if (!obConnection.Handle())
        throw EOwnDbError(QStringLiteral("Die Datenbank ist nicht geöffnet."), SQLITE_MISUSE);
    const QByteArray sql = sSql.toUtf8();
    for (;;) {
        const int rc = sqlite3_prepare_v2(obConnection.Handle(), sql.constData(),
                                          static_cast<int>(sql.size()), &m_obStmt, nullptr);
        if (rc == SQLITE_OK)
            return;
        // Preparing reads the schema, which another program's commit may hold.
        if (IsLockCode(rc) && obConnection.TransactionDepth() == 0) {
            if (obConnection.RetryAfterLock(TOwnDbWriteKind::Edit, rc))
                continue;
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        obConnection.RaiseError(rc, QString());
    }
}

TOwnDbStatement::~TOwnDbStatement()
{
    sqlite3_finalize(m_obStmt);
}

void TOwnDbStatement::Bind(int iIndex, const QVariant& value)
{
    if (m_obServer) {
        m_obServer->Bind(iIndex, value);
        return;
    }
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_obStmt, iIndex);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_obStmt, iIndex, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_obStmt, iIndex, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_obStmt, iIndex, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_obStmt, iIndex, bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_obStmt, iIndex, text.constData(),
                                     static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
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
    if (m_obConnection.ShouldFailNow())
        m_obConnection.RaiseError(SQLITE_IOERR, QStringLiteral("Testfehler"));
    if (m_obServer) {
        for (;;) {
            TOwnDbServerStatus status;
            if (m_obServer->Step(status))
                return true;
            if (status.iCode == 0)
                return false;
            // A row lock held elsewhere outlasted the lock timeout; outside a
            // transaction the user may wait for it as for a locked file.
            if (IsLockCode(status.iCode) && m_obConnection.TransactionDepth() == 0) {
                if (m_obConnection.RetryAfterLock(TOwnDbWriteKind::Edit, status.iCode))
                    continue;
                throw EOwnAbort(EOwnAbort::TReason::Locked);
            }
            m_obConnection.RaiseError(status.iCode, QString(), status.sMessage);
        }
    }
    for (;;) {
        const int rc = sqlite3_step(m_obStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const QString message = EngineMessage(m_obConnection.Handle(), rc);
        sqlite3_reset(m_obStmt);
        if (IsLockCode(rc) && m_obConnection.TransactionDepth() == 0) {
            // A read blocked by another program's commit: ask like any locked table.
            if (m_obConnection.RetryAfterLock(TOwnDbWriteKind::Edit, rc))
                continue;
            throw EOwnAbort(EOwnAbort::TReason::Locked);
        }
        m_obConnection.RaiseError(rc, QString(), message);
    }
}

void TOwnDbStatement::Execute()
{
    while (Step()) {
    }
}

void TOwnDbStatement::Reset()
{
    if (m_obServer) {
        m_obServer->Reset();
        return;
    }
    sqlite3_reset(m_obStmt);
    sqlite3_clear_bindings(m_obStmt);
}

int TOwnDbStatement::ColumnCount() const
{
    if (m_obServer)
        return m_obServer->ColumnCount();
    return sqlite3_column_count(m_obStmt);
}

QString TOwnDbStatement::ColumnName(int iColumn) const
{
    if (m_obServer)
        return m_obServer->ColumnName(iColumn);
    return QString::fromUtf8(sqlite3_column_name(m_obStmt, iColumn));
}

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
    if (m_obServer)
        return m_obServer->IsNull(iColumn);
    return iColumn < 0 || sqlite3_column_type(m_obStmt, iColumn) == SQLITE_NULL;
}

qint64 TOwnDbStatement::Int(int iColumn) const
{
    if (m_obServer)
        return m_obServer->Int(iColumn);
    return iColumn < 0 ? 0 : sqlite3_column_int64(m_obStmt, iColumn);
}

double TOwnDbStatement::Double(int iColumn) const
{
    if (m_obServer)
        return m_obServer->Double(iColumn);
    return iColumn < 0 ? 0.0 : sqlite3_column_double(m_obStmt, iColumn);
}

QString TOwnDbStatement::Text(int iColumn) const
{
    if (m_obServer)
        return m_obServer->Text(iColumn);
    if (iColumn < 0)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_obStmt, iColumn));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_obStmt, iColumn)) : QString();
}

QByteArray TOwnDbStatement::Blob(int iColumn) const
{
    if (m_obServer)
        return m_obServer->Blob(iColumn);
    if (iColumn < 0)
        return QByteArray();
    const void* data = sqlite3_column_blob(m_obStmt, iColumn);
    const int size = sqlite3_column_bytes(m_obStmt, iColumn);
    return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
}

void TOwnDbConnection::SetBusyTimeoutMs(int iMs)
{
    g_iBusyTimeoutMs = iMs;
}
