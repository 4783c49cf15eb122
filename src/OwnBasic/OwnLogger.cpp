/*
 * Keeps one lazily created logger per process: GetLogger makes it on first use and relabels it on
 * every call. DestroyLogger deletes it, and a later GetLogger starts over with the default
 * settings, including level off, so nothing is written until SetLevel. Log filters by level,
 * formats the line, opens the file when first needed and appends the line as UTF-16LE. A failed
 * write drops the file, so the next line opens it again.
 */
#include "OwnLogger.h"

#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnException.h"

#include <QDir>

namespace {
TOwnLogger* g_logger = nullptr;
}

QString OwnLogLevelText(TOwnLogLevel stLevel)
{
    switch (stLevel) {
    case TOwnLogLevel::all:
        return QStringLiteral("all");
    case TOwnLogLevel::debug:
        return QStringLiteral("debug");
    case TOwnLogLevel::info:
        return QStringLiteral("info");
    case TOwnLogLevel::error:
        return QStringLiteral("error");
    case TOwnLogLevel::off:
        return QStringLiteral("off");
    }
    // Reached only for an enum value outside the five named ones, which a cast can produce.
    throw EOwnException(QStringLiteral("unbekanntes OwnLogLevel (%1)").arg(static_cast<qint32>(stLevel)));
}

TOwnLogger& TOwnLogger::GetLogger(const QString& sName)
{
    if (!g_logger)
        g_logger = new TOwnLogger();
    g_logger->m_sLoggerName = sName;
    return *g_logger;
}

void TOwnLogger::DestroyLogger()
{
    delete g_logger;
    g_logger = nullptr;
}

TOwnLogger::TOwnLogger()
    : m_sFileName(TOwnAppPaths::GetApplName() + QStringLiteral(".log")),
      m_sFilePath(TOwnAppPaths::GetApplPfad() + QStringLiteral("Logs/"))
{
}

TOwnLogger::~TOwnLogger() = default;

bool TOwnLogger::IsEnabled(TOwnLogLevel stLevel) const
{
    // With the logger at info (1000), a debug line (0) is dropped and an error line (2000) is
    // written; a line at all, the smallest qint32, is written only when the logger is at all too.
    return m_stLevel != TOwnLogLevel::off && static_cast<qint32>(stLevel) >= static_cast<qint32>(m_stLevel);
}

QString TOwnLogger::FormatLogRecord(const TOwnLogRecord& obRecord) const
{
    // Each prefix goes in front of what is there already, so the time stamp
    // ends up first.
    QString line = obRecord.m_sText;
    if (m_fAddApplName)
        line.prepend(QLatin1Char('[') + TOwnAppPaths::GetApplExeName() + QStringLiteral("]\t"));
    if (m_fAddLevel)
        line.prepend(QLatin1Char('[') + OwnLogLevelText(obRecord.m_stLevel) + QStringLiteral("]\t"));
    if (m_fAddLoggerName)
        line.prepend(QLatin1Char('[') + obRecord.m_sLoggerName + QStringLiteral("]\t"));
    if (m_fAddTimeStamp)
        line.prepend(obRecord.m_dtTimeStamp.toString(QStringLiteral("[dd.MM.yyyy hh:mm:ss]")) +
                     QLatin1Char('\t'));
    // With every flag on, the line reads "[time]\t[logger]\t[level]\t[application]\ttext"; the
    // application part is off by default.
    return line;
}

bool TOwnLogger::EnsureOpen()
{
    if (m_obFileStream)
        return true;
    // The log folder is created on the first open; if that fails, the line is dropped.
    if (!QDir().mkpath(m_sFilePath))
        return false;
    const QString fileName = QDir(m_sFilePath).filePath(m_sFileName);
    if (m_fClearLogFile && QFile::exists(fileName))
        QFile::remove(fileName);
    auto file = std::make_unique<QFile>(fileName);
    // A new file first gets only the two-byte UTF-16LE byte-order mark, and is then reopened like
    // an existing one.
    if (!file->exists()) {
        if (!file->open(QIODevice::WriteOnly))
            return false;
        static const char bom[2] = {'\xFF', '\xFE'};
        const bool ok = file->write(bom, 2) == 2;
        file->close();
        if (!ok)
            return false;
    }
    // ReadWrite starts at position 0, which is why Log seeks to the end before each write;
    // Unbuffered bypasses QFile's own buffer.
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    m_obFileStream = std::move(file);
    return true;
}

void TOwnLogger::Log(const QString& sText, TOwnLogLevel stLevel)
{
    if (!IsEnabled(stLevel))
        return;
    try {
        const TOwnLogRecord record(TOwnClock::Now(), m_sLoggerName, sText, stLevel);
        if (!IsEnabled(record.m_stLevel))
            return;
        const QString line = FormatLogRecord(record) + QStringLiteral("\r\n");
        if (!EnsureOpen())
            return;
        // UTF-16 little endian, whatever the machine's byte order.
        QByteArray bytes;
        bytes.reserve(line.size() * 2);
        // Each QChar is written low byte first, so 'A' (0x0041) becomes 41 00; a character outside
        // the BMP is already two QChars.
        for (QChar c : line) {
            const char16_t u = c.unicode();
            bytes.append(static_cast<char>(u & 0xFF));
            bytes.append(static_cast<char>((u >> 8) & 0xFF));
        }
        if (!m_obFileStream->seek(m_obFileStream->size()) || m_obFileStream->write(bytes) != bytes.size()) {
            // Drop the stream so that the next line tries to open it again.
            m_obFileStream.reset();
        }
    } catch (...) {
        // Logging never raises to its caller.
    }
}

void TOwnLogger::Log(const QString& sLabel, const QString& sText, TOwnLogLevel stLevel)
{
    if (!IsEnabled(stLevel))
        return;
    // An empty label gives the text alone; otherwise the label "Count" and the text "5" give
    // "Count:\t5".
    Log(sLabel.isEmpty() ? sText : sLabel + QStringLiteral(":\t") + sText, stLevel);
}

void TOwnLogger::Log(const QString& sLabel, int iValue, TOwnLogLevel stLevel)
{
    Log(sLabel, QString::number(iValue), stLevel);
}

void TOwnLogger::Log(const QString& sLabel, qint64 iValue, TOwnLogLevel stLevel)
{
    Log(sLabel, QString::number(iValue), stLevel);
}

void TOwnLogger::Log(const QString& sLabel, double dValue, TOwnLogLevel stLevel)
{
    // Up to 15 significant digits, so 0.1 is logged as 0.1.
    Log(sLabel, QString::number(dValue, 'g', 15), stLevel);
}

void TOwnLogger::Log(const QString& sLabel, const QStringList& arValues, TOwnLogLevel stLevel)
{
    Log(sLabel, arValues.join(QLatin1Char('\t')), stLevel);
}

void TOwnLogger::LogDate(const QString& sLabel, TDateTime dtValue, TOwnLogLevel stLevel)
{
    Log(sLabel, OwnDateTime::FormatDate(dtValue), stLevel);
}

void TOwnLogger::LogDateTime(const QString& sLabel, TDateTime dtValue, TOwnLogLevel stLevel)
{
    Log(sLabel, OwnDateTime::FormatDateTime(dtValue), stLevel);
}

void TOwnLogger::LogTime(const QString& sLabel, TDateTime dtValue, TOwnLogLevel stLevel)
{
    Log(sLabel, OwnDateTime::FormatTime(dtValue), stLevel);
}
