/*
 * Defines the concrete table adapters. Each generic table gets its column list, extra indexes and
 * upgrade steps, and a few override Save to hash passwords or to trace the write. Attachment
 * content is stored zlib-compressed in an Anhang table for each attached schema. Anmeldung counts
 * failed logins and Einstellungen holds key/value settings, both with hand-written SQL. The
 * settings writes check for concurrent changes from other workstations, keep the attachment
 * database number from going down, and register undo callbacks with the connection so that the
 * in-memory state follows a rollback.
 */
#include "KwDBTables.h"

#include "KwHelper.h"
#include "KwPasswort.h"
#include "OwnClock.h"
#include "OwnLogger.h"
#include "OwnText.h"

#include <zlib.h>

// ---------------------------------------------------------------- Person

TKwDBTablePerson::TKwDBTablePerson(TOwnDbConnection& c)
    : TKwDBTable<TKwBoPerson>(
          c, QStringLiteral("Person"), QStringLiteral("TKwDBTablePerson"),
          {KW_COL_STR(TKwBoPerson, "Name", 30, GetName, SetName),
           KW_COL_STR(TKwBoPerson, "Vorname", 30, GetVorname, SetVorname),
           KW_COL_STR(TKwBoPerson, "Strasse", 30, GetStrasse, SetStrasse),
           KW_COL_STR(TKwBoPerson, "Ort", 30, GetOrt, SetOrt),
           KW_COL_STR(TKwBoPerson, "PLZ", 4, GetPLZ, SetPLZ),
           KW_COL_STR(TKwBoPerson, "Passwort", TKwPasswortHasher::kMaxGespeichert, GetPasswort, SetPasswort),
           KW_COL_STR(TKwBoPerson, "PasswortHomepage", 64, GetPasswortHomepage, SetPasswortHomepage),
           KW_COL_INT(TKwBoPerson, "Geschlecht", Integer, GetGeschlecht, SetGeschlecht),
           KW_COL_DT(TKwBoPerson, "Geburtsdatum", DateTime, GetGeburtsdatum, SetGeburtsdatum),
           KW_COL_STR(TKwBoPerson, "SozialVersNr", 16, GetSozialVersNr, SetSozialVersNr),
           KW_COL_STR(TKwBoPerson, "EMailOnline", 50, GetEMailOnline, SetEMailOnline),
           KW_COL_INT(TKwBoPerson, "FK_WohngruppeID", Integer, GetWohngruppeID, SetWohngruppeID),
           {{QStringLiteral("Funktionen"), TOwnDbType::String, 40},
            [](const TKwBoPerson& o) {
                // The function list is stored as one string of at most 40 characters. The helper
                // converts in both directions, and on reading it fills the list that GetFunktionen
                // returns.
                return QVariant(TKwHelper::GetFunktionListAsDbStr(o.GetFunktionen()));
            },
            [](TKwBoPerson& o, const QVariant& v) {
                TKwHelper::GetFunktionListFromDbStr(v.toString(), o.GetFunktionen());
            }},
           KW_COL_DT(TKwBoPerson, "GueltigVon", DateTime, GetGueltigVon, SetGueltigVon),
           KW_COL_DT(TKwBoPerson, "GueltigBis", DateTime, GetGueltigBis, SetGueltigBis)})
{
}

void TKwDBTablePerson::ExecuteUpdate()
{
    // Each step adds a column that older databases lack. The second argument is a set clause for
    // the existing rows, e.g. every older person gets FK_WohngruppeID=1.
    AddColumnsStep({{QStringLiteral("SozialVersNr"), TOwnDbType::String, 16}}, QString());
    AddColumnsStep({{QStringLiteral("EMailOnline"), TOwnDbType::String, 50}}, QString());
    AddColumnsStep({{QStringLiteral("FK_WohngruppeID"), TOwnDbType::Integer}},
                   QStringLiteral(" set FK_WohngruppeID=1"));
    // Widens the stored password column to the hasher's maximum length.
    WidenStep(QStringLiteral("Passwort"), TKwPasswortHasher::kMaxGespeichert);
    AddColumnsStep({{QStringLiteral("PasswortHomepage"), TOwnDbType::String, 64}}, QString());
}

