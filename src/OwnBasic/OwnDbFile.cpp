#include "OwnDbFile.h"

#include "OwnDb.h"
#include "OwnDbDialect.h"
#include "OwnDbKeyCache.h"
#include "OwnNeueDatei.h"
#include "OwnUserPrompt.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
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
int OpenKeyed(sqlite3*& db, const QString& sPath, const QString& sKey, int iFlags, int iBusyTimeoutMs)
{
    int rc = sqlite3_open_v2(QFile::encodeName(sPath).constData(), &db, iFlags, nullptr);
    const QByteArray key = sKey.toUtf8();
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, iBusyTimeoutMs);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if (IsLockCode(rc))
            rc = SQLITE_OK;
    }
    return rc;
}

// A commit in rollback mode is the deletion of the journal. Only a synced
// folder keeps that deletion through a power cut; without it the journal
// can come back and the next start rolls the acknowledged commit back. The
// setting holds per schema: every attached file needs it too.
constexpr const char* kDurableCommit = "PRAGMA synchronous=EXTRA;";

QString CannotOpen(const QString& sPath, const QString& sMessage)
{
    return QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(sPath, sMessage);
}

// The engine refuses to write a file whose name no longer leads to the file
// it opened, and calls it read-only. Which file that is and what became of
// its name is what the user needs to hear.
void ExplainMoved(sqlite3* db, TOwnDbEngineStatus& obStatus)
{
    if ((obStatus.iCode & 0xFF) != SQLITE_READONLY || !db)
        return;
    QStringList schemas;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list;", -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW)
            schemas.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1))));
    }
    sqlite3_finalize(list);
    for (const QString& schema : std::as_const(schemas)) {
        const QByteArray name = schema.toUtf8();
        int moved = 0;
        if (sqlite3_file_control(db, name.constData(), SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
            continue;
        const QString path = QString::fromUtf8(sqlite3_db_filename(db, name.constData()));
        obStatus.iCode = SQLITE_READONLY_DBMOVED;
        obStatus.sMessage =
            QFileInfo::exists(path)
                ? QStringLiteral("Die Datenbank \"%1\" wurde durch eine fremde Datei ersetzt, während sie in "
                                 "Gebrauch war. Die Änderung wurde nicht gespeichert.")
                      .arg(path)
                : QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden: sie wurde gelöscht oder "
                                 "verschoben, während sie in Gebrauch war. Die Änderung wurde nicht "
                                 "gespeichert.")
                      .arg(path);
        return;
    }
}

class TOwnDbFileStatement : public TOwnDbEngineStatement
{
public:
    TOwnDbFileStatement(sqlite3* obDb, sqlite3_stmt* obStmt) : m_obDb(obDb), m_obStmt(obStmt) {}
    ~TOwnDbFileStatement() override { sqlite3_finalize(m_obStmt); }
    TOwnDbFileStatement(const TOwnDbFileStatement&) = delete;
    TOwnDbFileStatement& operator=(const TOwnDbFileStatement&) = delete;

