#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The settings of one database, stored as key-value rows.
class TKwBoEinstellungen
{
public:
    static constexpr qint64 kDefaultAnhangMaxFileSize = 2000000;
    static constexpr qint64 kDefaultAnhangMaxDbSize = 500000000;
    // A stored size limit at or below this is ignored when loading.
    static constexpr qint64 kMinStoredSize = 5000;
    // Minutes without input after which a workstation locks (0: never).
    static constexpr qint32 kDefaultSperreMinuten = 15;
    static constexpr qint32 kMaxSperreMinuten = 24 * 60;
    // Who sees which children: everybody all of them, or, besides the
    // System Admin and the Leitung, each user those of his own groups.
    enum TSichtbarkeit : qint32
    {
        kwsbAlle = 1,
        kwsbEigeneGruppen = 2
    };

    qint32 GetLoggerLevel() const { return m_iLoggerLevel; }
    void SetLoggerLevel(qint32 i) { m_iLoggerLevel = i; }
    QString GetFirmaName() const { return m_sFirmaName; }
    void SetFirmaName(const QString& s) { m_sFirmaName = s; }
    QString GetFirmaEMail() const { return m_sFirmaEMail; }
    void SetFirmaEMail(const QString& s) { m_sFirmaEMail = s; }
    QString GetFirmaAnsprechpartnerVorname() const { return m_sFirmaAnsprechpartnerVorname; }
    void SetFirmaAnsprechpartnerVorname(const QString& s) { m_sFirmaAnsprechpartnerVorname = s; }
    QString GetFirmaAnsprechpartnerName() const { return m_sFirmaAnsprechpartnerName; }
    void SetFirmaAnsprechpartnerName(const QString& s) { m_sFirmaAnsprechpartnerName = s; }
    qint64 GetAnhangMaxFileSize() const { return m_iAnhangMaxFileSize; }
    void SetAnhangMaxFileSize(qint64 i) { m_iAnhangMaxFileSize = i; }
    qint64 GetAnhangMaxDbSize() const { return m_iAnhangMaxDbSize; }
    void SetAnhangMaxDbSize(qint64 i) { m_iAnhangMaxDbSize = i; }
    qint32 GetAnhangDbNummer() const { return m_iAnhangDbNummer; }
    void SetAnhangDbNummer(qint32 i) { m_iAnhangDbNummer = i; }
    void SetAnhangDbNummerPlusEins() { ++m_iAnhangDbNummer; }
    // The fewest characters a new password must have (1 to 64).
    qint32 GetPasswortMinLaenge() const { return m_iPasswortMinLaenge; }
    void SetPasswortMinLaenge(qint32 i) { m_iPasswortMinLaenge = i; }
    qint32 GetSperreMinuten() const { return m_iSperreMinuten; }
    void SetSperreMinuten(qint32 i) { m_iSperreMinuten = i; }
    // A home whose settings lack the row sees all children, as it always
    // did; a new home is given kwsbEigeneGruppen with its default data.
    qint32 GetSichtbarkeit() const { return m_iSichtbarkeit; }
    void SetSichtbarkeit(qint32 i) { m_iSichtbarkeit = i; }

    // The rows to store, in the order of storing.
    QList<QPair<QString, QString>> GetStorageValues() const;
    // Only the rows whose value differs from what was last loaded or stored:
    // a save must not undo what another workstation changed meanwhile.
    QList<QPair<QString, QString>> GetChangedStorageValues() const;
    // Records the rows as they are stored now.
    void SetStoredValues(const QList<QPair<QString, QString>>& arValues);
    QList<QPair<QString, QString>> GetStoredValues() const { return m_arGespeichert; }
    void ResetStoredValues(const QList<QPair<QString, QString>>& arValues) { m_arGespeichert = arValues; }

    // Takes one stored row. Unknown keys are ignored; the two size limits
    // only count when above kMinStoredSize. A value that cannot be used
    // (not a number, a level that does not exist, no database number) keeps
    // the default and leaves a warning for the log: nothing stored may make
    // the program unstartable.
    void SetStorageValue(const QString& sKey, const QString& sValue);
    // The warnings of the rows taken since the last call.
    QStringList TakeWarnings();
    // Whether the stored attachment database number was unusable.
    bool IsAnhangDbNummerUngueltig() const { return m_fAnhangDbNummerUngueltig; }

    void Clone(TKwBoEinstellungen* obZiel) const { *obZiel = *this; }

private:
    qint32 m_iLoggerLevel = 1;
    QString m_sFirmaName;
    QString m_sFirmaEMail;
    QString m_sFirmaAnsprechpartnerVorname;
    QString m_sFirmaAnsprechpartnerName;
    qint64 m_iAnhangMaxFileSize = kDefaultAnhangMaxFileSize;
    qint64 m_iAnhangMaxDbSize = kDefaultAnhangMaxDbSize;
    qint32 m_iAnhangDbNummer = 1;
    qint32 m_iPasswortMinLaenge = 10;
    qint32 m_iSichtbarkeit = kwsbAlle;
    bool m_fAnhangDbNummerUngueltig = false;
    qint32 m_iSperreMinuten = kDefaultSperreMinuten;
    QList<QPair<QString, QString>> m_arGespeichert;
    QStringList m_arWarnungen;
};
