#pragma once

#include "KwDBTables.h"

// The queries that load lists with their joined rows.
class TKwDBQueryPerson : public TOwnDBQueryBasic
{
public:
    TKwDBQueryPerson(TOwnDbConnection& obConnection, TKwDBTablePerson& obPerson, TKwDBTableAnhangMeta& obMeta)
        : TOwnDBQueryBasic(obConnection), m_obPerson(obPerson), m_obMeta(obMeta)
    {
    }
    // Each person once, in the statement's order; with fWithAnhangMeta the
    // joined attachment columns (…_1 for shared names) fill its attachments.
    void Load(TKwBoPersonListe& obPersonListe, const QString& sSQL, const QVariantList& arParams,
              bool fWithAnhangMeta);
    QString StartSql();
    static QString StartSql(TOwnDbConnection& obDb);
    // The persons changed after the number bound to ?1, with all their attachments.
    static QString AenderungSql(TOwnDbConnection& obDb);

private:
    TKwDBTablePerson& m_obPerson;
    TKwDBTableAnhangMeta& m_obMeta;
};

class TKwDBQueryJournal : public TOwnDBQueryBasic
{
public:
    TKwDBQueryJournal(TOwnDbConnection& obConnection, TKwDBTableJournal& obJournal,
                      TKwDBTableJournalKind& obKind, TKwDBTableAnhangMeta& obMeta)
        : TOwnDBQueryBasic(obConnection), m_obJournal(obJournal), m_obKind(obKind), m_obMeta(obMeta)
    {
    }
    // Each journal once; children from the …_1 columns, attachments (owner
    // kind 2 only) from the …_12 columns, each taken once.
    void Load(TKwBoJournalListe& obJournalListe, const QString& sSQL, const QVariantList& arParams,
              bool fWithKinderReferenz, bool fWithAnhangMeta);
    // Journals recorded between the two dates (both bound as REAL).
    QString StartSql();
    static QString StartSql(TOwnDbConnection& obDb);
    // The journals changed after the number bound to ?1, with all their
    // children and attachments, whatever their date.
    static QString AenderungSql(TOwnDbConnection& obDb);

private:
    TKwDBTableJournal& m_obJournal;
    TKwDBTableJournalKind& m_obKind;
    TKwDBTableAnhangMeta& m_obMeta;
};

class TKwDBQueryQuali : public TOwnDBQueryBasic
{
public:
    TKwDBQueryQuali(TOwnDbConnection& obConnection, TKwDBTableQuali& obQuali)
        : TOwnDBQueryBasic(obConnection), m_obQuali(obQuali)
    {
    }
    void Load(TKwBoQualiListe& obQualiListe, const QString& sSQL, const QVariantList& arParams);

private:
    TKwDBTableQuali& m_obQuali;
};

// Content rows of one attachment database (attached under its own schema).
class TKwDBQueryAnhang : public TOwnDBQueryBasic
{
public:
    TKwDBQueryAnhang(TOwnDbConnection& obConnection, TKwDBTableAnhang& obAnhang, const QString& sSchema)
        : TOwnDBQueryBasic(obConnection), m_obAnhang(obAnhang), m_sSchema(sSchema)
    {
    }
    // A missing id leaves the object empty with id 0.
    void Load(TKwBoAnhang& boAnhang, qint32 iDbId);
    void Delete(qint32 iDbId);

private:
    TKwDBTableAnhang& m_obAnhang;
    QString m_sSchema;
};