    int Bind(int iIndex, const QVariant& value) override
    {
        if (!value.isValid() || value.isNull())
            return sqlite3_bind_null(m_obStmt, iIndex);
        switch (value.typeId()) {
        case QMetaType::Bool:
            return sqlite3_bind_int(m_obStmt, iIndex, value.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return sqlite3_bind_int64(m_obStmt, iIndex, value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(m_obStmt, iIndex, value.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob64(m_obStmt, iIndex, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        }
        default:
            break;
        }
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(m_obStmt, iIndex, text.constData(),
                                   static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    bool Step(TOwnDbEngineStatus& obStatus) override
    {
        const int rc = sqlite3_step(m_obStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // The engine's words before the reset replaces them.
        obStatus.iCode = rc;
        obStatus.sMessage = EngineMessage(m_obDb, rc);
        sqlite3_reset(m_obStmt);
        ExplainMoved(m_obDb, obStatus);
        return false;
    }

    void Reset() override
    {
        sqlite3_reset(m_obStmt);
        sqlite3_clear_bindings(m_obStmt);
    }

    int ColumnCount() override { return sqlite3_column_count(m_obStmt); }
    QString ColumnName(int iColumn) override
    {
        return QString::fromUtf8(sqlite3_column_name(m_obStmt, iColumn));
    }
    bool IsNull(int iColumn) const override
    {
        return iColumn < 0 || sqlite3_column_type(m_obStmt, iColumn) == SQLITE_NULL;
    }
    qint64 Int(int iColumn) const override
    {
        return iColumn < 0 ? 0 : sqlite3_column_int64(m_obStmt, iColumn);
    }
    double Double(int iColumn) const override
    {
        return iColumn < 0 ? 0.0 : sqlite3_column_double(m_obStmt, iColumn);
    }
    QString Text(int iColumn) const override
    {
        if (iColumn < 0)
            return QString();
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_obStmt, iColumn));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_obStmt, iColumn)) : QString();
    }
    QByteArray Blob(int iColumn) const override
    {
        if (iColumn < 0)
            return QByteArray();
        const void* data = sqlite3_column_blob(m_obStmt, iColumn);
        const int size = sqlite3_column_bytes(m_obStmt, iColumn);
        return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
    }

private:
    sqlite3* m_obDb;
    sqlite3_stmt* m_obStmt;
};
} // namespace

TOwnDbFileEngine::TOwnDbFileEngine(TOwnDbConnection& obOwner, const QString& sPath, const QString& sKey,
                                   bool fCreate, int iBusyTimeoutMs)
    : TOwnDbEngine(obOwner)
{
    const bool existed = QFileInfo::exists(sPath);
    if (!existed && !fCreate)
        throw EOwnDbError(QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden.").arg(sPath),
                          SQLITE_CANTOPEN);
    // Whether the main file may be created was decided above. Attached
    // files are named by URI, so that they are never created by attaching.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI;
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
        rc = OpenKeyed(db, sPath, keyText, flags, iBusyTimeoutMs);
        if ((rc & 0xFF) != SQLITE_NOTADB)
            break;
    }
    auto fail = [&](int code) {
        const QString msg = EngineMessage(db, code);
        sqlite3_close_v2(db);
        if ((code & 0xFF) == SQLITE_NOTADB)
            throw EOwnDbError(TOwnDbConnection::NotADatabaseText(sPath), code);
        QString text = CannotOpen(sPath, msg);
        const QString hint = TOwnDbConnection::Hint(code);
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
                retry = Owner().RetryAfterLock(TOwnDbWriteKind::Edit, rc);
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
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kDurableCommit, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // The German order of text that the server has built in.
    auto collator = std::make_unique<QCollator>(TOwnDbDialect::Collator());
    rc = sqlite3_create_collation_v2(
        db, TOwnDbDialect::kDeutsch, SQLITE_UTF8, collator.get(),
        [](void* pCollator, int iLinks, const void* pLinks, int iRechts, const void* pRechts) {
            return TOwnDbDialect::Compare(*static_cast<const QCollator*>(pCollator),
                                          QByteArrayView(static_cast<const char*>(pLinks), iLinks),
                                          QByteArrayView(static_cast<const char*>(pRechts), iRechts));
        },
        [](void* pCollator) { delete static_cast<QCollator*>(pCollator); });
    if (rc != SQLITE_OK)
        fail(rc);
    (void)collator.release();
    m_obDb = db;
}

TOwnDbFileEngine::~TOwnDbFileEngine()
{
    sqlite3_close_v2(m_obDb);
}

TOwnDbEngineStatus TOwnDbFileEngine::Run(const char* sSql)
{
    const int rc = sqlite3_exec(m_obDb, sSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return {};
    TOwnDbEngineStatus status{rc, EngineMessage(m_obDb, rc)};
    ExplainMoved(m_obDb, status);
    return status;
}

std::unique_ptr<TOwnDbEngineStatement> TOwnDbFileEngine::Prepare(const QString& sSql,
                                                                 TOwnDbEngineStatus& obStatus)
{
    const QByteArray sql = sSql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_obDb, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        obStatus = {rc, EngineMessage(m_obDb, rc)};
        return nullptr;
    }
    return std::make_unique<TOwnDbFileStatement>(m_obDb, stmt);
}

qint64 TOwnDbFileEngine::LastInsertId()
{
    return sqlite3_last_insert_rowid(m_obDb);
}

int TOwnDbFileEngine::Changes() const
{
    return sqlite3_changes(m_obDb);
}

bool TOwnDbFileEngine::TableExists(const QString& sTable, const QString& sSchema)
{
    // The schema name is ours, never outside input; the table name is bound.
    TOwnDbStatement stmt(Owner(), QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type='table' AND "
                                                 "lower(name)=lower(?1);")
                                      .arg(sSchema));
    stmt.Bind(1, sTable);
    return stmt.Step();
}

bool TOwnDbFileEngine::IndexExists(const QString& sIndex, const QString& sSchema)
{
    TOwnDbStatement stmt(Owner(), QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type='index' AND "
                                                 "lower(name)=lower(?1);")
                                      .arg(sSchema));
    stmt.Bind(1, sIndex);
    return stmt.Step();
}

