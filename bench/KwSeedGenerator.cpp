/*
 * Fills the open database with a synthetic home through the normal save paths. One mt19937 seeded
 * from the options drives every random choice, and all dates count back from today. Fill runs the
 * steps in a fixed order: residential groups, persons, teams, journal entries and Qualis, because
 * each later step reads ids and validity dates that the earlier ones saved through the data
 * accessor. Text is put together from small phrase tables. Attachment files and profile pictures
 * are written to a temporary folder, handed to the attachment manager, and the folder is removed
 * at the end. Adding, removing or reordering random draws changes every value generated after
 * them.
 */
#include "KwSeedGenerator.h"

#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwPasswort.h"
#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnDateTime.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Twenty first names; CreatePersonen indexes them with a stride of 7 plus a small random offset,
// modulo the list size.
const QList<QString> kVornamen = {
    QStringLiteral("Lena"),  QStringLiteral("Noah"),   QStringLiteral("Mia"),    QStringLiteral("Luca"),
    QStringLiteral("Elin"),  QStringLiteral("Jonas"),  QStringLiteral("Sara"),   QStringLiteral("Leon"),
    QStringLiteral("Alina"), QStringLiteral("Timo"),   QStringLiteral("Nora"),   QStringLiteral("Elias"),
    QStringLiteral("Jana"),  QStringLiteral("Matteo"), QStringLiteral("Lea"),    QStringLiteral("Nico"),
    QStringLiteral("Zoé"),   QStringLiteral("Levin"),  QStringLiteral("Amélie"), QStringLiteral("Dario"),
};
const QList<QString> kNamen = {
    QStringLiteral("Brunner"),  QStringLiteral("Keller"),  QStringLiteral("Graf"),
    QStringLiteral("Huber"),    QStringLiteral("Meier"),   QStringLiteral("Baumann"),
    QStringLiteral("Frei"),     QStringLiteral("Steiner"), QStringLiteral("Moser"),
    QStringLiteral("Zürcher"),  QStringLiteral("Roth"),    QStringLiteral("Wyss"),
    QStringLiteral("Bachmann"), QStringLiteral("Lüthi"),   QStringLiteral("Gerber"),
    QStringLiteral("Suter"),
};
// Each place is "postal code|town"; CreatePersonen splits it at '|'.
const QList<QString> kOrte = {
    QStringLiteral("8400|Winterthur"), QStringLiteral("3011|Bern"),  QStringLiteral("6003|Luzern"),
    QStringLiteral("9000|St. Gallen"), QStringLiteral("5000|Aarau"), QStringLiteral("8000|Zürich"),
};
const QList<QString> kSubjekte = {
    QStringLiteral("Das Kind"),
    QStringLiteral("Die Gruppe"),
    QStringLiteral("Am Nachmittag das Kind"),
    QStringLiteral("Beim Abendessen es"),
    QStringLiteral("In der Schule es"),
    QStringLiteral("Nach dem Telefonat es"),
};
const QList<QString> kPraedikate = {
    QStringLiteral("zeigte sich ausgeglichen"),
    QStringLiteral("half beim Aufräumen"),
    QStringLiteral("hatte Streit mit einem anderen Kind"),
    QStringLiteral("erledigte die Hausaufgaben selbständig"),
    QStringLiteral("wirkte müde und zog sich zurück"),
    QStringLiteral("sprach offen über die Woche"),
    QStringLiteral("hielt sich an die Abmachungen"),
    QStringLiteral("kam zu spät vom Ausgang zurück"),
};
// Each suffix brings its own punctuation or leading space, so Satz joins it to the predicate
// directly.
const QList<QString> kZusaetze = {
    QStringLiteral("."),
    QStringLiteral(", was im Team besprochen wurde."),
    QStringLiteral(" und freute sich über das Lob."),
    QStringLiteral(", das Gespräch wird nächste Woche fortgesetzt."),
    QStringLiteral(" – die Eltern sind informiert."),
};
// Six names; WriteAnhangDatei picks one by variant modulo six.
const QList<QString> kAnhangNamen = {
    QStringLiteral("Schulbericht.txt"), QStringLiteral("Arztbericht.txt"),
    QStringLiteral("Protokoll.txt"),    QStringLiteral("Standortgespraech.txt"),
    QStringLiteral("Zeugnis.txt"),      QStringLiteral("Notiz.txt"),
};

