/*
 * Compares the agreement built into the program with the last accepted one. The text comes from a
 * program resource and its version is read from the text. Consent is needed when that version
 * exceeds the version of the list's last element.
 */
#include "KwBoEula.h"

#include "OwnResource.h"

#include <QStringDecoder>

void TKwBoEula::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    CloneTarget<TKwBoEula>(obZiel).m_dVersion = m_dVersion;
}

double TKwBoEulaListe::GetLetzteZugestimmteEulaVersion() const
{
    // The last element in storage order, not the highest version; an empty list gives 0.
    const TKwBoEula* last = IsEmpty() ? nullptr : GetEula(Count() - 1);
    return last ? last->GetVersion() : 0.0;
}

QString TKwBoEulaListe::GetAktEulaText()
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(LoadCustomResource(11, QStringLiteral("TXT")));
}

double TKwBoEulaListe::GetAktEulaVersion()
{
    return ReadEulaVersion(GetAktEulaText());
}

double TKwBoEulaListe::ReadEulaVersion(const QString& sText)
{
    const qsizetype pos = sText.indexOf(QStringLiteral("Version"));
    if (pos < 0)
        return 0.0;
    // Always "." as decimal separator, whatever the locale.
    bool ok = false;
    // pos + 8 skips "Version" and the one character after it. For example, "Version 1.2 vom" gives
    // "1.2" and so 1.2, and a version "1.25" is cut to 1.2.
    const double version = sText.mid(pos + 8, 3).toDouble(&ok);
    return ok ? version : 0.0;
}

bool TKwBoEulaListe::IsEulaZustimmungNoetig() const
{
    return IsEulaZustimmungNoetig(GetAktEulaVersion());
}

bool TKwBoEulaListe::IsEulaZustimmungNoetig(double dAktVersion) const
{
    // The margin keeps floating-point rounding from asking again for an equal version. For
    // example, 1.2 against 1.1 needs consent, and with an empty list any version above 0.001 does.
    return dAktVersion - GetLetzteZugestimmteEulaVersion() > 0.001;
}