QList<TOwnDbColumnInfo> TOwnDbFileEngine::GetColumns(const QString& sTable, const QString& sSchema)
{
    QList<TOwnDbColumnInfo> columns;
    TOwnDbStatement stmt(Owner(), QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2);"));
    stmt.Bind(1, sTable);
    stmt.Bind(2, sSchema);
    while (stmt.Step())
        columns.append({stmt.Text(0), stmt.Text(1)});
    return columns;
}

TOwnDbAttachState TOwnDbFileEngine::AttachState(const QString& sPath, const QString&)
{
    const QFileInfo info(sPath);
    if (!info.exists())
        return TOwnDbAttachState::Missing;
    return info.size() == 0 ? TOwnDbAttachState::Empty : TOwnDbAttachState::Present;
}

void TOwnDbFileEngine::CreateAttachment(
    const QString& sPath, const QString&, const QString& sKey,
    const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen,
    const std::function<bool()>& fnFrei)
{
    // What a maker killed meanwhile left beside it is of no use to anyone.
    TOwnNeueDatei::RaeumeAuf(sPath);
    TOwnNeueDatei neu(sPath);
    {
        // A connection of its own on the file being made; its key comes
        // with a salt of its own, so attaching the file costs no derivation.
        TOwnDbConnection db;
        db.Open(neu.Pfad(), TOwnDbKeyCache::RawKeyForNewFile(sKey), true);
        fnAnlegen(db, QStringLiteral("main"));
    }
    // Put in place under the main database's write lock, which every
    // workstation takes before it writes into an attachment database: makers
    // of the same file take turns (also where the file system cannot rename
    // exclusively), and an empty file an older version left is replaced only
    // while nothing refers to it.
    TOwnDbTransaction tx(Owner(), TOwnDbWriteKind::Post);
    if (!neu.Einsetzen()) {
        const QFileInfo info(sPath);
        if (info.exists() && info.size() == 0 && fnFrei())
            neu.Ersetzen();
    }
    tx.Commit();
}

QString TOwnDbFileEngine::AttachmentName(const QString& sPath, const QString&) const
{
    return sPath;
}

bool TOwnDbFileEngine::IsSchemaAttached(const QString& sSchema)
{
    TOwnDbStatement stmt(Owner(), QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name=?1;"));
    stmt.Bind(1, sSchema);
    return stmt.Step();
}

void TOwnDbFileEngine::Attach(const QString& sPath, const QString& sSchema, const QString& sKey)
{
    TOwnDbConnection& owner = Owner();
    // Read and write, never create: a file that vanished after it was looked
    // for is reported, not made anew (empty, its row ids starting again).
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(sPath, "/"));
    const QString uri =
        (sPath.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:")) + encoded +
        QStringLiteral("?mode=rw");
    const QString before = owner.SetFileContext(sPath);
    auto attachWith = [&](const QString& sKeyText) {
        {
            TOwnDbStatement stmt(owner, QStringLiteral("ATTACH DATABASE ?1 AS \"%1\" KEY ?2;").arg(sSchema));
            stmt.Bind(1, uri);
            stmt.Bind(2, sKeyText);
            stmt.Execute();
        }
        // An attached file must prove its key before anything is written,
        // and commits to it must survive a power cut as the main file's do.
        try {
            TOwnDbStatement probe(owner,
                                  QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master;").arg(sSchema));
            probe.Step();
            TOwnDbStatement(owner, QStringLiteral("PRAGMA \"%1\".synchronous=EXTRA;").arg(sSchema)).Execute();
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
        owner.SetFileContext(before);
        if ((e.GetCode() & 0xFF) == SQLITE_NOTADB)
            throw EOwnDbError(TOwnDbConnection::NotADatabaseText(sPath), e.GetCode());
        if ((e.GetCode() & 0xFF) == SQLITE_CANTOPEN && !QFileInfo::exists(sPath))
            throw EOwnDbError(QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden.").arg(sPath),
                              SQLITE_CANTOPEN);
        throw;
    } catch (...) {
        owner.SetFileContext(before);
        throw;
    }
    owner.SetFileContext(before);
}

TOwnDbEngineStatus TOwnDbFileEngine::Detach(const QString& sSchema)
{
    return Run(QStringLiteral("DETACH DATABASE \"%1\";").arg(sSchema).toUtf8().constData());
}

TOwnDbEngineStatus TOwnDbFileEngine::Begin()
{
    return Run("BEGIN IMMEDIATE;");
}

TOwnDbEngineStatus TOwnDbFileEngine::Commit()
{
    return Run("COMMIT;");
}

void TOwnDbFileEngine::Rollback()
{
    if (!sqlite3_get_autocommit(m_obDb))
        sqlite3_exec(m_obDb, "ROLLBACK;", nullptr, nullptr, nullptr);
}

QString TOwnDbFileEngine::LastMessage(int iCode) const
{
    return EngineMessage(m_obDb, iCode);
}