void TKwDBTablePerson::Save(TKwBoPerson* obPerson)
{
    // A password as typed is never written: an older database's is stored
    // in the current form. The homepage went on receiving its digest, and
    // still does (who of them records there is not known here; the
    // database held the password itself until now).
    const QString passwort = obPerson->GetPasswort();
    // Only a non-empty value shorter than 64 characters that the hasher recognises as the old
    // format is rehashed. Any other value goes straight to the generic save.
    if (!passwort.isEmpty() && passwort.size() < 64 && TKwPasswortHasher::IsAltesFormat(passwort)) {
        const QString homepage = obPerson->GetPasswortHomepage();
        // zurueck restores the values as they were before this save, both when the write fails
        // and, through the connection's undo list, on a later rollback.
        auto zurueck = [obPerson, passwort, homepage] {
            obPerson->SetPasswort(passwort);
            obPerson->SetPasswortHomepage(homepage);
        };
        obPerson->SetPasswort(m_obHasher.Hash(passwort));
        // An existing homepage digest is kept; only an empty one is filled from the plain password
        // before that password is replaced.
        if (homepage.isEmpty())
            obPerson->SetPasswortHomepage(TKwHelper::GetPasswortHash(passwort));
        try {
            TKwDBTable<TKwBoPerson>::Save(obPerson);
        } catch (...) {
            zurueck();
            throw;
        }
        // Registered only after the write succeeded, because the surrounding transaction may still
        // roll back later.
        Connection().AddUndo(zurueck);
        return;
    }
    TKwDBTable<TKwBoPerson>::Save(obPerson);
}

// ---------------------------------------------------------------- small tables

TKwDBTableWohngruppe::TKwDBTableWohngruppe(TOwnDbConnection& c)
    : TKwDBTable<TKwBoWohngruppe>(c, QStringLiteral("Wohngruppe"), QStringLiteral("TKwDBTableWohngruppe"),
                                  {KW_COL_STR(TKwBoWohngruppe, "Name", 30, GetName, SetName)})
{
}

TKwDBTableGruppe::TKwDBTableGruppe(TOwnDbConnection& c)
    : TKwDBTable<TKwBoGruppe>(c, QStringLiteral("Gruppe"), QStringLiteral("TKwDBTableGruppe"),
                              {KW_COL_STR(TKwBoGruppe, "Name", 30, GetName, SetName),
                               KW_COL_BOOL(TKwBoGruppe, "MitOnline", GetMitOnline, SetMitOnline)})
{
}

TKwDBTableGruppePerson::TKwDBTableGruppePerson(TOwnDbConnection& c)
    : TKwDBTable<TKwBoGruppePerson>(
          c, QStringLiteral("GruppePerson"), QStringLiteral("TKwDBTableGruppePerson"),
          {KW_COL_INT(TKwBoGruppePerson, "FK_GruppeID", Integer, GetGruppeID, SetGruppeID),
           KW_COL_INT(TKwBoGruppePerson, "FK_PersonID", Integer, GetPersonID, SetPersonID),
           KW_COL_INT(TKwBoGruppePerson, "Typ", SmallInt, GetTyp, SetTyp)},
          {{QStringLiteral("idxFremdKey"), QStringLiteral("FK_GruppeID, FK_PersonID")}})
{
    // Written only together with its owner, whose row carries the check.
    SetKonfliktPruefen(false);
}

void TKwDBTableGruppePerson::LoadGruppe(qint32 iGruppeID, TKwBoGruppePersonListe& obListe)
{
    // The id binds to ?1 in the fragment that the generic Load places after WHERE.
    Load(obListe, QStringLiteral("FK_GruppeID=?1"), {iGruppeID});
}

TKwDBTableEula::TKwDBTableEula(TOwnDbConnection& c)
    : TKwDBTable<TKwBoEula>(c, QStringLiteral("Eula"), QStringLiteral("TKwDBTableEula"),
                            {KW_COL_DT(TKwBoEula, "Version", Float, GetVersion, SetVersion)})
{
}

// ---------------------------------------------------------------- notes

TKwDBTableJournal::TKwDBTableJournal(TOwnDbConnection& c)
    : TKwDBTable<TKwBoJournal>(
          c, QStringLiteral("Journal"), QStringLiteral("TKwDBTableJournal"),
          {KW_COL_STR(TKwBoJournal, "Titel", 80, GetTitel, SetTitel),
           KW_COL_MEMO(TKwBoJournal, "Notiz", GetNotiz, SetNotiz),
           KW_COL_INT(TKwBoJournal, "JournalTyp", Integer, GetTyp, SetTyp),
           KW_COL_DT(TKwBoJournal, "ErfassungDatum", DateTime, GetErfassungsDatum, SetErfassungsDatum),
           KW_COL_DT(TKwBoJournal, "JournalDatum", DateTime, GetNotizDatum, SetNotizDatum),
           KW_COL_INT(TKwBoJournal, "ErfasserID", Integer, GetErfasserID, SetErfasserID),
           KW_COL_BOOL(TKwBoJournal, "AlleKinder", GetAlleKinder, SetAlleKinder),
           KW_COL_INT(TKwBoJournal, "FK_EinstufungID", Integer, GetEinstufungID, SetEinstufungID),
           KW_COL_INT(TKwBoJournal, "Einstufungswert", SmallInt, GetEinstufungsWert, SetEinstufungsWert),
           KW_COL_INT(TKwBoJournal, "BeziehungTyp", SmallInt, GetBeziehungTyp, SetBeziehungTyp),
           KW_COL_INT(TKwBoJournal, "FK_JournalVorlageID", Integer, GetVorlageID, SetVorlageID)},
          // The statistics count per rating and per author from these
          // alone, without reading the entries' texts.
          {{QStringLiteral("idxEinstufung"), QStringLiteral("FK_EinstufungID, DbStatus, JournalDatum")},
           {QStringLiteral("idxErfasser"), QStringLiteral("ErfasserID, ErfassungDatum")}})
{
}

