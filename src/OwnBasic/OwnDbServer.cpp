#include "OwnDbServer.h"

#include "OwnDb.h"
#include "OwnDbDialect.h"

#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <utility>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
// Type oids of the values we send.
constexpr unsigned int kOidInt8 = 20;
constexpr unsigned int kOidFloat8 = 701;
constexpr unsigned int kOidBytea = 17;
constexpr unsigned int kOidBool = 16;

bool IsLocalHost(const QString& sHost)
{
    if (sHost.isEmpty() || sHost.startsWith(QLatin1Char('/')))
        return true;
    if (sHost.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        sHost.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
        return true;
    return sHost.startsWith(QStringLiteral("127.")) || sHost == QStringLiteral("::1");
}

// The server's SQLSTATE classes in the file engine's result codes.
int CodeOf(const char* sqlstate)
{
    const QByteArray s(sqlstate ? sqlstate : "");
    if (s.startsWith("23"))
        return SQLITE_CONSTRAINT;
    if (s == "55P03" || s == "40P01" || s == "40001")
        return SQLITE_BUSY;
    if (s == "53100")
        return SQLITE_FULL;
    if (s.startsWith("08") || s.startsWith("57"))
        return SQLITE_IOERR;
    if (s == "42501")
        return SQLITE_READONLY;
    return SQLITE_ERROR;
}

// A message of the server or of libpq on one line: libpq's span several,
// indented with tabs.
QString Grund(const char* s)
{
    QString text = QString::fromUtf8(s ? s : "").simplified();
    for (const QString& prefix : {QStringLiteral("FATAL:"), QStringLiteral("ERROR:")}) {
        if (text.startsWith(prefix))
            text = text.mid(prefix.size()).trimmed();
    }
    return text;
}

void NoNotices(void*, const char*) {}

// Whether the server, asked in its maintenance database "postgres" with the
// same credentials, has no database of the name arValues gives. False when
// it cannot be asked.
bool DatenbankFehlt(const std::vector<const char*>& arKeys, std::vector<const char*> arValues)
{
    const char* name = nullptr;
    for (std::size_t i = 0; i < arKeys.size() && arKeys[i]; ++i) {
        if (qstrcmp(arKeys[i], "dbname") == 0) {
            name = arValues[i];
            arValues[i] = "postgres";
        }
    }
    if (!name)
        return false;
    pg_conn* conn = PQconnectdbParams(arKeys.data(), arValues.data(), 0);
    bool fehlt = false;
    if (PQstatus(conn) == CONNECTION_OK) {
        const char* const params[] = {name};
        PGresult* res = PQexecParams(conn, "SELECT count(*) FROM pg_database WHERE datname = $1", 1, nullptr,
                                     params, nullptr, nullptr, 0);
        fehlt = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 &&
                qstrcmp(PQgetvalue(res, 0, 0), "0") == 0;
        PQclear(res);
    }
    PQfinish(conn);
    return fehlt;
}

// Like the file engine's count of changed rows, only inserts, updates and
// deletes set it; a query in between leaves it alone.
bool IsRowChange(PGresult* res)
{
    const QByteArray status(PQcmdStatus(res));
    return status.startsWith("INSERT") || status.startsWith("UPDATE") || status.startsWith("DELETE");
}
} // namespace

QString TOwnDbServerConfig::DisplayName() const
{
    return QStringLiteral("%1:%2/%3").arg(sServer).arg(iPort).arg(sName);
}

QString TOwnDbServerConfig::EffectiveSslModus() const
{
    if (!sSslModus.isEmpty())
        return sSslModus;
    return IsLocalHost(sServer) ? QStringLiteral("prefer") : QStringLiteral("verify-full");
}

TOwnDbServerConnection::TOwnDbServerConnection(TOwnDbConnection& obOwner, const TOwnDbServerConfig& obConfig,
                                               int iLockTimeoutMs)
    : TOwnDbEngine(obOwner), m_obConfig(obConfig), m_iLockTimeoutMs(iLockTimeoutMs),
      m_sName(obConfig.DisplayName())
{
    if (!obConfig.sFehler.isEmpty())
        throw EOwnDbError(obConfig.sFehler, SQLITE_CANTOPEN);
    m_obConn = Connect();
}