// Entries are saved in batches of this size, one write each: the normal save
// path, without one disk flush per entry.
constexpr int kBatch = 500;

} // namespace

// Only the journal and Quali counts scale, and never below 1. Example: scale 0.01 gives 100000 ×
// 0.01 = 1000 journals and 50 Qualis; scale 0.000001 gives int(0.1) = 0, raised to 1. Children and
// staff stay the same at every scale.
TKwSeedOptions TKwSeedOptions::Benchmark(double fScale)
{
    TKwSeedOptions o;
    o.iJournale = qMax(1, int(o.iJournale * fScale));
    o.iQualis = qMax(1, int(o.iQualis * fScale));
    return o;
}

TKwSeedOptions TKwSeedOptions::Demo()
{
    TKwSeedOptions o;
    o.iSeed = 2026;
    o.iJahre = 1;
    o.iKinder = 14;
    o.iKinderAnwesend = 12;
    o.iMitarbeiter = 9;
    o.iJournale = 900;
    o.dAnteilAnhang = 0.02;
    o.iAnhangGroesse = 4000;
    o.iQualis = 40;
    o.fProfilBilder = true;
    return o;
}

TKwSeedGenerator::TKwSeedGenerator(const TKwSeedOptions& obOptions)
    : m_obOptions(obOptions), m_obRandom(obOptions.iSeed)
{
}

// When iBis is not above iVon, iVon is returned without a draw, so such a call leaves the random
// sequence unchanged. Example: Zufall(5, 5) gives 5 and consumes nothing.
int TKwSeedGenerator::Zufall(int iVon, int iBis)
{
    return iBis <= iVon ? iVon : std::uniform_int_distribution<int>(iVon, iBis)(m_obRandom);
}

bool TKwSeedGenerator::Chance(double dAnteil)
{
    // The draw lies in [0, 1), so a share of 0 is never hit and a share of 1 is always hit.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_obRandom) < dAnteil;
}

QString TKwSeedGenerator::Satz()
{
    // Example: "Das Kind" + " " + "half beim Aufräumen" + "." gives "Das Kind half beim
    // Aufräumen."
    return Waehle(kSubjekte) + QLatin1Char(' ') + Waehle(kPraedikate) + Waehle(kZusaetze);
}

QString TKwSeedGenerator::Absatz(int iSaetze)
{
    QStringList saetze;
    for (int i = 0; i < iSaetze; ++i)
        saetze.append(Satz());
    // Sentences are joined with single spaces; zero sentences give an empty string.
    return saetze.join(QLatin1Char(' '));
}

void TKwSeedGenerator::Fill()
{
    // Files are later named by appending directly to this path, so it is kept with its delimiter.
    m_sTempPfad = TOwnAppPaths::WithDelimiter(TOwnAppPaths::GetApplPfad() + QStringLiteral("/SeedTemp"));
    QDir().mkpath(m_sTempPfad);
    CreateWohngruppen();
    CreatePersonen();
    CreateGruppen();
    CreateJournale();
    CreateQualis();
    // The temporary files are deleted only after all steps have run; an exception from an earlier
    // step leaves the folder in place.
    QDir(m_sTempPfad).removeRecursively();
}

void TKwSeedGenerator::CreateWohngruppen()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // At most one group is added, and only when fewer than two exist, so CreatePersonen has at
    // least one group id when this call succeeds.
    if (accessor.GetWohngruppeListe().Count() < 2) {
        auto* wg = new TKwBoWohngruppe;
        wg->SetName(QStringLiteral("Sonnenhof"));
        accessor.Save(wg);
    }
}

