/*
 * Prints the notes about one person as a report, in two variants: the journal report reads journal
 * entries linked to a child, and the quali report reads quali entries by staff member. The setters
 * store the filters, and CollectData turns them through BuildSql into one parameterised statement.
 * That statement is built from the subclass's base query, its condition templates and its sort
 * order, and the subclass's LoadReportData fills its own result list with the rows. CreateHeader
 * and CreateMasterData then place columns whose [names] GetValue answers for the record at RecNo,
 * and BeforePrint shades every second data row. The values in arParameter must be appended in
 * exactly the order in which their ? places appear in the statement.
 */
#include "PrtNotiz.h"

#include "KwBoEinstufung.h"
#include "KwBoJournal.h"
#include "KwBoNotizVorlage.h"
#include "KwBoPerson.h"
#include "KwBoQuali.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnClock.h"

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

namespace {

// "?,?,?" for the ids, each bound as a number.
QString Plaetze(const TOwnIntList& obIDs, QVariantList& arParameter)
{
    // Appends one "?" and the matching id to arParameter at the same time, so the places line up
    // with the values bound before them. Example: ids {4, 9} give "?,?" and append 4, then 9.
    QStringList plaetze;
    for (qint32 id : obIDs) {
        plaetze.append(QStringLiteral("?"));
        arParameter.append(id);
    }
    return plaetze.join(QLatin1Char(','));
}

// The light face colour of the desktop's three-dimensional controls.
QColor HelleZeile()
{
    // Only a GUI application has a palette to ask; a process without one gets a fixed light grey.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Midlight);
    return QColor(0xE3, 0xE3, 0xE3);
}

} // namespace

TPrtNotiz::TPrtNotiz(TKwDataAccessor& obAccessor) : TPrtBasic(obAccessor) {}
TPrtNotiz::~TPrtNotiz() = default;

void TPrtNotiz::SetFilterPersonID(qint32 iID)
{
    // m_obPerson points into the program's person list and is nullptr for an unknown id, which
    // CollectData then binds as person id 0.
    m_obPerson = m_obAccessor.GetPersonListe().GetPersonWithNr(iID);
}

void TPrtNotiz::SetFilterDatum(TDateTime dtVon, TDateTime dtBis)
{
    // DateOf drops the time of day, so both bounds are whole days; BuildSql later widens the upper
    // one to the end of its day.
    m_dtDatumVon = OwnDateTime::DateOf(dtVon);
    m_dtDatumBis = OwnDateTime::DateOf(dtBis);
}

TKwPrtSql TPrtNotiz::BuildSql(qint32 iPersonID) const
{
    TKwPrtSql sql;
    // The person id goes first because the base query's own ? comes before every appended
    // condition. After it follow the type ids, the two dates, the template ids and the rating ids,
    // in the order their templates are appended below.
    sql.arParameter.append(iPersonID);
    QString bedingungen;
    if (!m_obNotizTypList.IsEmpty())
        bedingungen += GetTypFilter().arg(Plaetze(m_obNotizTypList, sql.arParameter));
    // The defaults 0 and kOpenEnd mean no date condition at all, and then no date values are bound
    // either.
    const bool unbegrenzt = m_dtDatumVon <= 0 && m_dtDatumBis >= OwnDateTime::kOpenEnd;
    if (!unbegrenzt) {
        // The stored dates carry the time of day: the last day counts up to
        // its end, so the bound is the start of the day after.
        bedingungen += GetDatumFilter();
        sql.arParameter.append(m_dtDatumVon);
        // Example: an upper day of 10.03. binds the start of 11.03., so an entry stored at 10.03.
        // 23:59 still passes the "< ?" test.
        sql.arParameter.append(m_dtDatumBis + 1.0);
    }
    if (!m_obVorlageList.IsEmpty())
        bedingungen += GetVorlageFilter().arg(Plaetze(m_obVorlageList, sql.arParameter));
    if (!m_obEinstufungList.IsEmpty())
        bedingungen += GetEinstufungFilter().arg(Plaetze(m_obEinstufungList, sql.arParameter));
    // The sort order follows all conditions, so every filter template must start with " AND".
    sql.sSql = GetGrundSql() + bedingungen + QLatin1Char(' ') + GetSortierung() + QLatin1Char(' ');
    return sql;
}

