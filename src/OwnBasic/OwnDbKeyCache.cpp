/*
 * Turns a passphrase and a file's salt into the engine's raw key text, and keeps each result for
 * the run in a table shared under one mutex. RawKeyForFile reads the salt from the file's first
 * bytes, and RawKeyForNewFile draws a random one. Both go through RawKeyForSalt, which derives
 * only when the table has no entry.
 */
#include "OwnDbKeyCache.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int kSaltSize = 16;
constexpr int kKeySize = 32;
constexpr int kRounds = 256000;

QMutex g_mutex;
QHash<QByteArray, QString> g_arKeys; // salt + digest of the passphrase -> raw key text

QString RawKeyForSalt(const QByteArray& salt, const QString& sPassphrase)
{
    const QByteArray passphrase = sPassphrase.toUtf8();
    // The lookup key holds the passphrase's digest, not the passphrase. A changed passphrase or
    // another file's salt never finds an old entry.
    const QByteArray id = salt + QCryptographicHash::hash(passphrase, QCryptographicHash::Sha256);
    {
        QMutexLocker lock(&g_mutex);
        const auto it = g_arKeys.constFind(id);
        if (it != g_arKeys.constEnd())
            return it.value();
    }
    // The derivation runs without the lock, so two threads that miss at once both derive and
    // insert the same value.
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(passphrase.constData(), static_cast<int>(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), kSaltSize, kRounds,
                          EVP_sha512(), kKeySize, reinterpret_cast<unsigned char*>(key.data())) != 1)
        return QString();
    // Key then salt in hex: 64 plus 32 digits.
    const QString raw =
        QStringLiteral("x'%1%2'").arg(QString::fromLatin1(key.toHex()), QString::fromLatin1(salt.toHex()));
    QMutexLocker lock(&g_mutex);
    g_arKeys.insert(id, raw);
    return raw;
}
} // namespace

QString TOwnDbKeyCache::RawKeyForFile(const QString& sPath, const QString& sPassphrase)
{
    QFile file(sPath);
    // Smaller than one page: no database the engine wrote.
    if (file.size() < 512 || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray salt = file.read(kSaltSize);
    if (salt.size() != kSaltSize)
        return QString();
    return RawKeyForSalt(salt, sPassphrase);
}

QString TOwnDbKeyCache::RawKeyForNewFile(const QString& sPassphrase)
{
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1)
        return sPassphrase; // the engine then draws the salt itself
    const QString raw = RawKeyForSalt(salt, sPassphrase);
    // A failed derivation leaves the engine to work from the passphrase.
    return raw.isEmpty() ? sPassphrase : raw;
}

void TOwnDbKeyCache::Clear()
{
    QMutexLocker lock(&g_mutex);
    g_arKeys.clear();
}