pg_conn* TOwnDbServerConnection::Connect() const
{
    const TOwnDbServerConfig& config = m_obConfig;
    const QByteArray host = config.sServer.toUtf8();
    const QByteArray port = QByteArray::number(config.iPort);
    const QByteArray name = config.sName.toUtf8();
    const QByteArray user = config.sBenutzer.toUtf8();
    const QByteArray password = config.sPasswort.toUtf8();
    const QByteArray sslmode = config.EffectiveSslModus().toUtf8();
    const QByteArray sslca = config.sSslCa.toUtf8();
    // A network that drops without closing the connection is noticed within
    // a minute or two, not after the system's quarter of an hour.
    std::vector<const char*> keys{"host",
                                  "port",
                                  "dbname",
                                  "user",
                                  "sslmode",
                                  "connect_timeout",
                                  "application_name",
                                  "keepalives",
                                  "keepalives_idle",
                                  "keepalives_interval",
                                  "keepalives_count",
                                  "tcp_user_timeout"};
    std::vector<const char*> values{host.constData(),
                                    port.constData(),
                                    name.constData(),
                                    user.constData(),
                                    sslmode.constData(),
                                    "10",
                                    "morvendo",
                                    "1",
                                    "30",
                                    "10",
                                    "3",
                                    "60000"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    if (!sslca.isEmpty()) {
        keys.push_back("sslrootcert");
        values.push_back(sslca.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pg_conn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        QString reason = Grund(PQerrorMessage(conn));
        const bool certificate = reason.contains(QStringLiteral("certificate")) ||
                                 reason.contains(QStringLiteral("SSL")) ||
                                 reason.contains(QStringLiteral("root cert"));
        const bool passwort = PQconnectionNeedsPassword(conn);
        const bool passwortVerwendet = PQconnectionUsedPassword(conn);
        PQfinish(conn);
        // The server says why in its own language, and libpq gives no
        // SQLSTATE for a refused connection: whether the database is there
        // is asked in a maintenance database with the same credentials.
        const bool fehlt = !certificate && !passwort && DatenbankFehlt(keys, values);
        const bool login =
            !fehlt && (passwort || passwortVerwendet || reason.contains(QStringLiteral("authentication")) ||
                       reason.contains(QStringLiteral("role \"")));
        // The engine never repeats a password, but a message must not be the place to find out.
        if (!config.sPasswort.isEmpty())
            reason.replace(config.sPasswort, QStringLiteral("***"));
        QString text;
        if (fehlt)
            text = QStringLiteral("Die Datenbank \"%3\" gibt es auf dem Datenbank-Server \"%1\" nicht. Bitte "
                                  "prüfen Sie Name in [Datenbank] der Konfigurationsdatei oder legen Sie die "
                                  "Datenbank an: %2");
        else if (certificate && !login)
            text = QStringLiteral("Das Zertifikat des Datenbank-Servers \"%1\" konnte nicht geprüft werden "
                                  "oder ist nicht vertrauenswürdig (SslModus, SslCa in [Datenbank]): %2");
        else if (login)
            text = QStringLiteral("Der Datenbank-Server \"%1\" hat die Anmeldung abgelehnt. Bitte prüfen Sie "
                                  "Benutzer und Passwort in [Datenbank] der Konfigurationsdatei: %2");
        else
            text = QStringLiteral("Der Datenbank-Server \"%1\" ist nicht erreichbar: %2");
        text = text.arg(m_sName, reason);
        if (fehlt)
            text = text.arg(config.sName);
        throw EOwnDbError(text, SQLITE_CANTOPEN);
    }
    PQsetNoticeProcessor(conn, NoNotices, nullptr);
    // The tables of the main database live in schema "main", as on the
    // files. Nothing is created here: whether the database is a home, and
    // may become one, is decided by who opens it.
    for (const QString& sql : {QStringLiteral("SET search_path TO main"),
                               QStringLiteral("SET lock_timeout = %1").arg(m_iLockTimeoutMs),
                               QStringLiteral("LISTEN %1").arg(AenderungsKanal())}) {
        PGresult* res = PQexec(conn, sql.toUtf8().constData());
        const TOwnDbServerStatus status = StatusOf(res, conn);
        PQclear(res);
        if (status.iCode != 0) {
            PQfinish(conn);
            throw EOwnDbError(
                QStringLiteral("Die Datenbank auf dem Server \"%1\" kann nicht verwendet werden: %2")
                    .arg(m_sName, status.sMessage),
                status.iCode == kOwnDbVerbindungWeg ? SQLITE_CANTOPEN : status.iCode);
        }
    }
    return conn;
}

void TOwnDbServerConnection::Reconnect()
{
    // The old connection stays until a new one stands, so that a failed
    // attempt leaves the engine as it was: without a connection, tried again
    // by the next statement.
    pg_conn* conn = Connect();
    if (m_obConn)
        PQfinish(m_obConn);
    m_obConn = conn;
    m_iChanges = 0;
    m_fWiederverbunden = true;
}

bool TOwnDbServerConnection::IsVerbindungWeg() const
{
    return !m_obConn || PQstatus(m_obConn) == CONNECTION_BAD;
}

QString TOwnDbServerConnection::Hint(int iCode) const
{
    switch (iCode & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("Auf dem Datenbank-Server ist kein Platz mehr frei.");
    case SQLITE_READONLY:
        return QStringLiteral("Die Rolle \"%1\" hat dafür auf dem Server nicht die nötigen Rechte.")
            .arg(m_obConfig.sBenutzer);
    default:
        break;
    }
    return QString();
}

TOwnDbServerConnection::~TOwnDbServerConnection()
{
    if (m_obConn)
        PQfinish(m_obConn);
}

TOwnDbServerStatus TOwnDbServerConnection::StatusOf(pg_result* obResult, pg_conn* obConn)
{
    const ExecStatusType s = obResult ? PQresultStatus(obResult) : PGRES_FATAL_ERROR;
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK)
        return {};
    // The server's own words where it sent them; libpq's where it noticed
    // the failure itself (a connection that broke off).
    QString message = obResult ? Grund(PQresultErrorField(obResult, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (message.isEmpty() && obResult)
        message = Grund(PQresultErrorMessage(obResult));
    if (message.isEmpty())
        message = Grund(PQerrorMessage(obConn));
    if (message.isEmpty())
        message = QStringLiteral("keine Antwort vom Server");
    if (PQstatus(obConn) == CONNECTION_BAD)
        return {kOwnDbVerbindungWeg, message};
    return {CodeOf(obResult ? PQresultErrorField(obResult, PG_DIAG_SQLSTATE) : nullptr), message};
}

TOwnDbServerStatus TOwnDbServerConnection::Exec(const QString& sEngineSql)
{
    PGresult* res = PQexec(m_obConn, sEngineSql.toUtf8().constData());
    const TOwnDbServerStatus status = StatusOf(res, m_obConn);
    if (status.iCode == 0 && IsRowChange(res))
        m_iChanges = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
    return status;
}

qint64 TOwnDbServerConnection::LastInsertId()
{
    PGresult* res = PQexec(m_obConn, "SELECT lastval()");
    qint64 id = 0;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1)
        id = QByteArray(PQgetvalue(res, 0, 0)).toLongLong();
    PQclear(res);
    return id;
}

bool TOwnDbServerConnection::TakeForeignChanges()
{
    bool foreign = std::exchange(m_fWiederverbunden, false);
    // A new connection may have missed announcements: nobody knows what.
    if (foreign)
        m_iAngekuendigt = -2;
    if (IsVerbindungWeg())
        return foreign;
    // A server that ended the connection sends its reason and then closes
    // it: the second read sees the end, and the connection is marked gone.
    const int self = PQbackendPID(m_obConn);
    for (int lesen = 0; lesen < 2 && PQconsumeInput(m_obConn) != 0; ++lesen) {
        while (PGnotify* notify = PQnotifies(m_obConn)) {
            if (notify->be_pid != self) {
                foreign = true;
                bool zahl = false;
                const qint64 nummer = QByteArray(notify->extra).toLongLong(&zahl);
                if (m_iAngekuendigt >= 0)
                    m_iAngekuendigt = zahl && nummer > 0 ? std::max(m_iAngekuendigt, nummer) : -1;
            }
            PQfreemem(notify);
        }
    }
    return foreign;
}

std::unique_ptr<TOwnDbEngineStatement> TOwnDbServerConnection::Prepare(const QString& sSql,
                                                                       TOwnDbEngineStatus&)
{
    // Nothing goes to the server before the first step: a mistake in the
    // SQL is reported there.
    return std::make_unique<TOwnDbServerStatement>(*this, sSql);
}

bool TOwnDbServerConnection::StepOwn(TOwnDbServerStatement& obStmt, TOwnDbServerStatus& obStatus)
{
    bool row = obStmt.Step(obStatus);
    if (obStatus.iCode == kOwnDbVerbindungWeg && Owner().TransactionDepth() == 0) {
        Reconnect();
        row = obStmt.Step(obStatus);
    }
    if (obStatus.iCode != 0)
        Owner().RaiseError(obStatus.iCode, QString(), obStatus.sMessage);
    return row;
}

bool TOwnDbServerConnection::QueryExists(const QString& sSql, const QStringList& arArgs)
{
    TOwnDbServerStatement stmt(*this, sSql);
    for (int i = 0; i < arArgs.size(); ++i)
        stmt.Bind(i + 1, arArgs[i]);
    TOwnDbServerStatus status;
    return StepOwn(stmt, status);
}

bool TOwnDbServerConnection::TableExists(const QString& sTable, const QString& sSchema)
{
    return QueryExists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                      "table_schema=lower(?1::text) AND table_name=lower(?2::text)"),
                       {sSchema, sTable});
}

