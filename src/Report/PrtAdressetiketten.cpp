/*
 * Builds the address list report. CollectData loads the persons holding any chosen function, and
 * the header, the data band and GetValue lay out and fill four columns from that list. Without a
 * prior CollectData the report has no records, since GetRecordCount and GetValue read its list.
 * Visibility rules either drop a person or blank the address.
 */
#include "PrtAdressetiketten.h"

#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "OwnResource.h"

TPrtAdressetiketten::TPrtAdressetiketten(TKwDataAccessor& obAccessor) : TPrtBasic(obAccessor) {}
TPrtAdressetiketten::~TPrtAdressetiketten() = default;

void TPrtAdressetiketten::CollectData()
{
    // A fresh, empty list every time, so with no functions chosen the report has no records rather
    // than stale ones.
    m_obSqlResultList = std::make_unique<TKwBoPersonListe>();
    if (!m_obFunkList || m_obFunkList->IsEmpty())
        return;
    QStringList bedingungen;
    QVariantList muster;
    for (qint32 funktion : *m_obFunkList) {
        bedingungen.append(QStringLiteral("p.Funktionen like ?"));
        // One LIKE per function, its code padded to two digits and bound as a parameter: code 7
        // becomes "%07%".
        muster.append(QStringLiteral("%%1%").arg(funktion, 2, 10, QLatin1Char('0')));
    }
    // In German order on either engine; the same name by first name, then
    // in the order the persons were recorded.
    const QString sql =
        QStringLiteral("Select * FROM Person p WHERE (%1) AND (p.DbStatus <> 3)ORDER BY p.Name "
                       "COLLATE DEUTSCH ASC, p.Vorname COLLATE DEUTSCH ASC, p.ID ASC")
            .arg(bedingungen.join(QStringLiteral(" OR ")));
    m_obAccessor.LoadPersonListeWithSQL(*m_obSqlResultList, sql, muster);
    // The function text is a row of two-digit codes: "1011" holds 10 and 11
    // but matches "%01%" across their boundary. Only a code at its own
    // position counts.
    QList<qint32> gewaehlt = m_obFunkList->Items();
    // Runs backwards so that deleting a person does not shift the rows still to visit.
    for (int i = m_obSqlResultList->Count() - 1; i >= 0; --i) {
        TKwBoPerson* person = m_obSqlResultList->GetPerson(i);
        // Persons are dropped whose chosen functions are not at their own positions, or whom the
        // visibility rules hide.
        if (!person->IsFunktionSet(gewaehlt) ||
            (m_obSichtbarkeit && !m_obSichtbarkeit->IsPersonSichtbar(*person)))
            m_obSqlResultList->Delete(person);
    }
}

void TPrtAdressetiketten::CreateHeader()
{
    // The base sets up the title band; these captions sit on two lines at y 0 and 20, with the
    // columns starting at x 0, 200, 370 and 540.
    TPrtBasic::CreateHeader();
    TRptBand& b = *m_frxHeaderBand;
    b.AddText(QRectF(0, 0, 200, 20), QStringLiteral("Adressliste"), true);
    b.AddText(QRectF(0, 20, 200, 20), QStringLiteral("Name"), true);
    b.AddText(QRectF(200, 20, 170, 20), QStringLiteral("Strasse"), true);
    b.AddText(QRectF(370, 20, 170, 20), QStringLiteral("PLZ / Ort"), true);
    b.AddText(QRectF(540, 20, 300, 20), QStringLiteral("Funktion(en)"), true);
    // Called after the captions so that those on the second line move down when the print details
    // wrap.
    AddDruckangaben(200);
}

QStringList TPrtAdressetiketten::GetDruckFilter() const
{
    QStringList funktionen;
    if (m_obFunkList)
        for (qint32 funktion : *m_obFunkList)
            funktionen.append(LoadResourceText(100 + funktion));
    return {QStringLiteral("Funktionen: ") + funktionen.join(QStringLiteral(", "))};
}

void TPrtAdressetiketten::CreateMasterData()
{
    TPrtBasic::CreateMasterData();
    TRptBand& b = *m_frxMasterDatenBand;
    // Each field matches the header column at the same x position and width.
    auto feld = [&b](double links, double breite, const QString& sVariable) {
        TRptText& t = b.AddText(QRectF(links, 0, breite, 20), sVariable);
        // A long name or street wraps instead of being cut off.
        t.fUmbruch = true;
        t.fWachsen = true;
    };
    feld(0, 200, QStringLiteral("[Name]"));
    feld(200, 170, QStringLiteral("[Adresse]"));
    feld(370, 170, QStringLiteral("[PlzOrt]"));
    feld(540, 300, QStringLiteral("[Funktion]"));
}

std::optional<QString> TPrtAdressetiketten::GetValue(const QString& sName)
{
    // Names the base knows, such as Druckangaben, are answered first.
    if (std::optional<QString> wert = TPrtBasic::GetValue(sName))
        return wert;
    const int rec = RecNo();
    // Outside the records no value is given.
    if (rec < 0 || rec >= GetRecordCount())
        return std::nullopt;
    const TKwBoPerson* person = m_obSqlResultList->GetPerson(rec);
    auto ist = [&sName](const char* szName) {
        // Field names match without regard to case.
        return sName.compare(QLatin1String(szName), Qt::CaseInsensitive) == 0;
    };
    if (ist("Name"))
        return person->GetFullName();
    // An address the user may not see is printed empty.
    const bool adresse = !m_obSichtbarkeit || m_obSichtbarkeit->IsPersonendatenSichtbar(*person);
    if (ist("Adresse"))
        return adresse ? person->GetStrasse() : QString();
    if (ist("PlzOrt"))
        return adresse ? person->GetPLZ() + QLatin1Char(' ') + person->GetOrt() : QString();
    // The functions print even when the address is hidden.
    if (ist("Funktion"))
        return person->GetFunktionenAsString();
    return std::nullopt;
}

int TPrtAdressetiketten::GetRecordCount() const
{
    return m_obSqlResultList ? m_obSqlResultList->Count() : 0;
}
