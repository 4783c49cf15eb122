#include "KwDBManager.h"

#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "OwnLogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {
TKwDBManager* g_instance = nullptr;

QString AnhangSchema(int iNummer)
{
    return QStringLiteral("anhang%1").arg(iNummer);
}

void LogZeit(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::debug)
{
    TOwnLogger::GetLogger(QStringLiteral("Zeitmessung")).Log(sText, eLevel);
}
} // namespace

TKwDBManager& TKwDBManager::GetInstance()
{
    if (!g_instance)
        g_instance = new TKwDBManager();
    return *g_instance;
}

void TKwDBManager::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TKwDBManager::~TKwDBManager()
{
    m_arAnhang.clear();
    m_obDb.Close();
}

QString TKwDBManager::GetDatabaseName() const
{
    return TKwHelper::GetApplName();
}

int TKwDBManager::AnhangNummerFromName(const QString& sDbName)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)(\\.abs)?$"));
    const QRegularExpressionMatch m = number.match(sDbName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QList<TOwnDBTableBasic*> TKwDBManager::MainTables() const
{
    return {m_DbTablePerson.get(),         m_DbTableJournal.get(),      m_DbTableJournalKind.get(),
            m_DbTableJournalVorlage.get(), m_DbTableAnhangMeta.get(),   m_DbTableNotizTitel.get(),
            m_DbTableQuali.get(),          m_DbTableQualiVorlage.get(), m_DbTableGruppe.get(),
            m_DbTableGruppePerson.get(),   m_DbTableEinstufung.get(),   m_DbTableWohngruppe.get(),
            m_DbTableEinstellungen.get(),  m_DbTableEula.get()};
}

void TKwDBManager::Initialize()
{
    QMutexLocker lock(&m_obLock);
    m_arAnhang.clear();
    m_obDb.Close();
    const QString pfad = TKwHelper::GetDBPfad();
    if (!QDir().mkpath(pfad))
        throw EOwnException(
            QStringLiteral("Der Datenbankordner \"%1\" kann nicht angelegt werden.").arg(pfad));
    m_obDb.Open(TKwHelper::GetDBFileName(), TKwInstallation::GetInstance().GetDatenbankPasswort(), true);

    auto init = [](auto& adapter) { adapter->Initialize(); };
    m_DbTablePerson = std::make_unique<TKwDBTablePerson>(m_obDb);
    init(m_DbTablePerson);
    m_DbTableJournal = std::make_unique<TKwDBTableJournal>(m_obDb);
    init(m_DbTableJournal);
    m_DbTableJournalKind = std::make_unique<TKwDBTableJournalKind>(m_obDb);
    init(m_DbTableJournalKind);
    m_DbTableJournalVorlage = std::make_unique<TKwDBTableJournalVorlage>(m_obDb);
    init(m_DbTableJournalVorlage);
    m_DbTableAnhangMeta = std::make_unique<TKwDBTableAnhangMeta>(m_obDb);
    init(m_DbTableAnhangMeta);
    m_DbTableNotizTitel = std::make_unique<TKwDBTableNotizTitel>(m_obDb);
    init(m_DbTableNotizTitel);
    m_DbTableQuali = std::make_unique<TKwDBTableQuali>(m_obDb);
    init(m_DbTableQuali);
    m_DbTableQualiVorlage = std::make_unique<TKwDBTableQualiVorlage>(m_obDb);
    init(m_DbTableQualiVorlage);
    m_DbTableGruppe = std::make_unique<TKwDBTableGruppe>(m_obDb);
    init(m_DbTableGruppe);
    m_DbTableGruppePerson = std::make_unique<TKwDBTableGruppePerson>(m_obDb);
    init(m_DbTableGruppePerson);
    m_DbQueryJournal = std::make_unique<TKwDBQueryJournal>(m_obDb, *m_DbTableJournal, *m_DbTableJournalKind,
                                                           *m_DbTableAnhangMeta);
    m_DbQueryQuali = std::make_unique<TKwDBQueryQuali>(m_obDb, *m_DbTableQuali);
    m_DbQueryPerson = std::make_unique<TKwDBQueryPerson>(m_obDb, *m_DbTablePerson, *m_DbTableAnhangMeta);
    m_DbTableEinstufung = std::make_unique<TKwDBTableEinstufung>(m_obDb);
    init(m_DbTableEinstufung);
    m_DbTableWohngruppe = std::make_unique<TKwDBTableWohngruppe>(m_obDb);
    init(m_DbTableWohngruppe);
    m_DbTableEinstellungen = std::make_unique<TKwDBTableEinstellungen>(m_obDb);
    init(m_DbTableEinstellungen);
    m_DbTableEula = std::make_unique<TKwDBTableEula>(m_obDb);
    init(m_DbTableEula);

    bool compact = false;
    for (TOwnDBTableBasic* table : MainTables()) {
        if (table->IsDbRestructed()) {
            compact = true;
            break;
        }
    }
    // The obsolete table goes only on a start that changed nothing else.
    if (!compact && m_obDb.TableExists(QStringLiteral("JournalAnhang"))) {
        m_obDb.Exec(QStringLiteral("DROP TABLE \"JournalAnhang\";"));
        compact = true;
    }
    if (compact) {
        m_obDb.Exec(QStringLiteral("VACUUM;"));
        for (TOwnDBTableBasic* table : MainTables())
            table->Open();
    }
}

void TKwDBManager::Finalize()
{
    QMutexLocker lock(&m_obLock);
    if (!m_obDb.IsOpen())
        return;
    for (TOwnDBTableBasic* table : MainTables())
        table->Finalize();
    m_arAnhang.clear();
    m_obDb.Close();
}

void TKwDBManager::LoadAll(TKwDataAccessor& boDataAccessor)
{
    QMutexLocker lock(&m_obLock);
    QElapsedTimer total;
    total.start();
    LoadEinstellungen(boDataAccessor.GetEinstellungen());

    QElapsedTimer step;
    step.start();
    LoadPersonListe(boDataAccessor.GetPersonListe());
    LogZeit(QStringLiteral("Alle Personen inkl. AnhangMeta laden: %1ms").arg(step.elapsed()));
    LogZeit(QStringLiteral("Alle Personen (total) laden: %1ms").arg(total.elapsed()));

    step.restart();
    LoadJournalListe(boDataAccessor.GetJournalListe());
    LogZeit(
        QStringLiteral("Alle Journals inkl. Kinder-Referenz und AnhangMeta laden: %1ms").arg(step.elapsed()));

    LoadJournalVorlageListe(boDataAccessor.GetJournalVorlageListe());
    LoadNotizTitelListe(boDataAccessor.GetNotizTitelListe());
    LoadQualiListe(boDataAccessor.GetQualiListe());
    LoadQualiVorlageListe(boDataAccessor.GetQualiVorlageListe());
    LoadGruppeListe(boDataAccessor.GetGruppeListe());
    LoadEinstufungListe(boDataAccessor.GetEinstufungListe());
    LoadWohngruppeListe(boDataAccessor.GetWohngruppeListe());
    LoadEulaListe(boDataAccessor.GetEulaListe());
    LogZeit(QStringLiteral("Das Laden der ganzen Datenbank benötigte %1ms").arg(total.elapsed()),
            TOwnLogLevel::info);
}

void TKwDBManager::LoadEinstellungen(TKwBoEinstellungen& obEinstellungen)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEinstellungen->Load(obEinstellungen);
    TKwHelper::SetLoggerConfig(obEinstellungen);
}

