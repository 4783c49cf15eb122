#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A local HTTPS server for update tests: Python's http.server wrapped with
// ssl on 127.0.0.1, a throw-away certificate and a throw-away signing key
// made with the openssl command. Files put into Root() are served; Modus()
// makes the server misbehave for one file name:
//   cut       announced with its full length and broken off halfway
//   huge      HEAD and GET announce 10^12 bytes, GET sends without end
//   getbig    HEAD tells the true length, GET announces 10^12 and sends without end
//   nolength  GET names no length and sends without end
//   slow      GET announces the true length and sends one byte every 0.1 s
// Endless answers are sent at about 1 MB/s, so that a client that does not
// stop fills no disk while a test waits for it.
class TUpdateServer
{
public:
    bool Start()
    {
        const QString dir = m_obDir.path();
        if (!Run(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                  QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), dir + QStringLiteral("/tls.key"), QStringLiteral("-out"),
                  CaDatei(), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                  QStringLiteral("subjectAltName=IP:127.0.0.1")}) ||
            !Run(QStringLiteral("openssl"), {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                                             QStringLiteral("ed25519"), QStringLiteral("-out"), SignKey()}) ||
            !Run(QStringLiteral("openssl"),
                 {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                  QStringLiteral("-out"), FremderKey()}))
            return false;
        QDir().mkpath(Root());
        QFile script(dir + QStringLiteral("/server.py"));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(R"(import http.server, os, ssl, sys, time
root, cert, key = sys.argv[1:4]
class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k):
        super().__init__(*a, directory=root, **k)
    def log_message(self, *a):
        pass
    def mode(self):
        try:
            lines = open(os.path.join(root, '.modes')).read().splitlines()
        except OSError:
            lines = []
        name = self.path.split('?')[0].rsplit('/', 1)[-1]
        for line in lines:
            parts = line.split()
            if len(parts) == 2 and parts[0] == name:
                return parts[1]
        return None
    def endless(self, length, pause, chunk):
        self.send_response(200)
        if length is not None:
            self.send_header('Content-Length', str(length))
        self.end_headers()
        self.close_connection = True
        try:
            while True:
                self.wfile.write(chunk)
                self.wfile.flush()
                time.sleep(pause)
        except OSError:
            pass
    def do_HEAD(self):
        if self.mode() == 'huge':
            self.send_response(200)
            self.send_header('Content-Length', str(10**12))
            self.end_headers()
            return
        super().do_HEAD()
    def do_GET(self):
        mode = self.mode()
        if mode == 'cut':
            data = open(self.translate_path(self.path), 'rb').read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if mode in ('huge', 'getbig'):
            return self.endless(10**12, 0.05, b'x' * 65536)
        if mode == 'nolength':
            return self.endless(None, 0.05, b'x' * 65536)
        if mode == 'slow':
            return self.endless(os.path.getsize(self.translate_path(self.path)), 0.1, b'x')
        super().do_GET()
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)");
        script.close();
        m_obProcess.start(QStringLiteral("python3"), {script.fileName(), dir + QStringLiteral("/www"),
                                                      CaDatei(), dir + QStringLiteral("/tls.key")});
        if (!m_obProcess.waitForReadyRead(10000))
            return false;
        m_iPort = m_obProcess.readLine().trimmed().toInt();
        return m_iPort > 0;
    }

    ~TUpdateServer()
    {
        m_obProcess.kill();
        m_obProcess.waitForFinished(5000);
    }

    QString Root() const { return m_obDir.path() + QStringLiteral("/www/download"); }
    QString URL() const { return QStringLiteral("https://127.0.0.1:%1/download/").arg(m_iPort); }
    QString CaDatei() const { return m_obDir.path() + QStringLiteral("/tls.crt"); }
    QString SignKey() const { return m_obDir.path() + QStringLiteral("/maker.pem"); }
    QString FremderKey() const { return m_obDir.path() + QStringLiteral("/fremd.pem"); }

    void Put(const QString& sName, const QByteArray& arInhalt) const
    {
        const QString pfad = Root() + QLatin1Char('/') + sName;
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly))
            datei.write(arInhalt);
    }
    void Remove(const QString& sName) const { QFile::remove(Root() + QLatin1Char('/') + sName); }
    // Makes the server misbehave for sName (see above); without a name it
    // behaves again.
    void Modus(const QString& sName = QString(), const QString& sModus = QString()) const
    {
        QFile datei(m_obDir.path() + QStringLiteral("/www/.modes"));
        if (datei.open(QIODevice::WriteOnly) && !sName.isEmpty())
            datei.write((sName + QLatin1Char(' ') + sModus + QLatin1Char('\n')).toUtf8());
    }
    void Cut(const QString& sName) const { Modus(sName, QStringLiteral("cut")); }
    // Empties the served folder; the server behaves again.
    void Clear() const
    {
        QDir(Root()).removeRecursively();
        QDir().mkpath(Root());
        Modus();
    }

    // Writes UpdateInfo.ini and signs it with the maker's tool (sKey: the
    // maker's key unless another is given).
    bool PutDescription(const QByteArray& arIni, const QString& sKey = QString()) const
    {
        Put(QStringLiteral("UpdateInfo.ini"), arIni);
        return Run(QStringLiteral(MORVENDO_SIGN_TOOL),
                   {sKey.isEmpty() ? SignKey() : sKey, Root() + QStringLiteral("/UpdateInfo.ini")},
                   &m_sToolOutput);
    }
    // The UpdateSignaturKey line the tool printed.
    QString PublicKey() const
    {
        const qsizetype i = m_sToolOutput.indexOf(QStringLiteral("UpdateSignaturKey="));
        return i < 0 ? QString() : m_sToolOutput.mid(i + 18).trimmed();
    }

    static QString Sha256(const QByteArray& arInhalt)
    {
        return QString::fromLatin1(QCryptographicHash::hash(arInhalt, QCryptographicHash::Sha256).toHex());
    }

private:
    static bool Run(const QString& sProgramm, const QStringList& arArgs, QString* psAusgabe = nullptr)
    {
        QProcess p;
        p.start(sProgramm, arArgs);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(sProgramm), p.readAllStandardError().constData());
            return false;
        }
        if (psAusgabe)
            *psAusgabe = QString::fromLocal8Bit(p.readAllStandardOutput());
        return true;
    }

    QTemporaryDir m_obDir;
    QProcess m_obProcess;
    int m_iPort = 0;
    mutable QString m_sToolOutput;
};
