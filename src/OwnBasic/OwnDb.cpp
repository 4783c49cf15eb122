#include "OwnDb.h"

#include "OwnUserPrompt.h"

#include <QFileInfo>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
constexpr int kBusyTimeoutMs = 1000;

// A wrong key and a foreign file look the same to the engine.
EOwnDbError NotADatabase(const QString& sPath, int iCode)
{
    return EOwnDbError(
        QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: Das Datenbank-Passwort ist "
                       "falsch oder die Datei ist keine morvendo-Datenbank.")
            .arg(sPath),
        iCode);
}

QString EngineMessage(sqlite3* db, int code)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(code));
}
} // namespace

bool EOwnDbError::IsLocked() const
{
    return (m_iCode & 0xFF) == SQLITE_BUSY || (m_iCode & 0xFF) == SQLITE_LOCKED;
}

bool EOwnDbError::IsConstraint() const
{
    return (m_iCode & 0xFF) == SQLITE_CONSTRAINT;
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
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (fCreate ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(sPath.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = EngineMessage(db, rc);
        sqlite3_close_v2(db);
        throw EOwnDbError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(sPath, msg), rc);
    }
    const QByteArray key = sKey.toUtf8();
    rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Reading the schema proves the key: a wrong password and a file that is
    // no database look the same to the engine. Nothing is written before.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_NOTADB) {
        sqlite3_close_v2(db);
        throw NotADatabase(sPath, rc);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF;", nullptr, nullptr,
                          nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = EngineMessage(db, rc);
        sqlite3_close_v2(db);
        throw EOwnDbError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(sPath, msg), rc);
    }
    m_obDb = db;
    m_sPath = sPath;
}

void TOwnDbConnection::Close()
{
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
}

void TOwnDbConnection::Exec(const QString& sSql)
{
    TOwnDbStatement stmt(*this, sSql);
    stmt.Execute();
}

qint64 TOwnDbConnection::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_obDb);
}

int TOwnDbConnection::Changes() const
{
    return sqlite3_changes(m_obDb);
}

bool TOwnDbConnection::TableExists(const QString& sTable, const QString& sSchema)
{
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
    TOwnDbStatement stmt(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2);"));
    stmt.Bind(1, sTable);
    stmt.Bind(2, sSchema);
    while (stmt.Step())
        columns.append({stmt.Text(0), stmt.Text(1)});
    return columns;
}

