/*
 * Turns the settings into key-value rows and back. GetStorageValues lists the rows, and
 * SetStorageValue parses one loaded row into its field, falling back to a default and queuing a
 * warning. m_arGespeichert remembers each row as it was last loaded or stored.
 * GetChangedStorageValues compares against it, so only edited rows are written. After a save,
 * SetStoredValues must get the written rows, or the next save writes them again.
 */
#include "KwBoEinstellungen.h"

#include <limits>
#include <utility>

QList<QPair<QString, QString>> TKwBoEinstellungen::GetStorageValues() const
{
    // SetStorageValue parses exactly these keys; a key added on only one side is either never
    // loaded or never stored through this class.
    return {
        {QStringLiteral("LoggerLevel"), QString::number(m_iLoggerLevel)},
        {QStringLiteral("FirmaName"), m_sFirmaName},
        {QStringLiteral("FirmaEMail"), m_sFirmaEMail},
        {QStringLiteral("FirmaAnsprechpartnerVorname"), m_sFirmaAnsprechpartnerVorname},
        {QStringLiteral("FirmaAnsprechpartnerName"), m_sFirmaAnsprechpartnerName},
        {QStringLiteral("AnhangMaxFileSize"), QString::number(m_iAnhangMaxFileSize)},
        {QStringLiteral("AnhangMaxDbSize"), QString::number(m_iAnhangMaxDbSize)},
        {QStringLiteral("AnhangDbNummer"), QString::number(m_iAnhangDbNummer)},
        {QStringLiteral("PasswortMinLaenge"), QString::number(m_iPasswortMinLaenge)},
        {QStringLiteral("SperreMinuten"), QString::number(m_iSperreMinuten)},
        {QStringLiteral("Sichtbarkeit"), QString::number(m_iSichtbarkeit)},
    };
}

QList<QPair<QString, QString>> TKwBoEinstellungen::GetChangedStorageValues() const
{
    // A row never stored reads as its default: only a value other than the
    // default needs writing then.
    const QList<QPair<QString, QString>> defaults = TKwBoEinstellungen().GetStorageValues();
    QList<QPair<QString, QString>> changed;
    const QList<QPair<QString, QString>> values = GetStorageValues();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& kv = values[i];
        QString before = defaults[i].second;
        for (const auto& stored : m_arGespeichert) {
            if (stored.first == kv.first) {
                before = stored.second;
                break;
            }
        }
        // The values are compared as text: a stored "030" against the current "30" counts as
        // changed and is written back.
        if (before != kv.second)
            changed.append(kv);
    }
    return changed;
}

void TKwBoEinstellungen::SetStoredValues(const QList<QPair<QString, QString>>& arValues)
{
    // Existing keys are updated in place and new ones appended, so each key appears once, in the
    // order it first appeared.
    for (const auto& kv : arValues) {
        bool found = false;
        for (auto& stored : m_arGespeichert) {
            if (stored.first == kv.first) {
                stored.second = kv.second;
                found = true;
                break;
            }
        }
        if (!found)
            m_arGespeichert.append(kv);
    }
}

QStringList TKwBoEinstellungen::TakeWarnings()
{
    // Returns the warnings and leaves the list empty, so each warning is reported once.
    return std::exchange(m_arWarnungen, {});
}

void TKwBoEinstellungen::SetStorageValue(const QString& sKey, const QString& sValue)
{
    // Remembered as stored, whatever becomes of it below.
    SetStoredValues({{sKey, sValue}});
    // Accepts only a whole number within [iMin, iMax] after trimming; otherwise it leaves iZiel
    // unchanged, adds a warning with the key and the raw text, and returns false. For example, " 3
    // " for LoggerLevel gives 3, while "5" gives a warning and level 1.
    auto number = [&](qint64& iZiel, qint64 iMin, qint64 iMax) {
        bool ok = false;
        const qint64 value = sValue.trimmed().toLongLong(&ok);
        if (ok && value >= iMin && value <= iMax) {
            iZiel = value;
            return true;
        }
        m_arWarnungen.append(
            QStringLiteral(
                "Die Einstellung \"%1\" hat einen unbrauchbaren Wert (\"%2\"); es gilt der Standard.")
                .arg(sKey, sValue));
        return false;
    };
    if (sKey == QLatin1String("LoggerLevel")) {
        qint64 level = 1;
        number(level, 1, 4);
        m_iLoggerLevel = static_cast<qint32>(level);
    } else if (sKey == QLatin1String("FirmaName")) {
        m_sFirmaName = sValue;
    } else if (sKey == QLatin1String("FirmaEMail")) {
        m_sFirmaEMail = sValue;
    } else if (sKey == QLatin1String("FirmaAnsprechpartnerVorname")) {
        m_sFirmaAnsprechpartnerVorname = sValue;
    } else if (sKey == QLatin1String("FirmaAnsprechpartnerName")) {
        m_sFirmaAnsprechpartnerName = sValue;
    } else if (sKey == QLatin1String("AnhangMaxFileSize")) {
        qint64 value = 0;
        // Any qint64 parses here, but it must also exceed kMinStoredSize. "5000" or "-1" is
        // ignored without a warning and keeps the field's current value, not necessarily the
        // default.
        if (number(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()) &&
            value > kMinStoredSize)
            m_iAnhangMaxFileSize = value;
    } else if (sKey == QLatin1String("AnhangMaxDbSize")) {
        qint64 value = 0;
        if (number(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()) &&
            value > kMinStoredSize)
            m_iAnhangMaxDbSize = value;
    } else if (sKey == QLatin1String("AnhangDbNummer")) {
        qint64 value = 1;
        // On failure the value stays 1 and the flag is set, so IsAnhangDbNummerUngueltig tells a
        // stored 1 from the fallback.
        m_fAnhangDbNummerUngueltig = !number(value, 1, std::numeric_limits<qint32>::max());
        m_iAnhangDbNummer = static_cast<qint32>(value);
    } else if (sKey == QLatin1String("PasswortMinLaenge")) {
        qint64 value = 10;
        number(value, 1, 64);
        m_iPasswortMinLaenge = static_cast<qint32>(value);
    } else if (sKey == QLatin1String("SperreMinuten")) {
        qint64 value = kDefaultSperreMinuten;
        // 0 is allowed and means never lock; anything above 1440 falls back to 15.
        number(value, 0, kMaxSperreMinuten);
        m_iSperreMinuten = static_cast<qint32>(value);
    } else if (sKey == QLatin1String("Sichtbarkeit")) {
        // A value that cannot be read shows less, never more: the own
        // groups' children.
        qint64 value = kwsbEigeneGruppen;
        // A row that cannot be read gives kwsbEigeneGruppen, while a missing row keeps the member
        // default kwsbAlle; for example, "3" restricts and no row does not.
        if (!number(value, kwsbAlle, kwsbEigeneGruppen))
            value = kwsbEigeneGruppen;
        m_iSichtbarkeit = static_cast<qint32>(value);
    }
}