bool TOwnDbServerConnection::IndexExists(const QString& sIndex, const QString& sSchema)
{
    return QueryExists(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname=lower(?1::text) AND "
                                      "indexname=lower(?2::text)"),
                       {sSchema, sIndex});
}

QList<TOwnDbColumnInfo> TOwnDbServerConnection::GetColumns(const QString& sTable, const QString& sSchema)
{
    TOwnDbServerStatement stmt(
        *this, QStringLiteral("SELECT column_name, CASE WHEN data_type='character varying' THEN "
                              "'VARCHAR(' || character_maximum_length || ')' ELSE upper(data_type) END "
                              "FROM information_schema.columns WHERE table_schema=lower(?1::text) AND "
                              "table_name=lower(?2::text) ORDER BY ordinal_position"));
    stmt.Bind(1, sSchema);
    stmt.Bind(2, sTable);
    QList<TOwnDbColumnInfo> columns;
    TOwnDbServerStatus status;
    for (bool row = StepOwn(stmt, status); row; row = stmt.Step(status))
        columns.append({stmt.Text(0), stmt.Text(1)});
    if (status.iCode != 0)
        Owner().RaiseError(status.iCode, QString(), status.sMessage);
    return columns;
}

TOwnDbAttachState TOwnDbServerConnection::AttachState(const QString&, const QString& sSchema)
{
    if (!QueryExists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname=lower(?1::text)"), {sSchema}))
        return TOwnDbAttachState::Missing;
    return QueryExists(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname=lower(?1::text)"), {sSchema})
               ? TOwnDbAttachState::Present
               : TOwnDbAttachState::Empty;
}

void TOwnDbServerConnection::CreateAttachment(
    const QString& sPath, const QString& sSchema, const QString&,
    const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen, const std::function<bool()>&)
{
    // Schema and table are made in one transaction, which nobody sees
    // before it commits; workstations making the same one at once take
    // turns, and the later one finds it made.
    TOwnDbConnection& owner = Owner();
    TOwnDbTransaction tx(owner, TOwnDbWriteKind::Post);
    const TOwnDbServerStatus lock = Exec(QStringLiteral("SELECT pg_advisory_xact_lock(1836474734)"));
    if (lock.iCode != 0)
        owner.RaiseError(lock.iCode, QString(), lock.sMessage);
    if (AttachState(sPath, sSchema) == TOwnDbAttachState::Present)
        return;
    const QString schema = sSchema.toLower();
    const TOwnDbServerStatus status = Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS \"%1\"").arg(schema));
    if (status.iCode != 0)
        owner.RaiseError(status.iCode, QString(), status.sMessage);
    fnAnlegen(owner, schema);
    tx.Commit();
}

