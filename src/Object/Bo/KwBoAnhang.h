#pragma once

#include "OwnBoBasic.h"

#include <QBuffer>
#include <QByteArray>

// The content of one attachment, as kept in an attachment database. Exists
// only while an attachment is stored or opened.
class TKwBoAnhang : public TOwnBoBasic
{
public:
    TKwBoAnhang();

    // A growable in-memory stream over the content.
    QBuffer& GetDateiStream() { return m_obDateiStream; }
    const QByteArray& GetDaten() const { return m_arDaten; }
    void SetDaten(const QByteArray& ar);

    // Appends the whole content, read from its start, to the target's stream.
    void Clone(TOwnBoBasic* obZiel) const override;

private:
    QByteArray m_arDaten;
    QBuffer m_obDateiStream;
};