QImage TKwSeedGenerator::DrawProfilBild(quint32 iSeed)
{
    // The picture uses its own engine seeded from iSeed, so it depends on that seed alone and not
    // on the generator's state.
    std::mt19937 random(iSeed);
    auto hue = [&](int iVon, int iBis) { return std::uniform_int_distribution<int>(iVon, iBis)(random); };
    // 240 × 240 pixels; the shapes below are placed in those coordinates, and the shoulders reach
    // past the bottom edge.
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue(0, 359), 60, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // shoulders, face, hair
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(hue(0, 359), 140, 190));
    p.drawEllipse(QRectF(30, 170, 180, 160));
    const QColor skin = QColor::fromHsv(hue(18, 32), hue(60, 140), hue(150, 235));
    p.setBrush(skin);
    p.drawEllipse(QRectF(65, 45, 110, 130));
    p.setBrush(QColor::fromHsv(hue(15, 40), hue(80, 200), hue(40, 150)));
    QPainterPath hair;
    hair.moveTo(62, 105);
    hair.cubicTo(55, 20, 185, 20, 178, 105);
    hair.cubicTo(165, 70, 80, 70, 62, 105);
    p.drawPath(hair);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(95, 105, 10, 12));
    p.drawEllipse(QRectF(135, 105, 10, 12));
    p.setPen(QPen(QColor(120, 50, 50), 3));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree: the arc starts at 200° and spans 140°,
    // giving the lower curve of the mouth.
    p.drawArc(QRectF(100, 120, 40, 30), 200 * 16, 140 * 16);
    return image;
}

QString TKwSeedGenerator::WriteProfilBild(const TKwBoPerson& obPerson)
{
    const QString pfad =
        m_sTempPfad + QStringLiteral("Profilbild_%1_%2.png").arg(obPerson.GetVorname(), obPerson.GetName());
    // One value of the main engine seeds the picture, so each picture costs exactly one main draw.
    DrawProfilBild(m_obRandom()).save(pfad, "PNG");
    return pfad;
}

QString TKwSeedGenerator::WriteAnhangDatei(int iVariante)
{
    // A few distinct files are reused: their content is text, which shrinks
    // in the zlib stream about as much as typical office documents do.
    const QString pfad = m_sTempPfad + QString::number(iVariante) + QLatin1Char('/') +
                         kAnhangNamen.at(iVariante % kAnhangNamen.size());
    // A file is written only at the first use of its variant; later uses reuse it and draw no
    // random numbers.
    if (!QFile::exists(pfad)) {
        QDir().mkpath(m_sTempPfad + QString::number(iVariante));
        QByteArray inhalt;
        // Paragraphs of four sentences plus CRLF are added until the size is reached, then cut to
        // exactly iAnhangGroesse bytes.
        while (inhalt.size() < m_obOptions.iAnhangGroesse)
            inhalt += Absatz(4).toUtf8() + "\r\n";
        inhalt.truncate(m_obOptions.iAnhangGroesse);
        QFile file(pfad);
        if (!file.open(QIODevice::WriteOnly) || file.write(inhalt) != inhalt.size())
            throw EOwnException(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(pfad));
    }
    return pfad;
}