QString TOwnDbServerConnection::AttachmentName(const QString&, const QString& sSchema) const
{
    return QStringLiteral("%1 (Schema %2)").arg(m_sName, sSchema.toLower());
}

bool TOwnDbServerConnection::IsSchemaAttached(const QString& sSchema)
{
    return sSchema.compare(QStringLiteral("main"), Qt::CaseInsensitive) == 0 ||
           m_arSchemas.contains(sSchema.toLower());
}

void TOwnDbServerConnection::Attach(const QString& sPath, const QString& sSchema, const QString&)
{
    const QString schema = sSchema.toLower();
    // Attaching never makes one (CreateAttachment does).
    if (AttachState(sPath, schema) == TOwnDbAttachState::Missing)
        throw EOwnDbError(
            QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden.").arg(AttachmentName(sPath, schema)),
            SQLITE_CANTOPEN);
    if (!m_arSchemas.contains(schema))
        m_arSchemas.append(schema);
}

TOwnDbEngineStatus TOwnDbServerConnection::Detach(const QString& sSchema)
{
    m_arSchemas.removeAll(sSchema.toLower());
    return {};
}

TOwnDbEngineStatus TOwnDbServerConnection::Begin()
{
    return Exec(QStringLiteral("BEGIN"));
}

TOwnDbEngineStatus TOwnDbServerConnection::Commit()
{
    // The other workstations hear of the write when it commits, not before.
    // The transaction's number comes along in the same round trip: should
    // the answer to COMMIT be lost with the connection, the server can be
    // asked afterwards what became of it.
    // The change number goes with the announcement: a workstation that has
    // seen it already need not look. Only a number of our own making is sent.
    const qint64 nummer = std::exchange(m_iAnkuendigung, 0);
    const QString ankuendigung = nummer > 0 ? QStringLiteral(", '%1'").arg(nummer) : QString();
    PGresult* res = PQexec(m_obConn, QStringLiteral("NOTIFY %1%2; SELECT txid_current_if_assigned()")
                                         .arg(AenderungsKanal(), ankuendigung)
                                         .toUtf8()
                                         .constData());
    TOwnDbServerStatus status = StatusOf(res, m_obConn);
    qint64 xid = 0;
    if (status.iCode == 0 && PQntuples(res) == 1 && !PQgetisnull(res, 0, 0))
        xid = QByteArray(PQgetvalue(res, 0, 0)).toLongLong();
    PQclear(res);
    if (status.iCode != 0)
        return status;
    status = Exec(QStringLiteral("COMMIT"));
    if (status.iCode != kOwnDbVerbindungWeg || xid == 0)
        return status;
    return NachVerlorenemCommit(xid, status);
}

