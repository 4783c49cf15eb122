/*
 * Keeps an attachment's bytes in m_arDaten, with a QBuffer open over that same array, so writes
 * through the stream change the array.
 */
#include "KwBoAnhang.h"

TKwBoAnhang::TKwBoAnhang() : m_obDateiStream(&m_arDaten)
{
    m_obDateiStream.open(QIODevice::ReadWrite);
}

void TKwBoAnhang::SetDaten(const QByteArray& ar)
{
    // The buffer is closed and reopened around the assignment so its position starts at 0 over the
    // new bytes.
    m_obDateiStream.close();
    m_arDaten = ar;
    m_obDateiStream.open(QIODevice::ReadWrite);
}

void TKwBoAnhang::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoAnhang>(obZiel);
    if (&ziel == this)
        return;
    // Writes after whatever the target already holds, not over it.
    ziel.m_obDateiStream.seek(ziel.m_arDaten.size());
    ziel.m_obDateiStream.write(m_arDaten);
}