void TKwSeedGenerator::CreatePersonen()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const TDateTime heute = TOwnClock::TodayDt();
    // Example: 10 years give a span of 3652.5 days before today.
    const TDateTime start = heute - 365.25 * m_obOptions.iJahre;
    QList<qint32> wohngruppen;
    for (const TKwBoWohngruppe* wg : accessor.GetWohngruppeListe())
        wohngruppen.append(wg->GetID());

    auto neuePerson = [&](int iNr) {
        auto* person = new TKwBoPerson;
        // Example: iNr 3 gives indexes 21 to 24, which wrap modulo 20 to 1 to 4, so consecutive
        // persons get spread-out names.
        person->SetVorname(kVornamen.at((iNr * 7 + Zufall(0, 3)) % kVornamen.size()));
        person->SetName(kNamen.at((iNr * 5 + Zufall(0, 3)) % kNamen.size()));
        const QStringList ort = Waehle(kOrte).split(QLatin1Char('|'));
        person->SetPLZ(ort.at(0));
        person->SetOrt(ort.at(1));
        person->SetStrasse(QStringLiteral("Hauptstrasse %1").arg(Zufall(1, 120)));
        person->SetGeschlecht(Zufall(1, 2));
        return person;
    };

    // Children: the present ones arrived within the last years and stay; the
    // others came and left during the span.
    for (int i = 0; i < m_obOptions.iKinder; ++i) {
        TKwBoPerson* kind = neuePerson(i);
        // The last iKinderAnwesend indexes are the present children. Example: 120 children with 12
        // present gives indexes 108 to 119.
        const bool anwesend = i >= m_obOptions.iKinder - m_obOptions.iKinderAnwesend;
        const TDateTime eintritt =
            anwesend ? heute - Zufall(60, 900) : start + Zufall(0, int(heute - start) - 60);
        // qMax clamps arrival to the start of the span. Example: in the one-year Demo, an arrival
        // 900 days ago becomes valid from the span's start.
        kind->SetGueltigVon(OwnDateTime::DateOf(qMax(start, eintritt)));
        kind->SetGueltigBis(anwesend ? OwnDateTime::kOpenEnd
                                     : OwnDateTime::DateOf(eintritt + Zufall(30, 1400)));
        // A departure that would fall after today is set to yesterday, so former children are
        // never valid today.
        if (!anwesend && kind->GetGueltigBis() > heute)
            kind->SetGueltigBis(heute - 1);
        // The birth date is taken from the unclamped arrival, 6 to 15 years before it.
        kind->SetGeburtsdatum(OwnDateTime::DateOf(eintritt - Zufall(6 * 365, 15 * 365)));
        kind->SetFunktionen({kwfKlient});
        kind->SetSozialVersNr(QStringLiteral("756.%1.%2.%3")
                                  .arg(Zufall(1000, 9999))
                                  .arg(Zufall(1000, 9999))
                                  .arg(Zufall(10, 99)));
        // Children get group 0 when no group exists.
        kind->SetWohngruppeID(wohngruppen.isEmpty() ? 0 : Waehle(wohngruppen));
        // Pictures are drawn only for present children, and only when the option is on.
        if (m_obOptions.fProfilBilder && anwesend) {
            auto* meta = new TKwBoAnhangMeta;
            TKwAnhangManager::GetInstance().CreateNewAnhangMeta(WriteProfilBild(*kind), meta,
                                                                TKwBoAnhangMeta::kDokumentTypProfilBild);
            kind->GetAnhangListe().Add(meta);
        }
        accessor.Save(kind);
    }
    // Staff cycle through these eight function sets by index. Example: staff 3 gets Leitung and
    // Mitarbeiter, and staff 7 gets Mitarbeiter and PersonenAdmin.
    static const QList<QList<qint32>> funktionen = {
        {kwfMitarbeiter}, {kwfMitarbeiter}, {kwfMitarbeiter}, {kwfLeitung, kwfMitarbeiter},
        {kwfVerwandt},    {kwfTherapeut},   {kwfLehrkraft},   {kwfMitarbeiter, kwfPersonenAdmin},
    };
    // Staff and the administrator log in with the password "Demo-Passwort";
    // hashed once (one salt for the whole synthetic staff), a thousand staff
    // cost no more than one.
    const QString demoPasswort = TKwPasswortHasher().Hash(QStringLiteral("Demo-Passwort"));
    // The system administrator gets the password only when it has none, so an existing password is
    // kept.
    if (TKwBoPerson* admin = accessor.GetPersonListe().GetSystemAdmin();
        admin && admin->GetPasswort().isEmpty()) {
        admin->SetPasswort(demoPasswort);
        accessor.Save(admin);
    }
    for (int i = 0; i < m_obOptions.iMitarbeiter; ++i) {
        // Staff names start at iNr 3, which offsets them from the children's name pattern.
        TKwBoPerson* person = neuePerson(i + 3);
        person->SetFunktionen(funktionen.at(i % funktionen.size()));
        // Staff get a valid-from date within 300 days after the start and no end date.
        person->SetGueltigVon(OwnDateTime::DateOf(start + Zufall(0, 300)));
        person->SetGeburtsdatum(OwnDateTime::DateOf(heute - Zufall(23 * 365, 60 * 365)));
        // Relatives, therapists and teachers get no password, so they cannot log in.
        if (person->IsFunktionSet(kwfMitarbeiter) || person->IsFunktionSet(kwfLeitung))
            person->SetPasswort(demoPasswort);
        accessor.Save(person);
    }
}

