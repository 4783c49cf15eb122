#pragma once

#include "OwnDateTime.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <concepts>
#include <limits>
#include <memory>

// A line is written when its level is at least the logger's level.
enum class TOwnLogLevel : qint32
{
    all = std::numeric_limits<qint32>::min(),
    debug = 0,
    info = 1000,
    error = 2000,
    off = std::numeric_limits<qint32>::max(),
};

// The text of a level; raises EOwnException for a value that is none of the five.
QString OwnLogLevelText(TOwnLogLevel stLevel);

struct TOwnLogRecord
{
    TOwnLogRecord(const QDateTime& dtTimeStamp, const QString& sLoggerName, const QString& sText,
                  TOwnLogLevel stLevel)
        : m_dtTimeStamp(dtTimeStamp), m_sLoggerName(sLoggerName), m_sText(sText), m_stLevel(stLevel)
    {
    }
    TOwnLogRecord(const TOwnLogRecord& other) = default;

    QDateTime m_dtTimeStamp;
    QString m_sLoggerName;
    QString m_sText;
    TOwnLogLevel m_stLevel;
};

// The process's one logger. Named loggers are labels: GetLogger(name) returns
// the one object and makes the name the label of the lines written next.
// Lines go to one UTF-16LE file with a byte-order mark, each ended by CR LF.
// Logging never raises.
class TOwnLogger
{
public:
    static TOwnLogger& GetLogger(const QString& sName);
    // Closes the file and frees the logger (at process end).
    static void DestroyLogger();

    virtual ~TOwnLogger();

    void Log(const QString& sText, TOwnLogLevel stLevel);
    void Log(const QString& sLabel, const QString& sText, TOwnLogLevel stLevel);
    void Log(const QString& sLabel, const char* sText, TOwnLogLevel stLevel)
    {
        Log(sLabel, QString::fromUtf8(sText), stLevel);
    }
    void Log(const QString& sLabel, int iValue, TOwnLogLevel stLevel);
    void Log(const QString& sLabel, qint64 iValue, TOwnLogLevel stLevel);
    void Log(const QString& sLabel, double dValue, TOwnLogLevel stLevel);
    // Only a real bool lands here (a string literal must not decay to bool).
    template <class B>
    requires std::same_as<B, bool>
    void Log(const QString& sLabel, B fValue, TOwnLogLevel stLevel)
    {
        Log(sLabel, fValue ? QStringLiteral("True") : QStringLiteral("False"), stLevel);
    }
    void Log(const QString& sLabel, const QStringList& arValues, TOwnLogLevel stLevel);
    void LogDate(const QString& sLabel, TDateTime dtValue, TOwnLogLevel stLevel);
    void LogDateTime(const QString& sLabel, TDateTime dtValue, TOwnLogLevel stLevel);
    void LogTime(const QString& sLabel, TDateTime dtValue, TOwnLogLevel stLevel);

    bool IsEnabled(TOwnLogLevel stLevel) const;

    QString GetLoggerName() const { return m_sLoggerName; }
    TOwnLogLevel GetLevel() const { return m_stLevel; }
    void SetLevel(TOwnLogLevel stLevel) { m_stLevel = stLevel; }
    bool GetAddLoggerName() const { return m_fAddLoggerName; }
    void SetAddLoggerName(bool f) { m_fAddLoggerName = f; }
    bool GetAddApplName() const { return m_fAddApplName; }
    void SetAddApplName(bool f) { m_fAddApplName = f; }
    bool GetAddTimeStamp() const { return m_fAddTimeStamp; }
    void SetAddTimeStamp(bool f) { m_fAddTimeStamp = f; }
    bool GetAddLevel() const { return m_fAddLevel; }
    void SetAddLevel(bool f) { m_fAddLevel = f; }
    QString GetFileName() const { return m_sFileName; }
    void SetFileName(const QString& s) { m_sFileName = s; }
    QString GetFilePath() const { return m_sFilePath; }
    void SetFilePath(const QString& s) { m_sFilePath = s; }
    bool GetClearLogFile() const { return m_fClearLogFile; }
    void SetClearLogFile(bool f) { m_fClearLogFile = f; }

protected:
    TOwnLogger();
    // Turns a record into its line without CR LF.
    virtual QString FormatLogRecord(const TOwnLogRecord& obRecord) const;

private:
    bool EnsureOpen();

    QString m_sLoggerName;
    TOwnLogLevel m_stLevel = TOwnLogLevel::off;
    bool m_fAddLoggerName = true;
    bool m_fAddApplName = false;
    bool m_fAddTimeStamp = true;
    bool m_fAddLevel = true;
    QString m_sFileName;
    QString m_sFilePath;
    bool m_fClearLogFile = false;
    std::unique_ptr<QFile> m_obFileStream;
};
