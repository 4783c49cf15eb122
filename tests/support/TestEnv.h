#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A program folder of its own for one test: the program is named
// "morvendo" and lives in a fresh temporary folder; the clock is fixed.
// Everything is put back on destruction.
class TTestEnv
{
public:
    explicit TTestEnv(const QDateTime& now = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
    ~TTestEnv();

    QString Pfad() const; // with trailing delimiter
    QString FilePath(const QString& sRelative) const;
    void WriteFile(const QString& sRelative, const QByteArray& arContent) const;
    // The program's log file as text (empty when none was written).
    QString LogText() const;

private:
    QTemporaryDir m_obDir;
};