// The three rating columns come in one step and are set to 0 in existing rows. The template link
// follows as its own step, then KampagneNr is dropped. IndexStep runs last, after the
// FK_EinstufungID column used by idxEinstufung exists.
void TKwDBTableJournal::ExecuteUpdate()
{
    AddColumnsStep({{QStringLiteral("FK_EinstufungID"), TOwnDbType::Integer},
                    {QStringLiteral("Einstufungswert"), TOwnDbType::SmallInt},
                    {QStringLiteral("BeziehungTyp"), TOwnDbType::SmallInt}},
                   QStringLiteral(" set FK_EinstufungID=0, Einstufungswert=0, BeziehungTyp=0"));
    AddColumnsStep({{QStringLiteral("FK_JournalVorlageID"), TOwnDbType::Integer}},
                   QStringLiteral(" set FK_JournalVorlageID=0"));
    DropColumnStep(QStringLiteral("KampagneNr"));
    IndexStep();
}

namespace {
// The save steps of journals and their children are traced at debug level.
template <class T> void TracedSave(TKwDBTable<T>& table, T* ob, const QString& sLabel)
{
    // The label is the table's class name, so the traces of journals and of their children are
    // told apart.
    auto log = [&](const char* text) {
        TOwnLogger::GetLogger(sLabel).Log(QString::fromLatin1(text), TOwnLogLevel::debug);
    };
    log("Save: Start");
    log("Save: vor Daten abfüllen");
    // The values are gathered between their own markers, so the trace separates gathering them
    // from the write.
    const QVariantList values = table.Values(*ob);
    log("Save: nach Daten abfüllen");
    log("Save: vor Post");
    // The same SaveRow call that the generic Save makes, with the current user's id.
    table.SaveRow(ob, values, TKwUserManager::GetInstance().GetCurrentUserID());
    log("Save: nach Post");
    log("Save: Ende");
}
} // namespace

void TKwDBTableJournal::Save(TKwBoJournal* obJournal)
{
    TracedSave(*this, obJournal, ClassName());
}

TKwDBTableJournalKind::TKwDBTableJournalKind(TOwnDbConnection& c)
    : TKwDBTable<TKwBoJournalKind>(
          c, QStringLiteral("JournalKind"), QStringLiteral("TKwDBTableJournalKind"),
          {KW_COL_INT(TKwBoJournalKind, "FK_JournalID", Integer, GetJournalID, SetJournalID),
           KW_COL_INT(TKwBoJournalKind, "FK_KindID", Integer, GetKindID, SetKindID),
           KW_COL_INT(TKwBoJournalKind, "FK_WohngruppeID", Integer, GetWohngruppeID, SetWohngruppeID)},
          {{QStringLiteral("idxFremdKey"), QStringLiteral("FK_JournalID, FK_KindID")},
           // The entries of one child (report) and the count per child
           // (statistics).
           {QStringLiteral("idxKind"), QStringLiteral("FK_KindID, DbStatus, ModifyDatum")}})
{
    // Written only together with its owner, whose row carries the check.
    SetKonfliktPruefen(false);
}

void TKwDBTableJournalKind::ExecuteUpdate()
{
    // Existing links get group 1, as existing persons do.
    AddColumnsStep({{QStringLiteral("FK_WohngruppeID"), TOwnDbType::Integer}},
                   QStringLiteral(" set FK_WohngruppeID=1"));
    // Runs after the column step, like the journal's index step.
    IndexStep();
}

void TKwDBTableJournalKind::Save(TKwBoJournalKind* obJournalKind)
{
    TracedSave(*this, obJournalKind, ClassName());
}

TKwDBTableJournalVorlage::TKwDBTableJournalVorlage(TOwnDbConnection& c)
    : TKwDBTable<TKwBoJournalVorlage>(
          c, QStringLiteral("JournalVorlage"), QStringLiteral("TKwDBTableJournalVorlage"),
          {KW_COL_STR(TKwBoJournalVorlage, "Titel", 80, GetTitel, SetTitel),
           KW_COL_MEMO(TKwBoJournalVorlage, "Notiz", GetNotiz, SetNotiz),
           KW_COL_INT(TKwBoJournalVorlage, "JournalTyp", Integer, GetTyp, SetTyp),
           KW_COL_INT(TKwBoJournalVorlage, "FK_EinstufungID", Integer, GetEinstufungID, SetEinstufungID)})
{
}

void TKwDBTableJournalVorlage::ExecuteUpdate()
{
    AddColumnsStep({{QStringLiteral("FK_EinstufungID"), TOwnDbType::Integer}},
                   QStringLiteral(" set FK_EinstufungID=0"));
    DropColumnStep(QStringLiteral("KampagneNr"));
}