TOwnDbEngineStatus TOwnDbServerConnection::NachVerlorenemCommit(qint64 iXid,
                                                                const TOwnDbEngineStatus& obVerloren)
{
    try {
        Reconnect();
    } catch (const std::exception&) {
        return {kOwnDbCommitUngewiss, obVerloren.sMessage};
    }
    // A backend whose client went away ends its transaction at once; while
    // it is still at it the answer is "in progress".
    for (int versuch = 0; versuch < 50; ++versuch) {
        TOwnDbServerStatement stmt(*this, QStringLiteral("SELECT txid_status(?1)"));
        stmt.Bind(1, iXid);
        TOwnDbServerStatus status;
        if (!stmt.Step(status) || stmt.IsNull(0))
            break;
        const QString zustand = stmt.Text(0);
        if (zustand == QLatin1String("committed"))
            return {};
        if (zustand == QLatin1String("aborted"))
            return obVerloren;
        QThread::msleep(100);
    }
    return {kOwnDbCommitUngewiss, obVerloren.sMessage};
}

void TOwnDbServerConnection::Rollback()
{
    Exec(QStringLiteral("ROLLBACK"));
}

QString TOwnDbServerConnection::LastMessage(int) const
{
    // The server's words come with each failed result; none is kept apart.
    return QStringLiteral("Serverfehler");
}

TOwnDbServerStatement::TOwnDbServerStatement(TOwnDbServerConnection& obConnection, const QString& sSql)
    : m_obConnection(obConnection), m_arSql(TOwnDbDialect::ServerSql(sSql).toUtf8())
{
}

TOwnDbServerStatement::~TOwnDbServerStatement()
{
    PQclear(m_obResult);
}

int TOwnDbServerStatement::Bind(int iIndex, const QVariant& value)
{
    if (iIndex < 1)
        return 0;
    if (static_cast<int>(m_arParams.size()) < iIndex)
        m_arParams.resize(static_cast<size_t>(iIndex));
    TParam& p = m_arParams[static_cast<size_t>(iIndex - 1)];
    p = TParam();
    if (!value.isValid() || value.isNull())
        return 0;
    p.fNull = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        p.iType = kOidInt8;
        p.arValue = value.toBool() ? "1" : "0";
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        p.iType = kOidInt8;
        p.arValue = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen digits give back the very same double: stamps compare exactly.
        p.iType = kOidFloat8;
        p.arValue = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QByteArray:
        p.iType = kOidBytea;
        p.arValue = value.toByteArray();
        p.fBinary = true;
        break;
    default:
        // Left for the server to type from where it is used. The server
        // takes a text up to its first NUL: that one goes, the rest stays.
        p.arValue = value.toString().remove(QChar(u'\0')).toUtf8();
        break;
    }
    return 0;
}

