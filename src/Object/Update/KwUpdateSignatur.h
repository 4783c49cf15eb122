#pragma once

#include <QByteArray>
#include <QString>

// The maker signs the update description with an Ed25519 key; the program
// holds the public key and installs nothing whose description it cannot
// verify. A signature travels as base64 text in a file beside the
// description, so an upload in text mode cannot break it.
class TKwUpdateSignatur
{
public:
    // Signs arDaten with the private key in PEM form; returns the signature
    // as base64 text, or empty with sFehler set.
    static QByteArray Sign(const QByteArray& arDaten, const QByteArray& arPrivateKeyPem, QString& sFehler);

    // Whether arSignatur (base64 text, blanks and line ends allowed) is a
    // valid signature of arDaten by sPublicKey: base64 of the DER form of the
    // key ("openssl pkey -pubout" without its first and last line) or of the
    // 32 raw key bytes.
    static bool Verify(const QByteArray& arDaten, const QByteArray& arSignatur, const QString& sPublicKey,
                       QString& sFehler);

    // The public key that belongs to a private key, in the form Verify reads.
    static QString PublicKeyOf(const QByteArray& arPrivateKeyPem, QString& sFehler);
};