TKwDBTableQuali::TKwDBTableQuali(TOwnDbConnection& c)
    : TKwDBTable<TKwBoQuali>(
          c, QStringLiteral("Quali"), QStringLiteral("TKwDBTableQuali"),
          {KW_COL_STR(TKwBoQuali, "Titel", 80, GetTitel, SetTitel),
           KW_COL_MEMO(TKwBoQuali, "Notiz", GetNotiz, SetNotiz),
           KW_COL_INT(TKwBoQuali, "QualiTyp", Integer, GetTyp, SetTyp),
           KW_COL_DT(TKwBoQuali, "ErfassungDatum", DateTime, GetErfassungsDatum, SetErfassungsDatum),
           KW_COL_DT(TKwBoQuali, "QualiDatum", DateTime, GetNotizDatum, SetNotizDatum),
           KW_COL_INT(TKwBoQuali, "ErfasserID", Integer, GetErfasserID, SetErfasserID),
           KW_COL_INT(TKwBoQuali, "MitarbeiterID", Integer, GetMitarbeiterID, SetMitarbeiterID),
           KW_COL_INT(TKwBoQuali, "FK_EinstufungID", Integer, GetEinstufungID, SetEinstufungID),
           KW_COL_INT(TKwBoQuali, "Einstufungswert", SmallInt, GetEinstufungsWert, SetEinstufungsWert),
           KW_COL_INT(TKwBoQuali, "FK_QualiVorlageID", Integer, GetVorlageID, SetVorlageID)})
{
}

// Same pattern as the journal: the rating and template columns default to 0 and KampagneNr goes.
// No extra indexes are declared, so there is no index step.
void TKwDBTableQuali::ExecuteUpdate()
{
    AddColumnsStep({{QStringLiteral("FK_EinstufungID"), TOwnDbType::Integer},
                    {QStringLiteral("Einstufungswert"), TOwnDbType::SmallInt}},
                   QStringLiteral(" set FK_EinstufungID=0, Einstufungswert=0"));
    AddColumnsStep({{QStringLiteral("FK_QualiVorlageID"), TOwnDbType::Integer}},
                   QStringLiteral(" set FK_QualiVorlageID=0"));
    DropColumnStep(QStringLiteral("KampagneNr"));
}

TKwDBTableQualiVorlage::TKwDBTableQualiVorlage(TOwnDbConnection& c)
    : TKwDBTable<TKwBoQualiVorlage>(
          c, QStringLiteral("QualiVorlage"), QStringLiteral("TKwDBTableQualiVorlage"),
          {KW_COL_STR(TKwBoQualiVorlage, "Titel", 80, GetTitel, SetTitel),
           KW_COL_MEMO(TKwBoQualiVorlage, "Notiz", GetNotiz, SetNotiz),
           KW_COL_INT(TKwBoQualiVorlage, "QualiTyp", Integer, GetTyp, SetTyp),
           KW_COL_INT(TKwBoQualiVorlage, "FK_EinstufungID", Integer, GetEinstufungID, SetEinstufungID)})
{
}

void TKwDBTableQualiVorlage::ExecuteUpdate()
{
    AddColumnsStep({{QStringLiteral("FK_EinstufungID"), TOwnDbType::Integer}},
                   QStringLiteral(" set FK_EinstufungID=0"));
    DropColumnStep(QStringLiteral("KampagneNr"));
}

TKwDBTableNotizTitel::TKwDBTableNotizTitel(TOwnDbConnection& c)
    : TKwDBTable<TKwBoNotizTitel>(
          c, QStringLiteral("NotizTitel"), QStringLiteral("TKwDBTableNotizTitel"),
          {KW_COL_STR(TKwBoNotizTitel, "Titel", 80, GetTitel, SetTitel),
           KW_COL_INT(TKwBoNotizTitel, "TitelOwnerID", Integer, GetTitelOwnerID, SetTitelOwnerID),
           KW_COL_INT(TKwBoNotizTitel, "Reihenfolge", Integer, GetReihenfolge, SetReihenfolge),
           KW_COL_INT(TKwBoNotizTitel, "Typ", Integer, GetTyp, SetTyp)})
{
}

TKwDBTableEinstufung::TKwDBTableEinstufung(TOwnDbConnection& c)
    : TKwDBTable<TKwBoEinstufung>(
          c, QStringLiteral("Einstufung"), QStringLiteral("TKwDBTableEinstufung"),
          {KW_COL_STR(TKwBoEinstufung, "Name", 30, GetName, SetName),
           KW_COL_MEMO(TKwBoEinstufung, "Beschreibung", GetBeschreibung, SetBeschreibung),
           KW_COL_INT(TKwBoEinstufung, "Farbe", Integer, GetFarbe, SetFarbe),
           KW_COL_INT(TKwBoEinstufung, "Einstufungswert", SmallInt, GetEinstufungsWert, SetEinstufungsWert)})
{
}