void TKwDBManager::LoadPersonListe(TKwBoPersonListe& obPersonListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryPerson->Load(obPersonListe, TKwDBQueryPerson::StartSql(), {}, true);
}

void TKwDBManager::LoadPersonListeWithSQL(TKwBoPersonListe& obPersonListe, const QString& sSQL,
                                          const QVariantList& arParams)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryPerson->Load(obPersonListe, sSQL, arParams, false);
}

void TKwDBManager::LoadJournalListe(TKwBoJournalListe& obJournalListe)
{
    QMutexLocker lock(&m_obLock);
    TDateTime von = 0;
    TDateTime bis = 0;
    TKwHelper::ConvertDatumIdsToVonBis(7, von, bis);
    // Recording dates carry no time of day, so both end days are included.
    m_DbQueryJournal->Load(obJournalListe, TKwDBQueryJournal::StartSql(), {von, bis}, true, true);
}

void TKwDBManager::LoadJournalListeWithSQL(TKwBoJournalListe& obJournalListe, const QString& sSQL,
                                           const QVariantList& arParams, bool fWithKinderReferenz,
                                           bool fWithAnhangMeta)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryJournal->Load(obJournalListe, sSQL, arParams, fWithKinderReferenz, fWithAnhangMeta);
}

void TKwDBManager::LoadQualiListe(TKwBoQualiListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableQuali->Load(obListe);
}

void TKwDBManager::LoadQualiListeWithSQL(TKwBoQualiListe& obListe, const QString& sSQL,
                                         const QVariantList& arParams)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryQuali->Load(obListe, sSQL, arParams);
}

void TKwDBManager::LoadQualiVorlageListe(TKwBoQualiVorlageListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableQualiVorlage->Load(obListe);
}

void TKwDBManager::LoadJournalVorlageListe(TKwBoJournalVorlageListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableJournalVorlage->Load(obListe);
}