TOwnDbServerStatus TOwnDbServerStatement::Run()
{
    PQclear(m_obResult);
    const int n = static_cast<int>(m_arParams.size());
    std::vector<unsigned int> types(static_cast<size_t>(n));
    std::vector<const char*> values(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n));
    std::vector<int> formats(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TParam& p = m_arParams[static_cast<size_t>(i)];
        types[i] = p.iType;
        values[i] = p.fNull ? nullptr : p.arValue.constData();
        lengths[i] = static_cast<int>(p.arValue.size());
        formats[i] = p.fBinary ? 1 : 0;
    }
    m_obResult = PQexecParams(m_obConnection.Handle(), m_arSql.constData(), n, types.data(), values.data(),
                              lengths.data(), formats.data(), 0);
    m_fRan = true;
    m_iRow = -1;
    TOwnDbServerStatus status = TOwnDbServerConnection::StatusOf(m_obResult, m_obConnection.Handle());
    if (status.iCode == 0 && IsRowChange(m_obResult))
        m_obConnection.SetChanges(QByteArray(PQcmdTuples(m_obResult)).toInt());
    m_obRunStatus = status;
    return status;
}

bool TOwnDbServerStatement::Step(TOwnDbServerStatus& obStatus)
{
    if (!m_fRan)
        Run();
    obStatus = m_obRunStatus;
    if (obStatus.iCode != 0) {
        // A later step runs it again, as the file engine does after a reset.
        m_fRan = false;
        return false;
    }
    if (m_iRow + 1 < PQntuples(m_obResult)) {
        ++m_iRow;
        return true;
    }
    return false;
}

void TOwnDbServerStatement::Reset()
{
    PQclear(m_obResult);
    m_obResult = nullptr;
    m_fRan = false;
    m_iRow = -1;
    m_arParams.clear();
    m_obRunStatus = {};
}

int TOwnDbServerStatement::ColumnCount()
{
    if (!m_fRan)
        Run();
    return m_obResult ? PQnfields(m_obResult) : 0;
}

QString TOwnDbServerStatement::ColumnName(int iColumn)
{
    if (!m_fRan)
        Run();
    return m_obResult ? QString::fromUtf8(PQfname(m_obResult, iColumn)) : QString();
}

bool TOwnDbServerStatement::IsNull(int iColumn) const
{
    return iColumn < 0 || !m_obResult || m_iRow < 0 || PQgetisnull(m_obResult, m_iRow, iColumn);
}

qint64 TOwnDbServerStatement::Int(int iColumn) const
{
    if (IsNull(iColumn))
        return 0;
    const QByteArray text(PQgetvalue(m_obResult, m_iRow, iColumn));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    // A truth value (EXISTS, a comparison) reads as the files give it: 1 or 0.
    if (PQftype(m_obResult, iColumn) == kOidBool)
        return text == "t" ? 1 : 0;
    return static_cast<qint64>(text.toDouble());
}

double TOwnDbServerStatement::Double(int iColumn) const
{
    return IsNull(iColumn) ? 0.0 : QByteArray(PQgetvalue(m_obResult, m_iRow, iColumn)).toDouble();
}

QString TOwnDbServerStatement::Text(int iColumn) const
{
    if (IsNull(iColumn))
        return QString();
    return QString::fromUtf8(PQgetvalue(m_obResult, m_iRow, iColumn),
                             PQgetlength(m_obResult, m_iRow, iColumn));
}

QByteArray TOwnDbServerStatement::Blob(int iColumn) const
{
    if (IsNull(iColumn))
        return QByteArray();
    const char* value = PQgetvalue(m_obResult, m_iRow, iColumn);
    const int length = PQgetlength(m_obResult, m_iRow, iColumn);
    if (PQftype(m_obResult, iColumn) == kOidBytea && length >= 2 && value[0] == '\\' && value[1] == 'x')
        return QByteArray::fromHex(QByteArray(value + 2, length - 2));
    return QByteArray(value, length);
}