// ---------------------------------------------------------------- attachments

TKwDBTableAnhangMeta::TKwDBTableAnhangMeta(TOwnDbConnection& c)
    : TKwDBTable<TKwBoAnhangMeta>(
          c, QStringLiteral("AnhangMeta"), QStringLiteral("TKwDBTableAnhangMeta"),
          {KW_COL_INT(TKwBoAnhangMeta, "ObjektTyp", SmallInt, GetObjektTyp, SetObjektTyp),
           KW_COL_INT(TKwBoAnhangMeta, "FK_ObjektID", Integer, GetObjektID, SetObjektID),
           KW_COL_INT(TKwBoAnhangMeta, "DokumentTyp", Integer, GetDokumentTyp, SetDokumentTyp),
           KW_COL_STR(TKwBoAnhangMeta, "Dateiname", 100, GetDateiname, SetDateiname),
           KW_COL_INT(TKwBoAnhangMeta, "Dateigroesse", Integer, GetDateigroesse, SetDateigroesse),
           KW_COL_DT(TKwBoAnhangMeta, "Dateidatum", DateTime, GetDateidatum, SetDateidatum),
           KW_COL_INT(TKwBoAnhangMeta, "FK_DbNummer", Integer, GetFK_DbNummer, SetFK_DbNummer),
           KW_COL_INT(TKwBoAnhangMeta, "FK_DbID", Integer, GetFK_DbId, SetFK_DbId),
           KW_COL_STR(TKwBoAnhangMeta, "Sha256", 64, GetSha256, SetSha256)})
{
    // Written only together with its owner, whose row carries the check.
    SetKonfliktPruefen(false);
}

void TKwDBTableAnhangMeta::ExecuteUpdate()
{
    AddColumnsStep({{QStringLiteral("DokumentTyp"), TOwnDbType::Integer}}, QString());
    // Older attachments keep an empty digest: they are opened unchecked.
    AddColumnsStep({{QStringLiteral("Sha256"), TOwnDbType::String, 64}}, QStringLiteral(" set Sha256=''"));
}

// A single blob column; the base columns come from the shared part. The getter compresses and the
// setter inflates, so objects only ever hold the plain bytes. sSchema places the table in its
// attached database.
TKwDBTableAnhang::TKwDBTableAnhang(TOwnDbConnection& c, const QString& sSchema)
    : TKwDBTable<TKwBoAnhang>(
          c, QStringLiteral("Anhang"), QStringLiteral("TKwDBTableAnhang"),
          {{{QStringLiteral("DateiStream"), TOwnDbType::Blob},
            [](const TKwBoAnhang& o) { return QVariant(Compress(o.GetDaten())); },
            [](TKwBoAnhang& o, const QVariant& v) { o.SetDaten(Uncompress(v.toByteArray())); }}},
          {}, sSchema)
{
    // Written only together with its owner, whose row carries the check.
    SetKonfliktPruefen(false);
}

qint32 TKwDBTableAnhang::InsertContent(const QByteArray& arDaten)
{
    // One timestamp serves both CreateDatum and ModifyDatum, bound once as ?3.
    const double now = TOwnClock::NowDt();
    TOwnDbStatement stmt(
        Connection(), QStringLiteral("INSERT INTO %1 (\"DateiStream\", DbStatus, CreateDatum, ModifyDatum, "
                                     "ModifyUser) VALUES (?1, ?2, ?3, ?3, ?4);")
                          .arg(QualifiedName()));
    // Written with its own INSERT rather than SaveRow, and it returns the new row's id, the id
    // that Load and Delete take.
    stmt.Bind(1, Compress(arDaten));
    stmt.Bind(2, TOwnBoBasic::kDbStatusGespeichert);
    stmt.Bind(3, now);
    stmt.Bind(4, TKwUserManager::GetInstance().GetCurrentUserID());
    stmt.Execute();
    // LastInsertId is narrowed to 32 bits to match the qint32 ids used elsewhere.
    return static_cast<qint32>(Connection().LastInsertId());
}

