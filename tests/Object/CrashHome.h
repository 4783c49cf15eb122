#pragma once

// What the crash writer writes for entry i, so that the checking side knows
// what a complete entry looks like without being told.

#include <QByteArray>
#include <QList>
#include <QString>

namespace CrashHome {
constexpr qint32 kErstesKind = 2; // the administrator is person 1
constexpr int kKinder = 3;
constexpr qint64 kAnhangMaxDbSize = 60000;

inline QString Titel(int i)
{
    return QStringLiteral("K%1").arg(i);
}

inline QList<qint32> Kinder(int i)
{
    QList<qint32> kinder{kErstesKind + i % kKinder};
    if (i % 2 == 0)
        kinder.append(kErstesKind + (i + 1) % kKinder);
    return kinder;
}

inline int Anhaenge(int i)
{
    return i % 3;
}

inline QString AnhangName(int i, int k)
{
    return QStringLiteral("a%1_%2.bin").arg(i).arg(k);
}

inline QByteArray Inhalt(int i, int k)
{
    const int size = 2000 + (i * 37 + k * 911) % 5000;
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = static_cast<quint32>(i * 10 + k) * 2654435761u + 1;
    for (int b = 0; b < size; ++b) {
        x = x * 1664525u + 1013904223u;
        data[b] = static_cast<char>(x >> 24);
    }
    return data;
}

inline QString Notiz(int i)
{
    return QStringLiteral("Eintrag %1: ").arg(i) + QString(200 + i % 500, QLatin1Char('x'));
}
} // namespace CrashHome
