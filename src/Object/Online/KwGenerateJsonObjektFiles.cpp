/*
 * Turns the accessor's lists into the one-line JSON arrays the homepage reads. Each Get…AsList
 * method walks one source (a list of the accessor, the given numbers or a fixed range), filters
 * it, and feeds each entry that passes to a local TJsonArray. That builder places the commas with
 * two flags, and Into then replaces the caller's list with the bracketed text. Every string value
 * goes through JsonString, so all files share one escaping. Apart from the accessor reference the
 * methods keep no state, so they can be called in any order.
 */
#include "KwGenerateJsonObjektFiles.h"

#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHomepagePasswort.h"

namespace {

// One array of objects, written member by member.
class TJsonArray
{
public:
    // Only the first object of the array goes without a leading comma. Resetting the member flag
    // lets each object's first member go without one too: three objects give {..},{..},{..}.
    void BeginObject()
    {
        m_sText += m_fErstesObjekt ? QStringLiteral("{") : QStringLiteral(",{");
        m_fErstesObjekt = false;
        m_fErstesMember = true;
    }
    void EndObject() { m_sText += QLatin1Char('}'); }
    // Numbers are written unquoted, so 42 gives "ID":42.
    void Member(const char* szName, qint32 iWert)
    {
        Name(szName);
        m_sText += QString::number(iWert);
    }
    void Member(const char* szName, const QString& sWert)
    {
        Name(szName);
        m_sText += TKwGenerateJsonObjektFiles::JsonString(sWert);
    }
    // Replaces the list's content by the one line of the array.
    void Into(QStringList& obListe) const
    {
        // Clearing first keeps the list at exactly one line even when the caller passes one that
        // holds text. An array with no objects gives the line [].
        obListe.clear();
        obListe.append(QLatin1Char('[') + m_sText + QLatin1Char(']'));
    }

private:
    // Writes the name and its colon, with a comma before every member but the first. Names are
    // written without escaping, so they must be plain literals without quotes or backslashes.
    void Name(const char* szName)
    {
        if (!m_fErstesMember)
            m_sText += QLatin1Char(',');
        m_fErstesMember = false;
        m_sText += QLatin1Char('"') + QLatin1String(szName) + QStringLiteral("\":");
    }

    QString m_sText;
    // Both flags start true so that the array and its first object open without a comma.
    bool m_fErstesObjekt = true;
    bool m_fErstesMember = true;
};

// A journal type is a title that is not deleted, has owner 0 and has type kwnaJournal. Titles with
// a non-zero owner are the titles that belong to such a type.
bool IstJournalTyp(const TKwBoNotizTitel* obTitel)
{
    return obTitel->IsDbStatusNotDelete() && obTitel->GetTitelOwnerID() == 0 &&
           obTitel->GetTyp() == kwnaJournal;
}

// A null pointer, from a number that matched no person, drops the entry before any dereference. So
// does a deleted person or one who has left.
bool IstAnwesend(const TKwBoPerson* obPerson)
{
    return obPerson && obPerson->IsDbStatusNotDelete() && obPerson->IsPersonNichtAusgetreten();
}

} // namespace

// Walks the text one UTF-16 unit at a time. The quote, backslash, solidus and the five listed
// control characters become two-character escapes, and every other unit is copied as it is,
// surrogate halves included. Example: a/"b gives "a\/\"b". The reservation covers only the two
// quotes, so each escape makes the string grow.
QString TKwGenerateJsonObjektFiles::JsonString(const QString& sText)
{
    QString result;
    result.reserve(sText.size() + 2);
    result += QLatin1Char('"');
    for (const QChar c : sText) {
        switch (c.unicode()) {
        case '"':
            result += QStringLiteral("\\\"");
            break;
        case '\\':
            result += QStringLiteral("\\\\");
            break;
        case '/':
            result += QStringLiteral("\\/");
            break;
        case 8:
            result += QStringLiteral("\\b");
            break;
        case 9:
            result += QStringLiteral("\\t");
            break;
        case 10:
            result += QStringLiteral("\\n");
            break;
        case 12:
            result += QStringLiteral("\\f");
            break;
        case 13:
            result += QStringLiteral("\\r");
            break;
        default:
            result += c;
        }
    }
    result += QLatin1Char('"');
    return result;
}