QByteArray TKwDBTableAnhang::Compress(const QByteArray& arDaten)
{
    // compressBound gives the largest possible output, so one call is enough. size then holds the
    // bytes actually written, and the buffer is cut to that length. Level 9 is zlib's strongest
    // compression.
    uLongf size = compressBound(static_cast<uLong>(arDaten.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int rc =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(arDaten.constData()), static_cast<uLong>(arDaten.size()), 9);
    if (rc != Z_OK)
        throw EOwnException(QStringLiteral("Der Anhang konnte nicht komprimiert werden (zlib %1).").arg(rc));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray TKwDBTableAnhang::Uncompress(const QByteArray& arStream)
{
    // An empty stream is taken as empty content, without calling zlib.
    if (arStream.isEmpty())
        return QByteArray();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw EOwnException(QStringLiteral("Der Anhang konnte nicht entpackt werden."));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(arStream.constData()));
    zs.avail_in = static_cast<uInt>(arStream.size());
    // Inflate straight into the result, doubling it when it runs full:
    // attachments are megabytes, and copying chunks costs as much as inflating.
    QByteArray out(qMax<qsizetype>(arStream.size() * 4, 1 << 16), Qt::Uninitialized);
    qsizetype produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // The buffer grows only when it is exactly full, doubling each time.
        if (produced == out.size())
            out.resize(out.size() * 2);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        // avail_out is a 32-bit count, so a single call is given at most 1 GiB of room.
        zs.avail_out = static_cast<uInt>(qMin<qsizetype>(out.size() - produced, 1 << 30));
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        // produced grows by what this call wrote.
        produced += static_cast<qsizetype>(before - zs.avail_out);
        // Z_BUF_ERROR with input left and the buffer full only means no room. With no input left
        // it means the stream ended early: the loop stops and the check below throws.
        if (rc == Z_BUF_ERROR && zs.avail_in > 0 && produced == out.size())
            rc = Z_OK; // only out of room: grow and go on
    }
    // The result is cut to the bytes produced, and zlib's state is freed before the outcome is
    // judged, on the normal path and before the throw alike.
    out.resize(produced);
    inflateEnd(&zs);
    // Anything other than a complete stream, such as a data error or truncated input, is reported
    // as damage.
    if (rc != Z_STREAM_END)
        throw EOwnException(
            QStringLiteral("Der gespeicherte Anhang ist beschädigt und kann nicht gelesen werden."));
    return out;
}

// ---------------------------------------------------------------- settings

TKwDBTableAnmeldung::TKwDBTableAnmeldung(TOwnDbConnection& c)
    : TOwnDBTableBasic(c, QStringLiteral("Anmeldung"), QStringLiteral("idxPrimary"))
{
}

// Declared for the base class. The table itself is created by the hand-written statement below,
// where PersonID is the primary key that the upsert's conflict clause needs.
QList<TOwnDbColumnDef> TKwDBTableAnmeldung::Columns() const
{
    return {{QStringLiteral("PersonID"), TOwnDbType::Integer},
            {QStringLiteral("Fehlversuche"), TOwnDbType::Integer},
            {QStringLiteral("LetzterFehlversuch"), TOwnDbType::DateTime}};
}

void TKwDBTableAnmeldung::CreateDbTable()
{
    Connection().Exec(QStringLiteral("CREATE TABLE %1 (\"PersonID\" INTEGER PRIMARY KEY, \"Fehlversuche\" "
                                     "INTEGER, \"LetzterFehlversuch\" REAL);")
                          .arg(QualifiedName()));
}

// A person with no row gets a default-constructed TStand.
TKwDBTableAnmeldung::TStand TKwDBTableAnmeldung::Lesen(qint32 iPersonID)
{
    TOwnDbStatement stmt(Connection(),
                         QStringLiteral("SELECT \"Fehlversuche\", \"LetzterFehlversuch\" FROM %1 WHERE "
                                        "\"PersonID\"=?1;")
                             .arg(QualifiedName()));
    stmt.Bind(1, iPersonID);
    TStand stand;
    if (stmt.Step()) {
        stand.iFehlversuche = static_cast<qint32>(stmt.Int(0));
        stand.dtLetzterFehlversuch = stmt.Double(1);
    }
    return stand;
}

TKwDBTableAnmeldung::TStand TKwDBTableAnmeldung::Fehlversuch(qint32 iPersonID, TDateTime dtJetzt)
{
    TStand stand;
    // Counted in the database: two workstations counting at once both count.
    Connection().WriteWithLockRetry(TOwnDbWriteKind::Edit, [&] {
        TOwnDbTransaction tx(Connection(), TOwnDbWriteKind::Edit);
        // The upsert starts a new person at 1, and otherwise adds 1 to the count and stores the
        // new time.
        TOwnDbStatement stmt(
            Connection(),
            QStringLiteral("INSERT INTO %1 AS a (\"PersonID\", \"Fehlversuche\", \"LetzterFehlversuch\") "
                           "VALUES (?1, 1, ?2) ON CONFLICT(\"PersonID\") DO UPDATE SET \"Fehlversuche\"="
                           "a.\"Fehlversuche\" + 1, \"LetzterFehlversuch\"=excluded.\"LetzterFehlversuch\";")
                .arg(QualifiedName()));
        stmt.Bind(1, iPersonID);
        stmt.Bind(2, dtJetzt);
        stmt.Execute();
        // Read back inside the same transaction, so the count returned includes this attempt and
        // every one counted before it.
        stand = Lesen(iPersonID);
        tx.Commit();
    });
    return stand;
}

void TKwDBTableAnmeldung::Zuruecksetzen(qint32 iPersonID)
{
    // Deleting the row resets the count: the next Lesen finds no row.
    Connection().WriteWithLockRetry(TOwnDbWriteKind::Delete, [&] {
        TOwnDbTransaction tx(Connection(), TOwnDbWriteKind::Delete);
        TOwnDbStatement stmt(Connection(),
                             QStringLiteral("DELETE FROM %1 WHERE \"PersonID\"=?1;").arg(QualifiedName()));
        stmt.Bind(1, iPersonID);
        stmt.Execute();
        tx.Commit();
    });
}

