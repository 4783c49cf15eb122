/*
 * Signs and verifies data with Ed25519 keys through OpenSSL's EVP interface. ReadPrivateKey and
 * ReadPublicKey turn PEM text or base64 key text into an EVP_PKEY and reject any other key type.
 * Sign, Verify and PublicKeyOf build on these two, while unique_ptr deleters free every OpenSSL
 * object on each return path. Signatures and public keys pass in and out as base64 text.
 */
#include "KwUpdateSignatur.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {
struct TPkeyFree
{
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct TMdCtxFree
{
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct TBioFree
{
    void operator()(BIO* p) const { BIO_free(p); }
};
using TPkey = std::unique_ptr<EVP_PKEY, TPkeyFree>;
using TMdCtx = std::unique_ptr<EVP_MD_CTX, TMdCtxFree>;

TPkey ReadPrivateKey(const QByteArray& arPem, QString& sFehler)
{
    // A BIO that cannot be made, an unreadable PEM and a key of the wrong type all end in the same
    // message.
    std::unique_ptr<BIO, TBioFree> bio(BIO_new_mem_buf(arPem.constData(), int(arPem.size())));
    TPkey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        sFehler = QStringLiteral("Die Datei enthält keinen privaten Ed25519-Schlüssel.");
        return nullptr;
    }
    return key;
}

TPkey ReadPublicKey(const QString& sPublicKey)
{
    // With default options fromBase64 skips characters it cannot use instead of failing, so the
    // decoded length decides the form.
    const QByteArray der = QByteArray::fromBase64(sPublicKey.trimmed().toLatin1());
    // Exactly 32 bytes are taken as the raw key. Any other length is parsed as DER, and a key of
    // another algorithm is dropped, so the caller sees null.
    if (der.size() == 32) {
        return TPkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char*>(der.constData()),
                                                 size_t(der.size())));
    }
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    TPkey key(d2i_PUBKEY(nullptr, &p, long(der.size())));
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}
} // namespace

QByteArray TKwUpdateSignatur::Sign(const QByteArray& arDaten, const QByteArray& arPrivateKeyPem,
                                   QString& sFehler)
{
    const TPkey key = ReadPrivateKey(arPrivateKeyPem, sFehler);
    if (!key)
        return {};
    // Ed25519 signs the whole message in one EVP_DigestSign call with no separate digest, hence
    // the null digest type; its signatures are 64 bytes, the buffer size passed in.
    const TMdCtx ctx(EVP_MD_CTX_new());
    QByteArray signatur(64, '\0');
    size_t laenge = size_t(signatur.size());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signatur.data()), &laenge,
                       reinterpret_cast<const unsigned char*>(arDaten.constData()),
                       size_t(arDaten.size())) != 1) {
        sFehler = QStringLiteral("Die Signatur konnte nicht erstellt werden.");
        return {};
    }
    signatur.truncate(qsizetype(laenge));
    return signatur.toBase64();
}

bool TKwUpdateSignatur::Verify(const QByteArray& arDaten, const QByteArray& arSignatur,
                               const QString& sPublicKey, QString& sFehler)
{
    const TPkey key = ReadPublicKey(sPublicKey);
    if (!key) {
        sFehler = QStringLiteral("Der öffentliche Schlüssel für Updates (UpdateSignaturKey) ist ungültig.");
        return false;
    }
    // simplified turns runs of blanks and line ends into single spaces and trims both ends, and
    // the spaces are then removed. Example: "AB CD\r\nEF\n" becomes "ABCDEF" before decoding.
    const QByteArray signatur = QByteArray::fromBase64(arSignatur.simplified().replace(' ', QByteArray()));
    // Anything other than 64 decoded bytes is rejected before OpenSSL is asked.
    if (signatur.size() != 64) {
        sFehler = QStringLiteral("Die Signatur der Update-Beschreibung fehlt oder ist unlesbar.");
        return false;
    }
    const TMdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signatur.constData()),
                         size_t(signatur.size()), reinterpret_cast<const unsigned char*>(arDaten.constData()),
                         size_t(arDaten.size())) != 1) {
        sFehler = QStringLiteral("Die Signatur der Update-Beschreibung ist ungültig.");
        return false;
    }
    return true;
}

QString TKwUpdateSignatur::PublicKeyOf(const QByteArray& arPrivateKeyPem, QString& sFehler)
{
    const TPkey key = ReadPrivateKey(arPrivateKeyPem, sFehler);
    if (!key)
        return {};
    unsigned char* der = nullptr;
    // With a null target i2d_PUBKEY allocates the buffer itself; the bytes are copied and the
    // buffer is released with OPENSSL_free.
    const int laenge = i2d_PUBKEY(key.get(), &der);
    if (laenge <= 0) {
        sFehler = QStringLiteral("Der öffentliche Schlüssel konnte nicht bestimmt werden.");
        return {};
    }
    const QByteArray arDer(reinterpret_cast<const char*>(der), laenge);
    OPENSSL_free(der);
    // The DER form is longer than 32 bytes, so ReadPublicKey takes it through its DER branch.
    return QString::fromLatin1(arDer.toBase64());
}
