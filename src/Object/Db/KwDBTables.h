#pragma once

// The table adapters of the main database and of the attachment databases.
// Each is a column list over its business object plus its upgrade steps.

#include "KwBoAnhang.h"
#include "KwBoAnhangMeta.h"
#include "KwBoEinstellungen.h"
#include "KwBoEinstufung.h"
#include "KwBoEula.h"
#include "KwBoGruppe.h"
#include "KwBoJournal.h"
#include "KwBoNotizTitel.h"
#include "KwBoNotizVorlage.h"
#include "KwBoPerson.h"
#include "KwBoQuali.h"
#include "KwBoWohngruppe.h"
#include "KwDBTable.h"
#include "KwPasswort.h"

class TKwDBTablePerson : public TKwDBTable<TKwBoPerson>
{
public:
    explicit TKwDBTablePerson(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
    // A password still stored as typed is replaced by its stored form.
    void Save(TKwBoPerson* obPerson) override;
    void SetPasswortHasher(const TKwPasswortHasher& obHasher) { m_obHasher = obHasher; }

private:
    TKwPasswortHasher m_obHasher;
};

class TKwDBTableWohngruppe : public TKwDBTable<TKwBoWohngruppe>
{
public:
    explicit TKwDBTableWohngruppe(TOwnDbConnection& obConnection);
};

class TKwDBTableGruppe : public TKwDBTable<TKwBoGruppe>
{
public:
    explicit TKwDBTableGruppe(TOwnDbConnection& obConnection);
};

class TKwDBTableGruppePerson : public TKwDBTable<TKwBoGruppePerson>
{
public:
    explicit TKwDBTableGruppePerson(TOwnDbConnection& obConnection);
    void LoadGruppe(qint32 iGruppeID, TKwBoGruppePersonListe& obListe);
};

class TKwDBTableEula : public TKwDBTable<TKwBoEula>
{
public:
    explicit TKwDBTableEula(TOwnDbConnection& obConnection);
};

class TKwDBTableJournal : public TKwDBTable<TKwBoJournal>
{
public:
    explicit TKwDBTableJournal(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
    void Save(TKwBoJournal* obJournal) override;
};

class TKwDBTableJournalKind : public TKwDBTable<TKwBoJournalKind>
{
public:
    explicit TKwDBTableJournalKind(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
    void Save(TKwBoJournalKind* obJournalKind) override;
};

class TKwDBTableJournalVorlage : public TKwDBTable<TKwBoJournalVorlage>
{
public:
    explicit TKwDBTableJournalVorlage(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
};

class TKwDBTableQuali : public TKwDBTable<TKwBoQuali>
{
public:
    explicit TKwDBTableQuali(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
};

class TKwDBTableQualiVorlage : public TKwDBTable<TKwBoQualiVorlage>
{
public:
    explicit TKwDBTableQualiVorlage(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
};

class TKwDBTableNotizTitel : public TKwDBTable<TKwBoNotizTitel>
{
public:
    explicit TKwDBTableNotizTitel(TOwnDbConnection& obConnection);
};

class TKwDBTableEinstufung : public TKwDBTable<TKwBoEinstufung>
{
public:
    explicit TKwDBTableEinstufung(TOwnDbConnection& obConnection);
};

class TKwDBTableAnhangMeta : public TKwDBTable<TKwBoAnhangMeta>
{
public:
    explicit TKwDBTableAnhangMeta(TOwnDbConnection& obConnection);
    void ExecuteUpdate() override;
};

// The one table of an attachment database; the content is kept as a zlib
// stream at level 9.
class TKwDBTableAnhang : public TKwDBTable<TKwBoAnhang>
{
public:
    TKwDBTableAnhang(TOwnDbConnection& obConnection, const QString& sSchema);
    // Content is reached through its metadata, which carries the number.
    bool HasAenderung() const override { return false; }
    // Stores a content row and returns its id. No object stands for the row,
    // so nothing needs undoing should the surrounding write roll back.
    qint32 InsertContent(const QByteArray& arDaten);
    static QByteArray Compress(const QByteArray& arDaten);
    static QByteArray Uncompress(const QByteArray& arStream);
};

// The wrong passwords typed for each user since his last login, kept in the
// database so that neither another workstation nor a restart starts the
// count anew. A table of its own: the person's row is saved with a check
// that nobody changed it meanwhile, which counting there would defeat.
class TKwDBTableAnmeldung : public TOwnDBTableBasic
{
public:
    struct TStand
    {
        qint32 iFehlversuche = 0;
        TDateTime dtLetzterFehlversuch = 0;
    };

    explicit TKwDBTableAnmeldung(TOwnDbConnection& obConnection);
    QList<TOwnDbColumnDef> Columns() const override;
    bool HasCommonColumns() const override { return false; }
    QString ClassName() const override { return QStringLiteral("TKwDBTableAnmeldung"); }
    void CreateDbTable() override;
    TStand Lesen(qint32 iPersonID);
    // Counts one more wrong password at dtJetzt (one write of its own) and
    // returns the count as stored, whatever other workstations counted.
    TStand Fehlversuch(qint32 iPersonID, TDateTime dtJetzt);
    // A correct password: the count starts again.
    void Zuruecksetzen(qint32 iPersonID);
};

class TKwDBTableEinstellungen : public TOwnDBTableBasic
{
public:
    explicit TKwDBTableEinstellungen(TOwnDbConnection& obConnection);
    QList<TOwnDbColumnDef> Columns() const override;
    bool HasCommonColumns() const override { return false; }
    bool HasAenderung() const override { return true; }
    QString ClassName() const override { return QStringLiteral("TKwDBTableEinstellungen"); }
    void CreateDbTable() override;
    void Load(TKwBoEinstellungen& obEinstellungen);
    void Save(TKwBoEinstellungen& obEinstellungen);
    // The attachment database number as stored (0: none, or not a number).
    qint32 LoadAnhangDbNummer();
    // Stores only the attachment database number, inside the write that
    // puts the first content into that database; the settings go on with
    // the stored number, which only ever grows.
    void SaveAnhangDbNummer(TKwBoEinstellungen& obEinstellungen, qint32 iNummer);

private:
    // Writes a number unless a larger one is stored.
    QString WachsendeNummerSql() const;
    // Puts the settings back as they were should the write roll back.
    void UndoBeiRollback(TKwBoEinstellungen& obEinstellungen);
    // Takes the stored number into the settings.
    void NummerZuruecklesen(TKwBoEinstellungen& obEinstellungen);
    // Raises the conflict when a row to write no longer holds what this
    // workstation last read (sAusgenommen follows a rule of its own).
    void PruefeUnveraendert(TKwBoEinstellungen& obEinstellungen, const QList<QPair<QString, QString>>& arNeu,
                            const QString& sAusgenommen);
};
