#pragma once

#include <QString>

// Opening an encrypted file derives its key from the passphrase and the
// file's salt (its first 16 bytes), which takes a noticeable part of a
// second. The attachment databases are attached for each piece of work and
// detached after it, so the derived key of each file is kept here for the
// run and handed to the engine as a raw key: only the first attachment of a
// file pays for the derivation. The derivation is the engine's default one
// (PBKDF2-HMAC-SHA512, 256 000 rounds, 32-byte key); a file made with other
// settings is simply opened with the passphrase.
class TOwnDbKeyCache
{
public:
    // The raw key text ("x'<key><salt>'") for the file as it is on disk, or
    // empty when the file does not exist yet or is too short to carry a salt.
    static QString RawKeyForFile(const QString& sPath, const QString& sPassphrase);
    // The raw key text for a file that is yet to be made, with a salt of its
    // own: the engine writes that salt into the new file, so attaching it
    // later finds its key here and the new file costs one derivation only.
    static QString RawKeyForNewFile(const QString& sPassphrase);
    // Forgets every derived key (tests).
    static void Clear();
};