void TKwDBManager::LoadNotizTitelListe(TKwBoNotizTitelListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableNotizTitel->Load(obListe);
}

void TKwDBManager::LoadEinstufungListe(TKwBoEinstufungListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEinstufung->Load(obListe);
}

void TKwDBManager::LoadWohngruppeListe(TKwBoWohngruppeListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableWohngruppe->Load(obListe);
}

void TKwDBManager::LoadEulaListe(TKwBoEulaListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEula->Load(obListe);
}

void TKwDBManager::LoadGruppeListe(TKwBoGruppeListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableGruppe->Load(obListe);
    for (TKwBoGruppe* gruppe : obListe)
        m_DbTableGruppePerson->LoadGruppe(gruppe->GetID(), gruppe->GetGruppePersonListe());
}

TKwDBManager::TAnhangDb& TKwDBManager::AnhangDb(const QString& sDbName)
{
    InitializeAnhang(sDbName);
    return m_arAnhang.at(sDbName);
}

void TKwDBManager::InitializeAnhang(const QString& sDbName)
{
    QMutexLocker lock(&m_obLock);
    if (m_arAnhang.count(sDbName))
        return;
    const int nummer = AnhangNummerFromName(sDbName);
    const QString schema = AnhangSchema(nummer);
    const QString pfad = TKwHelper::GetDBPfad();
    QDir().mkpath(pfad);
    // The engine allows ten attached files; the oldest ones make room.
    while (m_arAnhang.size() >= 8) {
        m_obDb.Detach(AnhangSchema(AnhangNummerFromName(m_arAnhang.begin()->first)));
        m_arAnhang.erase(m_arAnhang.begin());
    }
    if (m_obDb.IsSchemaAttached(schema))
        m_obDb.Detach(schema);
    m_obDb.Attach(pfad + sDbName, schema, TKwInstallation::GetInstance().GetDatenbankPasswort());
    TAnhangDb db;
    try {
        db.table = std::make_unique<TKwDBTableAnhang>(m_obDb, schema);
        db.table->Initialize();
        db.query = std::make_unique<TKwDBQueryAnhang>(m_obDb, *db.table, schema);
        db.query->Initialize();
    } catch (...) {
        m_obDb.Detach(schema);
        throw;
    }
    m_arAnhang.emplace(sDbName, std::move(db));
}

void TKwDBManager::LoadAnhang(TKwBoAnhang& boAnhang, qint32 iDbNummer, qint32 iDbId)
{
    QMutexLocker lock(&m_obLock);
    AnhangDb(TKwHelper::GetDatabaseAnhangNameSpez(iDbNummer, true)).query->Load(boAnhang, iDbId);
}

void TKwDBManager::SavePerson(TKwBoPerson* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTablePerson->Save(ob);
}

void TKwDBManager::SaveQuali(TKwBoQuali* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableQuali->Save(ob);
}

void TKwDBManager::SaveQualiVorlage(TKwBoQualiVorlage* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableQualiVorlage->Save(ob);
}

void TKwDBManager::SaveJournalVorlage(TKwBoJournalVorlage* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableJournalVorlage->Save(ob);
}

void TKwDBManager::SaveWohngruppe(TKwBoWohngruppe* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableWohngruppe->Save(ob);
}

void TKwDBManager::SaveEinstellungen(const TKwBoEinstellungen& ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEinstellungen->Save(ob);
}

void TKwDBManager::SaveEinstufung(TKwBoEinstufung* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEinstufung->Save(ob);
}

void TKwDBManager::SaveEula(TKwBoEula* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEula->Save(ob);
}

void TKwDBManager::SaveGruppe(TKwBoGruppe* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableGruppe->Save(ob);
}

void TKwDBManager::SaveGruppePerson(TKwBoGruppePerson* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableGruppePerson->Save(ob);
}

void TKwDBManager::SaveNotizTitel(TKwBoNotizTitel* ob)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableNotizTitel->Save(ob);
}

void TKwDBManager::SaveJournal(TKwBoJournal* ob)
{
    QMutexLocker lock(&m_obLock);
    TOwnDbTransaction tx(m_obDb, ob->GetDbStatus() == TOwnBoBasic::kDbStatusNeu ? TOwnDbWriteKind::Post
                                                                                : TOwnDbWriteKind::Edit);
    m_DbTableJournal->Save(ob);
    for (TKwBoJournalKind* kind : ob->GetJournalKindListe()) {
        const qint32 old = kind->GetJournalID();
        kind->SetJournalID(ob->GetID());
        m_obDb.AddUndo([kind, old] { kind->SetJournalID(old); });
        m_DbTableJournalKind->Save(kind);
    }
    tx.Commit();
}