TKwDBTableEinstellungen::TKwDBTableEinstellungen(TOwnDbConnection& c)
    : TOwnDBTableBasic(c, QStringLiteral("Einstellungen"), QStringLiteral("idxPrimary"))
{
}

QList<TOwnDbColumnDef> TKwDBTableEinstellungen::Columns() const
{
    return {{QStringLiteral("Key"), TOwnDbType::String, 40},
            {QStringLiteral("Value"), TOwnDbType::String, 100}};
}

void TKwDBTableEinstellungen::CreateDbTable()
{
    // Key is the primary key that the upserts in this file conflict on.
    Connection().Exec(
        QStringLiteral("CREATE TABLE %1 (\"Key\" VARCHAR(40) PRIMARY KEY, \"Value\" VARCHAR(100), "
                       "\"Aenderung\" INTEGER);")
            .arg(QualifiedName()));
    CreateIndexes();
}

void TKwDBTableEinstellungen::Load(TKwBoEinstellungen& obEinstellungen)
{
    TOwnDbStatement stmt(Connection(),
                         QStringLiteral("SELECT \"Key\", \"Value\" FROM %1;").arg(QualifiedName()));
    // Keys without a row leave the object's value as it was.
    while (stmt.Step())
        obEinstellungen.SetStorageValue(stmt.Text(0), stmt.Text(1));
}

namespace {
const QString kNummerKey = QStringLiteral("AnhangDbNummer");
}

// Example: stored 12 and new 9 are both all digits and 12 is longer, so 12 stays. Stored 12 and
// new 13 have the same length and 12 is not greater, so 13 is written. Same-length digit strings
// compare as text, which matches their numeric order. A stored value with a letter fails the digit
// test and is replaced.
QString TKwDBTableEinstellungen::WachsendeNummerSql() const
{
    // The attachment database number only ever grows: a workstation that
    // still has an older one never writes it over the newer number another
    // one stored (a stored value that is no number is replaced).
    return QStringLiteral(
               "INSERT INTO %1 AS e (\"Key\", \"Value\") VALUES (?1, ?2) ON CONFLICT(\"Key\") DO UPDATE "
               "SET \"Value\"=excluded.\"Value\" WHERE NOT (e.\"Value\" <> '' AND "
               "trim(e.\"Value\", '0123456789') = '' AND (length(e.\"Value\") > "
               "length(excluded.\"Value\") OR (length(e.\"Value\") = length(excluded.\"Value\") AND "
               "e.\"Value\" > excluded.\"Value\")));")
        .arg(QualifiedName());
}

void TKwDBTableEinstellungen::UndoBeiRollback(TKwBoEinstellungen& obEinstellungen)
{
    // The snapshots are captured by value and the object by reference, so the object must live as
    // long as the undo entry can run.
    const auto before = obEinstellungen.GetStoredValues();
    const qint32 nummerVorher = obEinstellungen.GetAnhangDbNummer();
    Connection().AddUndo([&obEinstellungen, before, nummerVorher] {
        obEinstellungen.ResetStoredValues(before);
        obEinstellungen.SetAnhangDbNummer(nummerVorher);
    });
}

void TKwDBTableEinstellungen::NummerZuruecklesen(TKwBoEinstellungen& obEinstellungen)
{
    // Where the stored number is the newer one, this workstation goes on
    // with it.
    TOwnDbStatement gespeichert(
        Connection(), QStringLiteral("SELECT \"Value\" FROM %1 WHERE \"Key\"=?1;").arg(QualifiedName()));
    gespeichert.Bind(1, kNummerKey);
    // When there is no row, the object's number stays untouched.
    if (gespeichert.Step())
        obEinstellungen.SetStorageValue(kNummerKey, gespeichert.Text(0));
}

