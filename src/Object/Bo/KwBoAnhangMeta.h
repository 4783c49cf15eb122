#pragma once

#include "OwnBoBasic.h"
#include "OwnBoListe.h"

#include <QString>

// Metadata of one attachment of a person or journal entry; the content lives
// in a numbered attachment database.
class TKwBoAnhangMeta : public TOwnBoBasic
{
public:
    enum : qint32
    {
        kObjektTypPerson = 1,
        kObjektTypJournal = 2
    };
    enum : qint32
    {
        kDokumentTypAnhang = 0,
        kDokumentTypProfilBild = 1
    };

    qint32 GetObjektTyp() const { return m_iObjektTyp; }
    void SetObjektTyp(qint32 i) { m_iObjektTyp = i; }
    qint32 GetObjektID() const { return m_iObjektID; }
    void SetObjektID(qint32 i) { m_iObjektID = i; }
    qint32 GetDokumentTyp() const { return m_iDokumentTyp; }
    void SetDokumentTyp(qint32 i) { m_iDokumentTyp = i; }
    QString GetDateiname() const { return m_sDateiname; }
    void SetDateiname(const QString& s) { m_sDateiname = s; }
    qint32 GetDateigroesse() const { return m_iDateigroesse; }
    void SetDateigroesse(qint32 i) { m_iDateigroesse = i; }
    TDateTime GetDateidatum() const { return m_dtDateidatum; }
    void SetDateidatum(TDateTime dt) { m_dtDateidatum = dt; }
    qint32 GetFK_DbNummer() const { return m_iFK_DbNummer; }
    void SetFK_DbNummer(qint32 i) { m_iFK_DbNummer = i; }
    qint32 GetFK_DbId() const { return m_iFK_DbId; }
    void SetFK_DbId(qint32 i) { m_iFK_DbId = i; }
    // SHA-256 of the stored content (64 hex digits); empty for attachments
    // stored before it was kept. Ties the metadata to its own bytes.
    QString GetSha256() const { return m_sSha256; }
    void SetSha256(const QString& s) { m_sSha256 = s; }
    // Folder the file was attached from; only needed until the content is stored.
    QString GetTempPfadOriginal() const { return m_sTempPfadOriginal; }
    void SetTempPfadOriginal(const QString& s) { m_sTempPfadOriginal = s; }
    // The file's own name in that folder when Dateiname had to be shortened
    // to fit its column; empty otherwise.
    QString GetQuellDateiname() const { return m_sQuellDateiname; }
    void SetQuellDateiname(const QString& s) { m_sQuellDateiname = s; }
    // The file whose content is still to be stored.
    QString GetQuellPfad() const
    {
        return m_sTempPfadOriginal + (m_sQuellDateiname.isEmpty() ? m_sDateiname : m_sQuellDateiname);
    }
    // Width of the file name column.
    static constexpr int kDateinameLaenge = 100;

    void Clone(TOwnBoBasic* obZiel) const override;
    // Also the file still waiting to be stored.
    void CloneDeep(TOwnBoBasic* obZiel) const override;

private:
    qint32 m_iObjektTyp = 0;
    qint32 m_iObjektID = 0;
    qint32 m_iDokumentTyp = kDokumentTypAnhang;
    QString m_sDateiname;
    qint32 m_iDateigroesse = 0;
    TDateTime m_dtDateidatum = 0;
    qint32 m_iFK_DbNummer = 0;
    qint32 m_iFK_DbId = 0;
    QString m_sSha256;
    QString m_sTempPfadOriginal;
    QString m_sQuellDateiname;
};

class TKwBoAnhangMetaListe : public TOwnBoListe<TKwBoAnhangMeta>
{
public:
    TKwBoAnhangMeta* GetObject(int iIndex) const { return GetItem(iIndex); }
    bool SetObject(int iIndex, TKwBoAnhangMeta* ob) { return SetItem(iIndex, ob); }

    int CountAktive() const;
    // The last present element with that document type, or none.
    TKwBoAnhangMeta* GetObjectWithDokumentTyp(qint32 iDokumentTyp) const;
};
