#pragma once

#include "OwnDateTime.h"
#include "OwnIntList.h"
#include "PrtBasic.h"

#include <QVariantList>

class TKwBoNotiz;
class TKwBoPerson;
class TKwBoJournalListe;
class TKwBoQualiListe;

enum TKwPrtNotizSortierTyp
{
    kwPrtNotizSortierTypDatum = 0,
    kwPrtNotizSortierTypDatumTyp = 1
};

// The statement a note report runs, with its values bound in order.
struct TKwPrtSql
{
    QString sSql;
    QVariantList arParameter;
};

// The journal and the quali report: the notes about one person, filtered by
// types, templates, ratings and a date range, in one of two sort orders.
class TPrtNotiz : public TPrtBasic
{
public:
    explicit TPrtNotiz(TKwDataAccessor& obAccessor);
    ~TPrtNotiz() override;

    // The person from the program's person list; an unknown id prints for
    // nobody (an empty report).
    void SetFilterPersonID(qint32 iID);
    void SetFilterNotizTyp(const TOwnIntList& obIDs) { obIDs.Clone(&m_obNotizTypList); }
    void SetFilterVorlage(const TOwnIntList& obIDs) { obIDs.Clone(&m_obVorlageList); }
    void SetFilterEinstufung(const TOwnIntList& obIDs) { obIDs.Clone(&m_obEinstufungList); }
    // Whole days; both days are included. 1899-12-30 to 2999-12-31 means no
    // limit.
    void SetFilterDatum(TDateTime dtVon, TDateTime dtBis);
    void SetShowErfasser(bool f) { m_fShowErfasser = f; }
    void SetSortierTyp(TKwPrtNotizSortierTyp t) { m_tSortierTyp = t; }

    void CollectData() override;
    TKwPrtSql BuildSql(qint32 iPersonID) const;

    // "<program>_<surname>_<first name>_<dd.MM.yyyy_hh.mm.ss>".
    QString GetDateiName() const;

protected:
    // The condition templates of the report's table; %s stands for the
    // bound places.
    virtual QString GetDatumFilter() const = 0;
    virtual QString GetVorlageFilter() const = 0;
    virtual QString GetEinstufungFilter() const = 0;
    virtual QString GetTypFilter() const = 0;
    virtual QString GetGrundSql() const = 0;
    virtual QString GetSortierung() const = 0;
    virtual bool HatKinderSpalte() const = 0;
    virtual void LoadReportData(const TKwPrtSql& obSql) = 0;
    virtual const TKwBoNotiz* GetNotiz(int iIndex) const = 0;
    virtual QString GetNotizTypText(qint32 iTyp) const = 0;
    virtual QString GetKinder(int) const { return QString(); }
    // "Journal" or "Quali", for the names of the filters.
    virtual QString GetNotizArt() const = 0;
    virtual QString GetVorlageName(qint32 iID) const = 0;
    QStringList GetDruckFilter() const override;

    void CreateHeader() override;
    void CreateMasterData() override;
    std::optional<QString> GetValue(const QString& sName) override;
    void BeforePrint(TRptBand& obBand) override;

    TKwBoPerson* m_obPerson = nullptr;
    TOwnIntList m_obNotizTypList;
    TOwnIntList m_obVorlageList;
    TOwnIntList m_obEinstufungList;
    bool m_fShowErfasser = false;
    TDateTime m_dtDatumVon = 0;
    TDateTime m_dtDatumBis = OwnDateTime::kOpenEnd;
    TKwPrtNotizSortierTyp m_tSortierTyp = kwPrtNotizSortierTypDatum;
};

class TPrtJournal : public TPrtNotiz
{
public:
    explicit TPrtJournal(TKwDataAccessor& obAccessor);
    ~TPrtJournal() override;

protected:
    QString GetDatumFilter() const override;
    QString GetVorlageFilter() const override;
    QString GetEinstufungFilter() const override;
    QString GetTypFilter() const override;
    QString GetGrundSql() const override;
    QString GetSortierung() const override;
    bool HatKinderSpalte() const override { return true; }
    QString GetNotizArt() const override { return QStringLiteral("Journal"); }
    QString GetVorlageName(qint32 iID) const override;
    void LoadReportData(const TKwPrtSql& obSql) override;
    const TKwBoNotiz* GetNotiz(int iIndex) const override;
    QString GetNotizTypText(qint32 iTyp) const override;
    QString GetKinder(int iIndex) const override;
    int GetRecordCount() const override;

private:
    std::unique_ptr<TKwBoJournalListe> m_obSqlResultList;
};

class TPrtQuali : public TPrtNotiz
{
public:
    explicit TPrtQuali(TKwDataAccessor& obAccessor);
    ~TPrtQuali() override;

protected:
    QString GetDatumFilter() const override;
    QString GetVorlageFilter() const override;
    QString GetEinstufungFilter() const override;
    QString GetTypFilter() const override;
    QString GetGrundSql() const override;
    QString GetSortierung() const override;
    bool HatKinderSpalte() const override { return false; }
    QString GetNotizArt() const override { return QStringLiteral("Quali"); }
    QString GetVorlageName(qint32 iID) const override;
    void LoadReportData(const TKwPrtSql& obSql) override;
    const TKwBoNotiz* GetNotiz(int iIndex) const override;
    QString GetNotizTypText(qint32 iTyp) const override;
    int GetRecordCount() const override;

private:
    std::unique_ptr<TKwBoQualiListe> m_obSqlResultList;
};