void TPrtNotiz::CollectData()
{
    // The journal of a child the user may not see has nothing to print.
    const bool verborgen = HatKinderSpalte() && m_obPerson && m_obSichtbarkeit &&
                           !m_obSichtbarkeit->IsKindSichtbar(m_obPerson->GetID());
    LoadReportData(BuildSql(m_obPerson && !verborgen ? m_obPerson->GetID() : 0));
}

QString TPrtNotiz::GetDateiName() const
{
    // The program's name without its folder and extension.
    const QString programm = QFileInfo(TKwHelper::GetApplName()).completeBaseName();
    const QString name =
        m_obPerson ? m_obPerson->GetName() + QStringLiteral("_") + m_obPerson->GetVorname() : QString();
    const QString zeit = TOwnClock::Now().toString(QStringLiteral("dd.MM.yyyy_HH.mm.ss"));
    QString datei = QStringLiteral("%1_%2_%3").arg(programm, name, zeit);
    // A name is typed by users: nothing in it may lead out of the folder.
    for (const QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u':'), QChar(0)})
        datei.replace(c, QLatin1Char('_'));
    return datei;
}

void TPrtNotiz::CreateHeader()
{
    TPrtBasic::CreateHeader();
    TRptBand& b = *m_frxHeaderBand;
    // The first row carries the person's name from 0 to 200. The column headings stand in the
    // second row, at y 20.
    b.AddText(QRectF(0, 0, 200, 20), QStringLiteral("[VornameName]"), true);
    const bool kinder = HatKinderSpalte();
    // These x positions must match those in CreateMasterData so that each heading stands over its
    // values. Example: with Erfasser, Titel starts at 340 and Notiz at 520 with width 530; without
    // it, Titel starts at 220 and Notiz at 400 with width 650. Notiz ends at 1050 either way.
    const double typLinks = kinder ? 170 : 100;
    const double titelLinks = m_fShowErfasser ? 340 : 220;
    const double notizLinks = m_fShowErfasser ? 520 : 400;
    const double notizBreite = m_fShowErfasser ? 530 : 650;
    b.AddText(QRectF(0, 20, 80, 20), QStringLiteral("Datum"), true);
    if (kinder)
        b.AddText(QRectF(80, 20, 90, 20), QStringLiteral("Kinder"), true);
    b.AddText(QRectF(typLinks, 20, 50, 20), QStringLiteral("Typ"), true);
    if (m_fShowErfasser)
        b.AddText(QRectF(220, 20, 120, 20), QStringLiteral("Erfasser"), true);
    b.AddText(QRectF(titelLinks, 20, 180, 20), QStringLiteral("Titel"), true);
    b.AddText(QRectF(notizLinks, 20, notizBreite, 20), QStringLiteral("Notiz"), true);
    // The print details start at 200, right where the name cell ends.
    AddDruckangaben(200);
}