void TKwSeedGenerator::CreateGruppen()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const QStringList namen = {QStringLiteral("Team Haupthaus"), QStringLiteral("Team Sonnenhof")};
    for (int g = 0; g < namen.size(); ++g) {
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(namen.at(g));
        // Only the first team is marked as online.
        gruppe->SetMitOnline(g == 0);
        int n = 0;
        for (const TKwBoPerson* person : accessor.GetPersonListe()) {
            // Only clients that CanShow(false) accepts count as children here; staff are members
            // of both teams.
            const bool kind = person->IsFunktionSet(kwfKlient) && person->CanShow(false);
            const bool mitarbeiter = person->IsFunktionSet(kwfMitarbeiter);
            // every staff member works in both teams; the children are split
            if (!kind && !mitarbeiter)
                continue;
            // Shown children alternate between the teams. The counter n counts them across the
            // whole list, so children 0, 2, 4 go to the first team and 1, 3, 5 to the second.
            if (kind && (n++ % 2) != g)
                continue;
            auto* gp = new TKwBoGruppePerson;
            gp->SetPersonID(person->GetID());
            gp->SetTyp(kind ? kwgptKind : kwgptMitarbeiter);
            gruppe->GetGruppePersonListe().Add(gp);
        }
        accessor.Save(gruppe);
    }
}

void TKwSeedGenerator::CreateJournale()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
    const TDateTime heute = TOwnClock::TodayDt();
    const TDateTime start = heute - 365.25 * m_obOptions.iJahre;

    QList<const TKwBoPerson*> kinder;
    QList<qint32> erfasser;
    // All clients are kept, including those no longer shown, because past entries must be able to
    // refer to them. Only non-clients with the Mitarbeiter function become authors.
    for (const TKwBoPerson* person : accessor.GetPersonListe()) {
        if (person->IsFunktionSet(kwfKlient))
            kinder.append(person);
        else if (person->IsFunktionSet(kwfMitarbeiter))
            erfasser.append(person->GetID());
    }
    // 0 is one of the choices. Example: with three stored ratings, about one entry in four gets 0.
    QList<qint32> einstufungen = {0};
    for (const TKwBoEinstufung* e : accessor.GetEinstufungListe())
        einstufungen.append(e->GetID());
    struct TTyp
    {
        qint32 iID;
        QList<QString> arTitel;
    };
    QList<TTyp> typen;
    // The top-level journal types come first; the second pass adds to each type the titles owned
    // by it.
    for (const TKwBoNotizTitel* t : accessor.GetNotizTitelListe())
        if (t->GetTitelOwnerID() == 0 && t->GetTyp() == kwnaJournal)
            typen.append(TTyp{t->GetID(), {}});
    for (const TKwBoNotizTitel* t : accessor.GetNotizTitelListe())
        for (TTyp& typ : typen)
            if (t->GetTitelOwnerID() == typ.iID)
                typ.arTitel.append(t->GetTitel());

    const int anzahl = m_obOptions.iJournale;
    std::unique_ptr<TOwnDbTransaction> batch;
    QList<const TKwBoPerson*> anwesend;
    for (int i = 0; i < anzahl; ++i) {
        // Dates rise with the entries, as when they are recorded day by day.
        const TDateTime datum = OwnDateTime::DateOf(start + (heute - start) * (i + 0.5) / anzahl);
        anwesend.clear();
        for (const TKwBoPerson* kind : kinder)
            if (kind->GetGueltigVon() <= datum && datum <= kind->GetGueltigBis())
                anwesend.append(kind);
        // Days with no present child are skipped, so fewer than iJournale entries can be saved.
        if (anwesend.isEmpty())
            continue;

        auto* journal = new TKwBoJournal;
        journal->SetNotizDatum(datum);
        journal->SetErfassungsDatum(datum);
        journal->SetErfasserID(Waehle(erfasser));
        const TTyp& typ = Waehle(typen);
        journal->SetTyp(typ.iID);
        journal->SetTitel(typ.arTitel.isEmpty() ? QStringLiteral("Allgemein") : Waehle(typ.arTitel));
        journal->SetEinstufungID(Waehle(einstufungen));
        journal->SetBeziehungTyp(Zufall(0, 5));
        journal->SetNotiz(Absatz(Zufall(1, 4)));
        // Two children are used only when the chance is met and at least two are present. The
        // second child is the next present one, wrapping around: with 5 present and erstes 4, the
        // children are 4 and 0.
        const int kinderAnzahl = (Chance(m_obOptions.dAnteilZweiKinder) && anwesend.size() > 1) ? 2 : 1;
        const int erstes = Zufall(0, int(anwesend.size()) - 1);
        for (int k = 0; k < kinderAnzahl; ++k) {
            const TKwBoPerson* kind = anwesend.at((erstes + k) % anwesend.size());
            auto* link = new TKwBoJournalKind;
            link->SetKindID(kind->GetID());
            link->SetWohngruppeID(kind->GetWohngruppeID());
            journal->GetJournalKindListe().Add(link);
        }
        // An entry with an attachment is saved outside any batch; the loop then moves straight to
        // the next index.
        if (Chance(m_obOptions.dAnteilAnhang)) {
            // The attachment database may roll over, which must happen
            // outside a write: close the batch first.
            if (batch) {
                batch->Commit();
                batch.reset();
            }
            auto* meta = new TKwBoAnhangMeta;
            // Sixteen variants give sixteen distinct attachment files, which all later entries
            // reuse.
            TKwAnhangManager::GetInstance().CreateNewAnhangMeta(WriteAnhangDatei(Zufall(0, 15)), meta,
                                                                TKwBoAnhangMeta::kDokumentTypAnhang);
            journal->GetAnhangListe().Add(meta);
            accessor.Save(journal);
            continue;
        }
        // A batch is opened lazily at the first ordinary save after a commit.
        if (!batch)
            batch = std::make_unique<TOwnDbTransaction>(db, TOwnDbWriteKind::Post);
        accessor.Save(journal);
        // Commits happen at loop indexes 499, 999 and so on. Skipped days and attachment entries
        // still count, so a batch can hold fewer than 500 saves.
        if (i % kBatch == kBatch - 1) {
            batch->Commit();
            batch.reset();
        }
    }
    // Commits the saves left after the last full batch.
    if (batch)
        batch->Commit();
}