void TKwDBTableEinstellungen::PruefeUnveraendert(TKwBoEinstellungen& obEinstellungen,
                                                 const QList<QPair<QString, QString>>& arNeu,
                                                 const QString& sAusgenommen)
{
    // A row this workstation changes must still hold what it last read or
    // stored (a row never stored reads as its default): another
    // workstation's choice is never written over unseen.
    const auto standard = TKwBoEinstellungen().GetStorageValues();
    const auto gelesen = obEinstellungen.GetStoredValues();
    // Finds the value for a key in a list of pairs; when the key is absent it returns false and
    // leaves sWert untouched.
    auto wertIn = [](const QList<QPair<QString, QString>>& arWerte, const QString& sKey, QString& sWert) {
        for (const auto& kv : arWerte)
            if (kv.first == sKey) {
                sWert = kv.second;
                return true;
            }
        return false;
    };
    TOwnDbStatement lesen(Connection(),
                          QStringLiteral("SELECT \"Value\" FROM %1 WHERE \"Key\"=?1;").arg(QualifiedName()));
    QList<QPair<QString, QString>> anderswo;
    for (const auto& kv : arNeu) {
        if (kv.first == sAusgenommen)
            continue;
        QString vorher;
        if (!wertIn(gelesen, kv.first, vorher))
            wertIn(standard, kv.first, vorher);
        QString jetzt;
        // One statement serves every key, so it is reset before each new binding.
        lesen.Reset();
        lesen.Bind(1, kv.first);
        if (lesen.Step())
            jetzt = lesen.Text(0);
        else
            wertIn(standard, kv.first, jetzt);
        // the same choice made on both is no conflict
        if (jetzt != OwnText::OhneSteuerzeichen(vorher) && jetzt != vorher &&
            jetzt != OwnText::OhneSteuerzeichen(kv.second))
            anderswo.append({kv.first, jetzt});
    }
    if (!anderswo.isEmpty())
        throw EOwnKonflikt(
            QStringLiteral("Die Einstellungen wurden inzwischen an einem anderen Arbeitsplatz geändert. "
                           "Ihre Auswahl wurde nicht gespeichert und wird wieder angezeigt: speichern Sie "
                           "noch einmal, um sie trotzdem zu übernehmen, oder brechen Sie ab."),
            [&obEinstellungen, anderswo] { obEinstellungen.SetStoredValues(anderswo); });
}

void TKwDBTableEinstellungen::Save(TKwBoEinstellungen& obEinstellungen)
{
    // Only what changed: the other rows may meanwhile hold what another
    // workstation stored.
    const auto values = obEinstellungen.GetChangedStorageValues();
    if (values.isEmpty())
        return;
    // Every pair is validated before the transaction opens.
    for (const auto& kv : values)
        CheckValues({kv.first, kv.second});
    TOwnDbTransaction tx(Connection(), TOwnDbWriteKind::Edit);
    // The number key is left out of this check, because the growing rule decides whether it is
    // written.
    PruefeUnveraendert(obEinstellungen, values, kNummerKey);
    TOwnDbStatement stmt(Connection(),
                         QStringLiteral("INSERT INTO %1 (\"Key\", \"Value\") VALUES (?1, ?2) "
                                        "ON CONFLICT(\"Key\") DO UPDATE SET \"Value\"=excluded.\"Value\";")
                             .arg(QualifiedName()));
    TOwnDbStatement nummer(Connection(), WachsendeNummerSql());
    bool nummerGeschrieben = false;
    for (const auto& kv : values) {
        // The number goes through the growing statement; every other key goes through the plain
        // upsert.
        TOwnDbStatement& ziel = kv.first == kNummerKey ? nummer : stmt;
        nummerGeschrieben = nummerGeschrieben || kv.first == kNummerKey;
        ziel.Reset();
        ziel.Bind(1, kv.first);
        ziel.Bind(2, OwnText::OhneSteuerzeichen(kv.second));
        ziel.Execute();
        // Each written key is recorded with the connection as a change.
        Connection().MerkeAenderung({QualifiedName(), QStringLiteral("Key"), kv.first});
    }
    // The undo is registered before the stored values change, so it captures their state from
    // before this save.
    UndoBeiRollback(obEinstellungen);
    obEinstellungen.SetStoredValues(values);
    // The number is read back only when it was among the changes, since the database may have kept
    // a larger one.
    if (nummerGeschrieben)
        NummerZuruecklesen(obEinstellungen);
    tx.Commit();
}

qint32 TKwDBTableEinstellungen::LoadAnhangDbNummer()
{
    TOwnDbStatement stmt(Connection(),
                         QStringLiteral("SELECT \"Value\" FROM %1 WHERE \"Key\"=?1;").arg(QualifiedName()));
    stmt.Bind(1, kNummerKey);
    if (!stmt.Step())
        return 0;
    bool ok = false;
    // Example: " 7 " gives 7; an empty, non-numeric, zero or negative value gives 0.
    const qint32 nummer = stmt.Text(0).trimmed().toInt(&ok);
    return ok && nummer > 0 ? nummer : 0;
}

void TKwDBTableEinstellungen::SaveAnhangDbNummer(TKwBoEinstellungen& obEinstellungen, qint32 iNummer)
{
    // Same order as in Save: write with the growing rule, record the change, register the undo,
    // then take the stored number back.
    TOwnDbTransaction tx(Connection(), TOwnDbWriteKind::Edit);
    TOwnDbStatement stmt(Connection(), WachsendeNummerSql());
    stmt.Bind(1, kNummerKey);
    stmt.Bind(2, QString::number(iNummer));
    stmt.Execute();
    Connection().MerkeAenderung({QualifiedName(), QStringLiteral("Key"), kNummerKey});
    UndoBeiRollback(obEinstellungen);
    NummerZuruecklesen(obEinstellungen);
    tx.Commit();
}