QStringList TPrtNotiz::GetDruckFilter() const
{
    QString zeitraum;
    // 0 and kOpenEnd are the same "no bound" values that BuildSql tests, so the text shown matches
    // the condition that was run. Example: only a start day gives "ab <day>".
    const bool ab = m_dtDatumVon > 0;
    const bool bis = m_dtDatumBis < OwnDateTime::kOpenEnd;
    if (ab && bis)
        zeitraum = OwnDateTime::FormatDate(m_dtDatumVon) + QStringLiteral(" – ") +
                   OwnDateTime::FormatDate(m_dtDatumBis);
    else if (ab)
        zeitraum = QStringLiteral("ab ") + OwnDateTime::FormatDate(m_dtDatumVon);
    else if (bis)
        zeitraum = QStringLiteral("bis ") + OwnDateTime::FormatDate(m_dtDatumBis);
    else
        zeitraum = QStringLiteral("unbegrenzt");
    // An empty choice sets no condition; an id whose name is gone is
    // printed as its number rather than left out.
    auto namen = [](const TOwnIntList& obIDs, const std::function<QString(qint32)>& fnName) {
        // An empty list is printed as "alle" because BuildSql adds no condition for it.
        if (obIDs.IsEmpty())
            return QStringLiteral("alle");
        QStringList liste;
        for (qint32 id : obIDs) {
            const QString name = fnName(id);
            liste.append(name.isEmpty() ? QStringLiteral("Nr. %1").arg(id) : name);
        }
        return liste.join(QStringLiteral(", "));
    };
    // The list is fetched once; the lambda that captures it by reference runs inside this return
    // expression, while the reference is still valid.
    const TKwBoEinstufungListe& einstufungen = m_obAccessor.GetEinstufungListe();
    // Four lines in this order: Zeitraum, <Art>typen, Vorlagen, Einstufungen. Example:
    // "Journaltypen: alle".
    return {QStringLiteral("Zeitraum: ") + zeitraum,
            GetNotizArt() + QStringLiteral("typen: ") +
                namen(m_obNotizTypList,
                      [this](qint32 id) {
                          return TKwHelper::GetNotizTypTitel(m_obAccessor.GetNotizTitelListe(), id);
                      }),
            QStringLiteral("Vorlagen: ") +
                namen(m_obVorlageList, [this](qint32 id) { return GetVorlageName(id); }),
            QStringLiteral("Einstufungen: ") + namen(m_obEinstufungList, [&einstufungen](qint32 id) {
                const TKwBoEinstufung* einstufung = einstufungen.GetObjectWithNr(id);
                return einstufung ? einstufung->GetName() : QString();
            })};
}

void TPrtNotiz::CreateMasterData()
{
    // The base class creates m_frxMasterDatenBand, which is used below.
    TPrtBasic::CreateMasterData();
    TRptBand& b = *m_frxMasterDatenBand;
    const bool kinder = HatKinderSpalte();
    // Returns the text object just added so that a caller can set further flags. The reference
    // points into the band's list, so it is used before the next AddText, which may move the list.
    auto feld = [&b](double links, double breite, const QString& sVariable) -> TRptText& {
        TRptText& t = b.AddText(QRectF(links, 0, breite, 20), sVariable);
        // Every column wraps and grows: a report is never cut.
        t.fUmbruch = true;
        t.fWachsen = true;
        return t;
    };
    feld(0, 80, QStringLiteral("[JournalDatum]"));
    if (kinder)
        feld(80, 90, QStringLiteral("[Kinder]"));
    // A type's title is read as words: one is never broken, a long one
    // may reach into the free room beside the column.
    feld(kinder ? 170 : 100, 50, QStringLiteral("[Notiztyp]")).fWortGanz = true;
    if (m_fShowErfasser)
        feld(220, 120, QStringLiteral("[Erfasser]"));
    feld(m_fShowErfasser ? 340 : 220, 180, QStringLiteral("[Titel]"));
    feld(m_fShowErfasser ? 520 : 400, m_fShowErfasser ? 530 : 650, QStringLiteral("[Notiz]"));
}

std::optional<QString> TPrtNotiz::GetValue(const QString& sName)
{
    auto ist = [&sName](const char* szName) {
        return sName.compare(QLatin1String(szName), Qt::CaseInsensitive) == 0;
    };
    // The base class answers first, so a name it knows hides a name of the same spelling here.
    if (std::optional<QString> wert = TPrtBasic::GetValue(sName))
        return wert;
    // The name does not depend on a record, so it is answered before the range check; the header
    // is printed even when there are no records.
    if (ist("VornameName"))
        return m_obPerson ? m_obPerson->GetFullName() : QString();
    const int rec = RecNo();
    // With no records, or with RecNo out of range, the record columns get no answer and the engine
    // prints them empty.
    if (rec < 0 || rec >= GetRecordCount())
        return std::nullopt;
    const TKwBoNotiz* notiz = GetNotiz(rec);
    if (ist("JournalDatum"))
        return OwnDateTime::FormatDate(notiz->GetNotizDatum());
    // The quali report has no Kinder column, so this name falls through to no answer.
    if (ist("Kinder") && HatKinderSpalte())
        return GetKinder(rec);
    if (ist("Notiztyp"))
        return GetNotizTypText(notiz->GetTyp());
    if (ist("Erfasser")) {
        // An author id that is missing from the person list prints as empty text.
        const TKwBoPerson* erfasser = m_obAccessor.GetPersonListe().GetPersonWithNr(notiz->GetErfasserID());
        return erfasser ? erfasser->GetFullName() : QString();
    }
    if (ist("Titel"))
        return notiz->GetTitel();
    if (ist("Notiz"))
        return notiz->GetNotiz();
    return std::nullopt;
}