void TKwSeedGenerator::CreateQualis()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const TDateTime heute = TOwnClock::TodayDt();
    const TDateTime start = heute - 365.25 * m_obOptions.iJahre;
    QList<qint32> mitarbeiter;
    for (const TKwBoPerson* person : accessor.GetPersonListe())
        if (person->IsFunktionSet(kwfMitarbeiter))
            mitarbeiter.append(person->GetID());
    QList<qint32> typen;
    for (const TKwBoNotizTitel* t : accessor.GetNotizTitelListe())
        if (t->GetTitelOwnerID() == 0 && t->GetTyp() == kwnaQuali)
            typen.append(t->GetID());
    QList<qint32> einstufungen;
    for (const TKwBoEinstufung* e : accessor.GetEinstufungListe())
        einstufungen.append(e->GetID());

    // All Qualis are written in one transaction, committed after the loop.
    TOwnDbTransaction batch(TKwDBManager::GetInstance().GetConnection(), TOwnDbWriteKind::Post);
    for (int i = 0; i < m_obOptions.iQualis; ++i) {
        const TDateTime datum =
            OwnDateTime::DateOf(start + (heute - start) * (i + 0.5) / m_obOptions.iQualis);
        auto* quali = new TKwBoQuali;
        quali->SetNotizDatum(datum);
        quali->SetErfassungsDatum(datum);
        // The employee and the author are drawn separately, so they can be the same person.
        quali->SetMitarbeiterID(Waehle(mitarbeiter));
        quali->SetErfasserID(Waehle(mitarbeiter));
        // Type and rating fall back to 0 when no choice exists.
        quali->SetTyp(typen.isEmpty() ? 0 : Waehle(typen));
        quali->SetTitel(QStringLiteral("Mitarbeitergespräch"));
        quali->SetEinstufungID(einstufungen.isEmpty() ? 0 : Waehle(einstufungen));
        quali->SetNotiz(Absatz(Zufall(1, 3)));
        accessor.Save(quali);
    }
    batch.Commit();
}
