#include "KwBoEinstellungen.h"

#include "OwnException.h"

QList<QPair<QString, QString>> TKwBoEinstellungen::GetStorageValues() const
{
    return {
        {QStringLiteral("LoggerLevel"), QString::number(m_iLoggerLevel)},
        {QStringLiteral("FirmaName"), m_sFirmaName},
        {QStringLiteral("FirmaEMail"), m_sFirmaEMail},
        {QStringLiteral("FirmaAnsprechpartnerVorname"), m_sFirmaAnsprechpartnerVorname},
        {QStringLiteral("FirmaAnsprechpartnerName"), m_sFirmaAnsprechpartnerName},
        {QStringLiteral("AnhangMaxFileSize"), QString::number(m_iAnhangMaxFileSize)},
        {QStringLiteral("AnhangMaxDbSize"), QString::number(m_iAnhangMaxDbSize)},
        {QStringLiteral("AnhangDbNummer"), QString::number(m_iAnhangDbNummer)},
    };
}

namespace {
qint64 ToNumber(const QString& sKey, const QString& sValue, bool f64)
{
    bool ok = false;
    const qint64 value = f64 ? sValue.trimmed().toLongLong(&ok) : sValue.trimmed().toInt(&ok);
    if (!ok)
        throw EOwnException(QStringLiteral("Die Einstellung \"%1\" hat keinen gültigen Zahlenwert: \"%2\"")
                                .arg(sKey, sValue));
    return value;
}
} // namespace

void TKwBoEinstellungen::SetStorageValue(const QString& sKey, const QString& sValue)
{
    if (sKey == QLatin1String("LoggerLevel")) {
        m_iLoggerLevel = static_cast<qint32>(ToNumber(sKey, sValue, false));
    } else if (sKey == QLatin1String("FirmaName")) {
        m_sFirmaName = sValue;
    } else if (sKey == QLatin1String("FirmaEMail")) {
        m_sFirmaEMail = sValue;
    } else if (sKey == QLatin1String("FirmaAnsprechpartnerVorname")) {
        m_sFirmaAnsprechpartnerVorname = sValue;
    } else if (sKey == QLatin1String("FirmaAnsprechpartnerName")) {
        m_sFirmaAnsprechpartnerName = sValue;
    } else if (sKey == QLatin1String("AnhangMaxFileSize")) {
        const qint64 value = ToNumber(sKey, sValue, true);
        if (value > kMinStoredSize)
            m_iAnhangMaxFileSize = value;
    } else if (sKey == QLatin1String("AnhangMaxDbSize")) {
        const qint64 value = ToNumber(sKey, sValue, true);
        if (value > kMinStoredSize)
            m_iAnhangMaxDbSize = value;
    } else if (sKey == QLatin1String("AnhangDbNummer")) {
        m_iAnhangDbNummer = static_cast<qint32>(ToNumber(sKey, sValue, false));
    }
}