void TKwDBManager::ReadFileContent(const QString& sPfad, TKwBoAnhang& boAnhang)
{
    QFile file(sPfad);
    if (!file.open(QIODevice::ReadOnly))
        throw EOwnException(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(sPfad, file.errorString()));
    QByteArray content;
    constexpr qint64 kBlock = 1048576;
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            throw EOwnException(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                    .arg(sPfad, file.errorString()));
        content.append(block);
    }
    boAnhang.SetDaten(content);
}

QString TKwDBManager::StoreNewContent(TKwBoAnhangMeta* obMeta, const QString& sDbName)
{
    const QString source = obMeta->GetTempPfadOriginal() + obMeta->GetDateiname();
    TKwBoAnhang content;
    ReadFileContent(source, content);
    AnhangDb(sDbName).table->Save(&content);
    const qint32 oldId = obMeta->GetFK_DbId();
    const qint32 oldNummer = obMeta->GetFK_DbNummer();
    const QString oldPfad = obMeta->GetTempPfadOriginal();
    m_obDb.AddUndo([obMeta, oldId, oldNummer, oldPfad] {
        obMeta->SetFK_DbId(oldId);
        obMeta->SetFK_DbNummer(oldNummer);
        obMeta->SetTempPfadOriginal(oldPfad);
    });
    obMeta->SetFK_DbId(content.GetID());
    obMeta->SetTempPfadOriginal(QString());
    return source;
}

void TKwDBManager::SaveAnhang(TKwBoAnhangMeta* obAnhangMeta, const QString& sDbName)
{
    QMutexLocker lock(&m_obLock);
    QElapsedTimer timer;
    timer.start();
    const qint32 status = obAnhangMeta->GetDbStatus();
    if (status == TOwnBoBasic::kDbStatusNeu) {
        InitializeAnhang(sDbName);
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Post);
        const QString source = StoreNewContent(obAnhangMeta, sDbName);
        m_DbTableAnhangMeta->Save(obAnhangMeta);
        tx.Commit();
        TOwnLogger::GetLogger(QStringLiteral("Anhang"))
            .Log(QStringLiteral("Anhang neu: \"%1\", %2ms").arg(source).arg(timer.elapsed()),
                 TOwnLogLevel::info);
    } else if (status == TOwnBoBasic::kDbStatusGespeichert &&
               !obAnhangMeta->GetTempPfadOriginal().isEmpty()) {
        const QString oldName = TKwHelper::GetDatabaseAnhangNameSpez(obAnhangMeta->GetFK_DbNummer(), true);
        InitializeAnhang(oldName);
        InitializeAnhang(sDbName);
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Edit);
        AnhangDb(oldName).query->Delete(obAnhangMeta->GetFK_DbId());
        const QString source = StoreNewContent(obAnhangMeta, sDbName);
        obAnhangMeta->SetFK_DbNummer(AnhangNummerFromName(sDbName));
        m_DbTableAnhangMeta->Save(obAnhangMeta);
        tx.Commit();
        TOwnLogger::GetLogger(QStringLiteral("Anhang"))
            .Log(QStringLiteral("Anhang ändern: \"%1\", %2ms").arg(source).arg(timer.elapsed()),
                 TOwnLogLevel::info);
    } else if (status == TOwnBoBasic::kDbStatusGeloescht) {
        const QString oldName = TKwHelper::GetDatabaseAnhangNameSpez(obAnhangMeta->GetFK_DbNummer(), true);
        InitializeAnhang(oldName);
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Delete);
        AnhangDb(oldName).query->Delete(obAnhangMeta->GetFK_DbId());
        m_DbTableAnhangMeta->Save(obAnhangMeta);
        tx.Commit();
        TOwnLogger::GetLogger(QStringLiteral("Anhang"))
            .Log(QStringLiteral("Anhang löschen: \"%1\", %2ms")
                     .arg(obAnhangMeta->GetDateiname())
                     .arg(timer.elapsed()),
                 TOwnLogLevel::info);
    }
}

QString TKwDBManager::DbRepair()
{
    QMutexLocker lock(&m_obLock);
    QStringList problems;
    {
        TOwnDbStatement check(m_obDb, QStringLiteral("PRAGMA main.integrity_check;"));
        while (check.Step()) {
            const QString line = check.Text(0);
            if (line.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0)
                problems.append(line);
        }
    }
    m_obDb.Exec(QStringLiteral("REINDEX;"));
    const QString result = problems.isEmpty() ? QStringLiteral("OK") : problems.join(QStringLiteral("\r\n"));
    TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
        .Log(QStringLiteral("RepairDatabase durchgeführt. Resultat: ") + result, TOwnLogLevel::info);
    return result;
}
