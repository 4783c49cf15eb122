/*
 * Keeps the ordered, duplicate-free id list and its resource base; a text is looked up at base
 * plus id with LoadResourceText.
 */
#include "OwnIdEintraege.h"

#include "OwnResource.h"

void TOwnIdEintraege::Init(int iIdo)
{
    m_ariIDS.Clear();
    m_iIDO = iIdo;
}

bool TOwnIdEintraege::Add(const TOwnIntList& ariIds)
{
    bool neu = false;
    for (const qint32 id : ariIds) {
        // Checked against the list as it grows, so a duplicate inside ariIds itself is also added
        // only once.
        if (!m_ariIDS.Contains(id)) {
            m_ariIDS.Add(id);
            neu = true;
        }
    }
    return neu;
}

bool TOwnIdEintraege::Insert(int iIndex, qint32 iId)
{
    // iIndex equal to Count is allowed and appends.
    if (iIndex < 0 || iIndex > m_ariIDS.Count() || m_ariIDS.Contains(iId))
        return false;
    m_ariIDS.Insert(iIndex, iId);
    return true;
}

TOwnTextIdListe TOwnIdEintraege::Texte(bool fLueckenAuslassen) const
{
    TOwnTextIdListe texte;
    for (const qint32 id : m_ariIDS) {
        const QString text = LoadResourceText(m_iIDO + id);
        // An empty text counts as an id without a resource.
        if (text.isEmpty()) {
            if (fLueckenAuslassen)
                continue;
            break;
        }
        texte.append({text, id});
    }
    return texte;
}

void TOwnIdEintraege::FolgeReihenfolge(const TOwnIntList& arAngezeigt)
{
    // Shown ids first, then the others in their old order. Example: ids 3, 1, 2 and shown 2, 3
    // give 2, 3, 1.
    TOwnIntList ids = arAngezeigt;
    for (const qint32 id : m_ariIDS)
        if (!ids.Contains(id))
            ids.Add(id);
    m_ariIDS = ids;
}