bool TOwnDbConnection::IsSchemaAttached(const QString& sSchema)
{
    TOwnDbStatement stmt(*this, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name=?1;"));
    stmt.Bind(1, sSchema);
    return stmt.Step();
}

void TOwnDbConnection::Attach(const QString& sPath, const QString& sSchema, const QString& sKey)
{
    TOwnDbStatement stmt(*this, QStringLiteral("ATTACH DATABASE ?1 AS \"%1\" KEY ?2;").arg(sSchema));
    stmt.Bind(1, sPath);
    stmt.Bind(2, sKey);
    try {
        stmt.Execute();
    } catch (const EOwnDbError& e) {
        if ((e.GetCode() & 0xFF) == SQLITE_NOTADB)
            throw NotADatabase(sPath, e.GetCode());
        throw;
    }
    // An attached file must prove its key too before anything is written.
    TOwnDbStatement probe(*this, QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master;").arg(sSchema));
    try {
        probe.Step();
    } catch (const EOwnDbError& e) {
        Detach(sSchema);
        if ((e.GetCode() & 0xFF) == SQLITE_NOTADB)
            throw NotADatabase(sPath, e.GetCode());
        throw;
    }
}

void TOwnDbConnection::Detach(const QString& sSchema)
{
    sqlite3_exec(m_obDb, QStringLiteral("DETACH DATABASE \"%1\";").arg(sSchema).toUtf8().constData(), nullptr,
                 nullptr, nullptr);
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

bool TOwnDbConnection::AskRetryLocked(TOwnDbWriteKind eKind) const
{
    return TOwnUserPrompt::AskYesNo(TOwnPromptKind::Warning, LockedQuestion(eKind));
}

void TOwnDbConnection::Begin(TOwnDbWriteKind eKind)
{
    if (m_iDepth++ > 0)
        return;
    m_eKind = eKind;
    m_arUndo.clear();
    for (;;) {
        const int rc = sqlite3_exec(m_obDb, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return;
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
            if (AskRetryLocked(eKind))
                continue;
            m_iDepth = 0;
            throw EOwnAbort();
        }
        m_iDepth = 0;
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
        const int rc =
            ShouldFailNow() ? SQLITE_IOERR : sqlite3_exec(m_obDb, "COMMIT;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            m_iDepth = 0;
            m_arUndo.clear();
            return;
        }
        // Readers of another program may still hold the file; the transaction
        // stays open while the user decides.
        if (((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) && AskRetryLocked(m_eKind))
            continue;
        Rollback();
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            throw EOwnAbort();
        RaiseError(rc, QString());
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
    const QString message = EngineMessage(m_obDb, iCode);
    const int primary = iCode & 0xFF;
    if (primary == SQLITE_CONSTRAINT) {
        TOwnUserPrompt::Error(message + QStringLiteral(". Please change the record to make the constraint "
                                                       "satisfied and re-post the record."));
        throw EOwnAbort();
    }
    QString text = QStringLiteral("Datenbankfehler: %1").arg(message);
    if (!sContext.isEmpty())
        text += QStringLiteral(" (%1)").arg(sContext);
    throw EOwnDbError(text, iCode);
}

TOwnDbStatement::TOwnDbStatement(TOwnDbConnection& obConnection, const QString& sSql)
    : m_obConnection(obConnection), m_sSql(sSql)
{
    if (!obConnection.Handle())
        throw EOwnDbError(QStringLiteral("Die Datenbank ist nicht geöffnet."), SQLITE_MISUSE);
    const QByteArray sql = sSql.toUtf8();
    const int rc = sqlite3_prepare_v2(obConnection.Handle(), sql.constData(), static_cast<int>(sql.size()),
                                      &m_obStmt, nullptr);
    if (rc != SQLITE_OK)
        obConnection.RaiseError(rc, QString());
}

TOwnDbStatement::~TOwnDbStatement()
{
    sqlite3_finalize(m_obStmt);
}

void TOwnDbStatement::Bind(int iIndex, const QVariant& value)
{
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
    const int rc = sqlite3_step(m_obStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const int primary = rc & 0xFF;
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && m_obConnection.TransactionDepth() == 0) {
        // A read blocked by another program's commit: ask like any locked table.
        if (TOwnUserPrompt::AskYesNo(TOwnPromptKind::Warning,
                                     TOwnDbConnection::LockedQuestion(TOwnDbWriteKind::Edit))) {
            sqlite3_reset(m_obStmt);
            return Step();
        }
        throw EOwnAbort();
    }
    sqlite3_reset(m_obStmt);
    m_obConnection.RaiseError(rc, QString());
}

void TOwnDbStatement::Execute()
{
    while (Step()) {
    }
}

void TOwnDbStatement::Reset()
{
    sqlite3_reset(m_obStmt);
    sqlite3_clear_bindings(m_obStmt);
}

int TOwnDbStatement::ColumnCount() const
{
    return sqlite3_column_count(m_obStmt);
}

QString TOwnDbStatement::ColumnName(int iColumn) const
{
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
    return iColumn < 0 || sqlite3_column_type(m_obStmt, iColumn) == SQLITE_NULL;
}

qint64 TOwnDbStatement::Int(int iColumn) const
{
    return iColumn < 0 ? 0 : sqlite3_column_int64(m_obStmt, iColumn);
}

double TOwnDbStatement::Double(int iColumn) const
{
    return iColumn < 0 ? 0.0 : sqlite3_column_double(m_obStmt, iColumn);
}

QString TOwnDbStatement::Text(int iColumn) const
{
    if (iColumn < 0)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_obStmt, iColumn));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_obStmt, iColumn)) : QString();
}

QByteArray TOwnDbStatement::Blob(int iColumn) const
{
    if (iColumn < 0)
        return QByteArray();
    const void* data = sqlite3_column_blob(m_obStmt, iColumn);
    const int size = sqlite3_column_bytes(m_obStmt, iColumn);
    return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
}