void TPrtNotiz::BeforePrint(TRptBand& obBand)
{
    // Only data rows are shaded; the header and footer bands keep their own colour.
    if (&obBand != m_frxMasterDatenBand)
        return;
    // Odd record numbers, that is the second, fourth and so on, get the light colour. The invalid
    // QColor() means no fill, since the engine fills only for a valid colour.
    obBand.SetFarbe(RecNo() % 2 == 1 ? HelleZeile() : QColor());
}

// ---------------------------------------------------------------- journal

TPrtJournal::TPrtJournal(TKwDataAccessor& obAccessor) : TPrtNotiz(obAccessor) {}
TPrtJournal::~TPrtJournal() = default;

QString TPrtJournal::GetDatumFilter() const
{
    // The two places take the start of the first day and the start of the day after the last.
    return QStringLiteral(" AND (j.JournalDatum >= ? AND j.JournalDatum < ?)");
}

QString TPrtJournal::GetVorlageFilter() const
{
    return QStringLiteral(" AND (j.FK_JournalVorlageID IN (%1))");
}

QString TPrtJournal::GetEinstufungFilter() const
{
    return QStringLiteral(" AND (j.FK_EinstufungID IN (%1))");
}

QString TPrtJournal::GetTypFilter() const
{
    return QStringLiteral(" AND (j.JournalTyp IN (%1))");
}

QString TPrtJournal::GetGrundSql() const
{
    // The entries linked to the child are chosen by the subquery; the join
    // brings every child of those entries under the …_1 names, so that the
    // "Kinder" column names all of them, not only the child printed for.
    return QStringLiteral(
        "SELECT j.*, jk.ID AS ID_1, jk.DbStatus AS DbStatus_1, jk.CreateDatum AS CreateDatum_1, "
        "jk.ModifyDatum AS ModifyDatum_1, jk.ModifyUser AS ModifyUser_1, jk.FK_JournalID, "
        "jk.FK_KindID, jk.FK_WohngruppeID FROM Journal j LEFT JOIN JournalKind jk ON "
        "(j.ID = jk.FK_JournalID) AND (jk.DbStatus <> 3) WHERE (j.ID IN (SELECT k.FK_JournalID FROM "
        "JournalKind k WHERE (k.FK_KindID = ?) AND (k.DbStatus <> 3))) AND (j.DbStatus <> 3)");
}

// j.ID and then jk.ID break ties, so the order is fixed and all rows of one entry stand next to
// each other.
QString TPrtJournal::GetSortierung() const
{
    return m_tSortierTyp == kwPrtNotizSortierTypDatumTyp
               ? QStringLiteral("ORDER BY j.JournalTyp ASC, j.JournalDatum ASC, j.ID ASC, jk.ID ASC")
               : QStringLiteral("ORDER BY j.JournalDatum ASC, j.ID ASC, jk.ID ASC");
}

void TPrtJournal::LoadReportData(const TKwPrtSql& obSql)
{
    // Each load replaces the earlier results; GetRecordCount returns 0 until the first load.
    m_obSqlResultList = std::make_unique<TKwBoJournalListe>();
    m_obAccessor.LoadJournalListeWithSQL(*m_obSqlResultList, obSql.sSql, obSql.arParameter, true, false);
}

const TKwBoNotiz* TPrtJournal::GetNotiz(int iIndex) const
{
    return m_obSqlResultList->GetJournal(iIndex);
}

QString TPrtJournal::GetNotizTypText(qint32 iTyp) const
{
    return TKwHelper::GetNotizTypTitelKurz(m_obAccessor.GetNotizTitelListe(), iTyp);
}

