#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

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

    // How messages name the server: host, port and database, nothing secret.
    QString DisplayName() const;
    QString EffectiveSslModus() const;
};

// The outcome of one engine call in the file engine's result codes, so the
// connection's error handling (locked question, constraint prompt, hints)
// treats both engines alike.
struct TOwnDbServerStatus
{
    int iCode = 0;
    QString sMessage;
};

// One libpq connection. The SQL it runs has gone through TOwnDbDialect.
class TOwnDbServerConnection
{
public:
    // Raises EOwnDbError with a German message naming the server when it
    // cannot be reached, refuses the login or shows a certificate that does
    // not verify. Nothing is written before the connection stands.
    TOwnDbServerConnection(const TOwnDbServerConfig& obConfig, int iLockTimeoutMs);
    ~TOwnDbServerConnection();
    TOwnDbServerConnection(const TOwnDbServerConnection&) = delete;
    TOwnDbServerConnection& operator=(const TOwnDbServerConnection&) = delete;

    pg_conn* Handle() const { return m_obConn; }
    QString Name() const { return m_sName; }

    TOwnDbServerStatus Exec(const QString& sEngineSql);
    qint64 LastInsertId();
    // Every write transaction announces itself on this channel when it
    // commits; each connection listens to it.
    static QString AenderungsKanal() { return QStringLiteral("morvendo_aenderung"); }
    // Whether another connection committed a write since the last call.
    bool TakeForeignChanges();
    int Changes() const { return m_iChanges; }
    void SetChanges(int i) { m_iChanges = i; }
    bool TableExists(const QString& sTable, const QString& sSchema);
    QList<std::pair<QString, QString>> GetColumns(const QString& sTable, const QString& sSchema);
    // Turns a failed result into a status (the SQLSTATE mapped to a code).
    static TOwnDbServerStatus StatusOf(pg_result* obResult, pg_conn* obConn);

private:
    pg_conn* m_obConn = nullptr;
    QString m_sName;
    int m_iChanges = 0;
};

// A statement on the server. It runs when first stepped (or when its
// columns are first asked for) with the values bound until then; the whole
// result is read at once.
class TOwnDbServerStatement
{
public:
    TOwnDbServerStatement(TOwnDbServerConnection& obConnection, const QString& sSql);
    ~TOwnDbServerStatement();
    TOwnDbServerStatement(const TOwnDbServerStatement&) = delete;
    TOwnDbServerStatement& operator=(const TOwnDbServerStatement&) = delete;

    void Bind(int iIndex, const QVariant& value);
    // Next row; a failure is returned in obStatus (false then).
    bool Step(TOwnDbServerStatus& obStatus);
    void Reset();
    int ColumnCount();
    QString ColumnName(int iColumn);
    bool IsNull(int iColumn) const;
    qint64 Int(int iColumn) const;
    double Double(int iColumn) const;
    QString Text(int iColumn) const;
    QByteArray Blob(int iColumn) const;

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