// One object per journal type, in the accessor's order: its ID, and its title as Value.
void TKwGenerateJsonObjektFiles::GetJournalTypAsList(QStringList& obListe) const
{
    TJsonArray json;
    for (const TKwBoNotizTitel* typ : m_obAccessor.GetNotizTitelListe()) {
        if (!IstJournalTyp(typ))
            continue;
        json.BeginObject();
        json.Member("ID", typ->GetID());
        json.Member("Value", typ->GetTitel());
        json.EndObject();
    }
    json.Into(obListe);
}

// A nested walk over the same list. For each journal type, every title that is not deleted and is
// owned by that type follows, so titles come grouped by type. A title owned by a deleted entry or
// by a non-journal entry is never written.
void TKwGenerateJsonObjektFiles::GetJournalTitelTypAsList(QStringList& obListe) const
{
    const TKwBoNotizTitelListe& liste = m_obAccessor.GetNotizTitelListe();
    TJsonArray json;
    for (const TKwBoNotizTitel* typ : liste) {
        if (!IstJournalTyp(typ))
            continue;
        for (const TKwBoNotizTitel* titel : liste) {
            if (!titel->IsDbStatusNotDelete() || titel->GetTitelOwnerID() != typ->GetID())
                continue;
            json.BeginObject();
            json.Member("ID", titel->GetID());
            json.Member("Value", titel->GetTitel());
            // Links each title to the ID of its type in the journal type file.
            json.Member("FK_JournalID", typ->GetID());
            json.EndObject();
        }
    }
    json.Into(obListe);
}

void TKwGenerateJsonObjektFiles::GetEinstufungAsList(QStringList& obListe) const
{
    TJsonArray json;
    // Deleted ratings are skipped; the others are written in list order.
    for (const TKwBoEinstufung* einstufung : m_obAccessor.GetEinstufungListe()) {
        if (!einstufung->IsDbStatusNotDelete())
            continue;
        json.BeginObject();
        json.Member("ID", einstufung->GetID());
        json.Member("Value", einstufung->GetName());
        json.EndObject();
    }
    json.Into(obListe);
}

void TKwGenerateJsonObjektFiles::GetBeziehungsTypAsList(QStringList& obListe) const
{
    TJsonArray json;
    // The kinds are the fixed numbers 1 to 5, whatever the data holds; their texts come from
    // TKwHelper.
    for (qint32 typ = 1; typ <= 5; ++typ) {
        json.BeginObject();
        json.Member("ID", typ);
        json.Member("Value", TKwHelper::GetBeziehungTypAsString(typ));
        json.EndObject();
    }
    json.Into(obListe);
}

void TKwGenerateJsonObjektFiles::GetErfasserAsList(const TOwnIntList& arErfasser, QStringList& obListe) const
{
    const TKwBoPersonListe& personen = m_obAccessor.GetPersonListe();
    TJsonArray json;
    // Counts by index because the index itself becomes the Gruppe value.
    for (int i = 0; i < arErfasser.Count(); ++i) {
        const TKwBoPerson* person = personen.GetPersonWithNr(arErfasser[i]);
        if (!IstAnwesend(person))
            continue;
        // The digest the homepage checks, never the program's own form.
        const QString passwort = TKwHomepagePasswort::FuerExport(*person);
        json.BeginObject();
        json.Member("ID", person->GetID());
        json.Member("Vorname", person->GetVorname());
        json.Member("Name", person->GetName());
        // An author without an exportable digest gets the empty string "".
        json.Member("Passwort", passwort);
        json.Member("Gruppe", i);
        json.EndObject();
    }
    json.Into(obListe);
}

void TKwGenerateJsonObjektFiles::GetKinderAsList(const TOwnIntList& arKinder, QStringList& obListe) const
{
    // Read once before the loop and used for every child that has no online e-mail address.
    const QString firmaEMail = m_obAccessor.GetEinstellungen().GetFirmaEMail();
    TJsonArray json;
    // Children follow the order of arKinder. Numbers without a present person are skipped, and a
    // number given twice gives two objects.
    for (const qint32 id : arKinder) {
        const TKwBoPerson* kind = m_obAccessor.GetPersonListe().GetPersonWithNr(id);
        if (!IstAnwesend(kind))
            continue;
        json.BeginObject();
        json.Member("ID", kind->GetID());
        json.Member("Value", kind->GetFullName());
        // An empty online address falls back to the firm address read above.
        json.Member("BearbeiterEmail",
                    kind->GetEMailOnline().isEmpty() ? firmaEMail : kind->GetEMailOnline());
        json.EndObject();
    }
    json.Into(obListe);
}