QString TPrtJournal::GetKinder(int iIndex) const
{
    const TKwBoJournal* journal = m_obSqlResultList->GetJournal(iIndex);
    // Every child is named when there is no visibility, when it does not restrict, or when the
    // entry concerns all children.
    if (!m_obSichtbarkeit || !m_obSichtbarkeit->IsEingeschraenkt() || journal->GetAlleKinder())
        return journal->GetJournalKindListe().GetAllKinderFullName(m_obAccessor.GetPersonListe(),
                                                                   journal->GetAlleKinder());
    // The other children the user may not see: their number only.
    QStringList namen;
    // Deleted links, and children missing from the person list, are neither named nor counted.
    int weitere = 0;
    for (const TKwBoJournalKind* link : journal->GetJournalKindListe())
        if (link->IsDbStatusNotDelete())
            if (const TKwBoPerson* kind = m_obAccessor.GetPersonListe().GetPersonWithNr(link->GetKindID())) {
                if (m_obSichtbarkeit->IsKindSichtbar(kind->GetID()))
                    namen.append(kind->GetFullName());
                else
                    ++weitere;
            }
    return TKwSichtbarkeit::NamenMitWeiteren(namen, weitere);
}

QString TPrtJournal::GetVorlageName(qint32 iID) const
{
    const TKwBoJournalVorlage* vorlage = m_obAccessor.GetJournalVorlageListe().GetObjectWithNr(iID);
    return vorlage ? vorlage->GetTitel() : QString();
}

int TPrtJournal::GetRecordCount() const
{
    // Before CollectData there is no list, so the report has no data rows.
    return m_obSqlResultList ? m_obSqlResultList->Count() : 0;
}

// ---------------------------------------------------------------- quali

TPrtQuali::TPrtQuali(TKwDataAccessor& obAccessor) : TPrtNotiz(obAccessor) {}
TPrtQuali::~TPrtQuali() = default;

QString TPrtQuali::GetDatumFilter() const
{
    return QStringLiteral(" AND (q.QualiDatum >= ? AND q.QualiDatum < ?)");
}

QString TPrtQuali::GetVorlageFilter() const
{
    return QStringLiteral(" AND (q.FK_QualiVorlageID IN (%1))");
}

QString TPrtQuali::GetEinstufungFilter() const
{
    return QStringLiteral(" AND (q.FK_EinstufungID IN (%1))");
}

QString TPrtQuali::GetTypFilter() const
{
    return QStringLiteral(" AND (q.QualiTyp IN (%1))");
}

QString TPrtQuali::GetGrundSql() const
{
    // The single place is the staff member's id, bound first by BuildSql.
    return QStringLiteral("SELECT q.* FROM Quali q WHERE (q.MitarbeiterID = ?) AND q.DbStatus <> 3");
}

QString TPrtQuali::GetSortierung() const
{
    // q.ID breaks ties between entries with the same type and date.
    return m_tSortierTyp == kwPrtNotizSortierTypDatumTyp
               ? QStringLiteral("ORDER BY q.QualiTyp ASC, q.QualiDatum ASC, q.ID ASC")
               : QStringLiteral("ORDER BY q.QualiDatum ASC, q.ID ASC");
}

void TPrtQuali::LoadReportData(const TKwPrtSql& obSql)
{
    m_obSqlResultList = std::make_unique<TKwBoQualiListe>();
    m_obAccessor.LoadQualiListeWithSQL(*m_obSqlResultList, obSql.sSql, obSql.arParameter);
}

const TKwBoNotiz* TPrtQuali::GetNotiz(int iIndex) const
{
    return m_obSqlResultList->GetItem(iIndex);
}

QString TPrtQuali::GetNotizTypText(qint32 iTyp) const
{
    // The quali report shows the full type title, whereas the journal report shows the short one.
    return TKwHelper::GetNotizTypTitel(m_obAccessor.GetNotizTitelListe(), iTyp);
}

QString TPrtQuali::GetVorlageName(qint32 iID) const
{
    const TKwBoQualiVorlage* vorlage = m_obAccessor.GetQualiVorlageListe().GetObjectWithNr(iID);
    return vorlage ? vorlage->GetTitel() : QString();
}

int TPrtQuali::GetRecordCount() const
{
    return m_obSqlResultList ? m_obSqlResultList->Count() : 0;
}
