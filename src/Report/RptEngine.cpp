/*
 * Lays out a report and draws it into an A4 landscape PDF through QPdfWriter. DruckePdf prints the
 * title band once and then the data band once per record, setting the data set's record number
 * before each. The footer is printed on every page, before each page break and once at the end.
 * TLauf holds the state of one run: the painter, the page number, the current y and where the
 * footer starts. For each band, Setzen resolves its [names] through fnWert, wraps each text with
 * QTextLayout and moves objects below growing ones further down; Band then draws the result with
 * Fragment, continuing over new pages as far as needed. Report units (96 dpi) are multiplied by
 * kFaktor to give device units at 1200 dpi.
 */
#include "RptEngine.h"

#include "OwnException.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <vector>

namespace {

// The PDF is drawn at 1200 dpi so that text positions keep their fractions;
// the layout is given at 96 dpi.
constexpr int kDpi = 1200;
// kFaktor is 1200 / 96 = 12.5; for example, 20 report units become 250 device units.
constexpr double kFaktor = kDpi / 96.0;
// Inner gap of a text object, report units.
constexpr double kAbstandX = 2.0;
constexpr double kAbstandY = 1.0;
// The 10 mm margin applies on every side and is used both for the page layout and for
// SeitenBreite.
constexpr double kRandMm = 10.0;

QFont Schrift(bool fFett)
{
    // The same font serves to measure the text in QTextLayout and to draw it, so the wrapping
    // matches the printed glyphs.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    font.setBold(fFett);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// One text object laid out for one printing: its lines and what of them is
// already on paper.
struct TGesetzt
{
    // Points into the band's text list; it is used only while that band is being printed.
    const TRptText* obDef = nullptr;
    std::unique_ptr<QTextLayout> obLayout;
    // Device units.
    double dOben = 0;
    double dTextHoehe = 0;
    double dHoehe = 0;
    // iNaechsteZeile is the first layout line not yet drawn; fFertig is set once every line is on
    // paper.
    int iNaechsteZeile = 0;
    bool fFertig = false;
};

} // namespace

TRptText& TRptBand::AddText(const QRectF& rc, const QString& sText, bool fFett)
{
    TRptText text;
    text.rcRahmen = rc;
    text.sText = sText;
    text.fFett = fFett;
    m_arTexte.append(text);
    // The reference points into m_arTexte, and a later AddText may move the list.
    return m_arTexte.last();
}

TRptReport::TRptReport() = default;
TRptReport::~TRptReport() = default;

double TRptReport::SeitenBreite()
{
    // 297 mm minus two 10 mm margins leaves 277 mm, which is 277 / 25.4 × 96 ≈ 1046.9 report
    // units.
    return (297.0 - 2 * kRandMm) / 25.4 * 96.0;
}

// The state of one printing run.
struct TRptReport::TLauf
{
    TRptReport& obReport;
    QPdfWriter& obPdf;
    QPainter obPainter;
    int iSeite = 1;
    double dY = 0;        // device units from the top of the paint rectangle
    double dFussOben = 0; // where the footer band starts
    double dBreite = 0;

    TLauf(TRptReport& r, QPdfWriter& pdf) : obReport(r), obPdf(pdf) {}

    QString Aufloesen(const QString& sVorlage)
    {
        // Matches a non-empty name in brackets that contains no ']'; "[]" is not matched and stays
        // as it is.
        static const QRegularExpression re(QStringLiteral("\\[([^\\]]+)\\]"));
        QString out;
        qsizetype pos = 0;
        for (auto it = re.globalMatch(sVorlage); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += sVorlage.mid(pos, m.capturedStart() - pos);
            const QString name = m.captured(1);
            // [Page#] is answered here, case-insensitively, with the current page number. Other
            // names go to fnWert, and a name without an answer, or no fnWert at all, prints as
            // empty text.
            if (name.compare(QStringLiteral("Page#"), Qt::CaseInsensitive) == 0)
                out += QString::number(iSeite);
            else if (obReport.fnWert)
                out += obReport.fnWert(name).value_or(QString());
            pos = m.capturedEnd();
        }
        out += sVorlage.mid(pos);
        return out;
    }

    // The room from the object's left edge to the next object beside it in
    // the band, or to the page's edge; report units.
    double FreieBreite(const TRptBand& band, const TRptText& def) const
    {
        const QRectF& rc = def.rcRahmen;
        double rechts = dBreite / kFaktor;
        for (const TRptText& andere : band.Texte()) {
            const QRectF& ra = andere.rcRahmen;
            // Another object counts only if it starts at or to the right of this one's right edge
            // (with a 0.01 tolerance) and overlaps it vertically. The result is never narrower
            // than the object itself.
            if (&andere != &def && ra.left() >= rc.right() - 0.01 && ra.top() < rc.bottom() &&
                ra.bottom() > rc.top())
                rechts = std::min(rechts, ra.left());
        }
        return std::max(rc.width(), rechts - rc.left());
    }

    // Each word of the text that is wider than dBreite (device units)
    // shortened with "…" to fit it.
    QString WoerterKuerzen(const QString& sText, const QFont& font, double dBreite) const
    {
        const QFontMetricsF fm(font, &obPdf);
        // Layout and metrics may round a little differently.
        const double grenze = dBreite - kFaktor / 2;
        QString out;
        out.reserve(sText.size());
        qsizetype anfang = 0;
        auto wort = [&](qsizetype bis) {
            const QString w = sText.mid(anfang, bis - anfang);
            out += fm.horizontalAdvance(w) > grenze ? fm.elidedText(w, Qt::ElideRight, grenze) : w;
        };
        // Splits at every whitespace character and keeps it, so only words that are too wide
        // change.
        for (qsizetype i = 0; i < sText.size(); ++i) {
            if (sText.at(i).isSpace()) {
                wort(i);
                out += sText.at(i);
                anfang = i + 1;
            }
        }
        wort(sText.size());
        return out;
    }

    std::vector<TGesetzt> Setzen(const TRptBand& band)
    {
        std::vector<TGesetzt> arGesetzt;
        for (const TRptText& def : band.Texte()) {
            TGesetzt g;
            g.obDef = &def;
            const QFont font = Schrift(def.fFett);
            // Example: a 50-unit column leaves (50 − 4) × 12.5 = 575 device units for its text.
            const double breite = (def.rcRahmen.width() - 2 * kAbstandX) * kFaktor;
            const bool wortGanz = def.fUmbruch && def.fWortGanz;
            const double breiteFrei = wortGanz ? (FreieBreite(band, def) - 2 * kAbstandX) * kFaktor : breite;
            QString text = Aufloesen(def.sText);
            // QTextLayout breaks only at a line separator, so every kind of line end becomes one.
            // "\r\n" is replaced first so that it gives one break rather than two.
            text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            text.replace(QLatin1Char('\r'), QChar::LineSeparator);
            if (wortGanz)
                text = WoerterKuerzen(text, font, breiteFrei);
            g.obLayout = std::make_unique<QTextLayout>(text, font, &obPdf);
            QTextOption option;
            // No wrapping, wrapping at whole words only (fWortGanz), or breaking inside a word
            // when one line cannot hold it.
            option.setWrapMode(!def.fUmbruch ? QTextOption::NoWrap
                               : wortGanz    ? QTextOption::WordWrap
                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setAlignment(def.fRechtsbuendig ? Qt::AlignRight : Qt::AlignLeft);
            g.obLayout->setTextOption(option);
            double y = 0;
            g.obLayout->beginLayout();
            for (QTextLine line = g.obLayout->createLine(); line.isValid(); line = g.obLayout->createLine()) {
                line.setLineWidth(breite);
                // A word that does not fit stands alone on its line: it may
                // use the free room beside the object.
                if (wortGanz && line.naturalTextWidth() > breite)
                    line.setLineWidth(breiteFrei);
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            g.obLayout->endLayout();
            g.dTextHoehe = y;
            const double rahmen = def.rcRahmen.height() * kFaktor;
            // A growing object is at least its frame height, or its text plus the top and bottom
            // gaps if that is taller. A fixed object keeps its frame height, and Fragment clips
            // the text that does not fit.
            g.dHoehe = def.fWachsen ? std::max(rahmen, y + 2 * kAbstandY * kFaktor) : rahmen;
            g.dOben = def.rcRahmen.top() * kFaktor;
            arGesetzt.push_back(std::move(g));
        }
        // Each movable object moves down by the largest growth of any growing object whose frame
        // ends at or above its top. Example: an object framed from 0 to 20 that needs 45 units
        // pushes an object at 20 down by 25 units, which is 312.5 device units.
        for (TGesetzt& g : arGesetzt) {
            if (!g.obDef->fVerschieben)
                continue;
            double zuwachs = 0;
            for (const TGesetzt& oben : arGesetzt)
                if (oben.obDef->fWachsen && oben.obDef->rcRahmen.bottom() <= g.obDef->rcRahmen.top() + 0.01)
                    zuwachs = std::max(zuwachs, oben.dHoehe - oben.obDef->rcRahmen.height() * kFaktor);
            g.dOben += zuwachs;
        }
        return arGesetzt;
    }

    static double BandHoehe(const TRptBand& band, const std::vector<TGesetzt>& arGesetzt)
    {
        // A band is never lower than its own height, even when all of its objects are smaller.
        double h = band.GetHoehe() * kFaktor;
        for (const TGesetzt& g : arGesetzt)
            h = std::max(h, g.dOben + g.dHoehe);
        return h;
    }

    // Draws what fits of the band from dY down to dBis. On the first
    // fragment the objects stand at their own top; a continuation starts
    // them at the top of the fragment. Returns the height drawn; 0 when
    // nothing fitted.
    double Fragment(const TRptBand& band, std::vector<TGesetzt>& arGesetzt, bool fErstes, double dBis,
                    bool fErzwingen)
    {
        const double verfuegbar = dBis - dY;
        struct TPlan
        {
            double dOben = 0;
            int iBis = 0; // lines [iNaechsteZeile, iBis) go onto this fragment
            bool fGanz = false;
        };
        std::vector<TPlan> plan(arGesetzt.size());
        double hoehe = 0;
        bool etwas = false;
        for (size_t i = 0; i < arGesetzt.size(); ++i) {
            TGesetzt& g = arGesetzt[i];
            if (g.fFertig)
                continue;
            TPlan& p = plan[i];
            // A continuation ignores the object's own offset in the band and starts at the top of
            // the page.
            p.dOben = fErstes ? g.dOben : 0.0;
            const double textOben = p.dOben + kAbstandY * kFaktor;
            if (!g.obDef->fWachsen) {
                // A fixed object goes whole onto the first fragment with room.
                if (p.dOben + g.dHoehe <= verfuegbar || fErzwingen) {
                    p.fGanz = true;
                    p.iBis = g.obLayout->lineCount();
                    hoehe = std::max(hoehe, p.dOben + g.dHoehe);
                    etwas = true;
                }
                continue;
            }
            const int n = g.obLayout->lineCount();
            // The y of the first undrawn line is subtracted so that the continued lines start at
            // the fragment's top.
            const double versatz = g.iNaechsteZeile < n ? g.obLayout->lineAt(g.iNaechsteZeile).y() : 0.0;
            int bis = g.iNaechsteZeile;
            while (bis < n) {
                const QTextLine line = g.obLayout->lineAt(bis);
                const double unten = textOben + line.y() - versatz + line.height();
                // When forced (an empty page), at least one line is taken even if it does not fit,
                // so a line taller than the page cannot stop the loop in Band.
                if (unten > verfuegbar && !(fErzwingen && bis == g.iNaechsteZeile))
                    break;
                ++bis;
            }
            p.iBis = bis;
            if (bis == n) {
                // A finished object ends with its bottom gap and, on the first fragment, is not
                // lower than its frame; the result is capped at the room left.
                double unten = textOben + g.dTextHoehe - versatz + kAbstandY * kFaktor;
                if (fErstes)
                    unten = std::max(unten, p.dOben + g.dHoehe);
                hoehe = std::max(hoehe, std::min(unten, verfuegbar));
                p.fGanz = true;
                etwas = true;
            } else if (bis > g.iNaechsteZeile) {
                const QTextLine last = g.obLayout->lineAt(bis - 1);
                hoehe = std::max(hoehe, textOben + last.y() - versatz + last.height());
                etwas = true;
            }
        }
        if (!etwas)
            return 0;
        if (fErstes)
            hoehe = std::max(hoehe, std::min(band.GetHoehe() * kFaktor, verfuegbar));
        const bool allesFertig = [&] {
            for (size_t i = 0; i < arGesetzt.size(); ++i)
                if (!arGesetzt[i].fFertig && !plan[i].fGanz)
                    return false;
            return true;
        }();
        // When the whole band fits in its first fragment, it takes its full height, including
        // objects that were moved down.
        if (allesFertig && fErstes)
            hoehe = std::max(hoehe, BandHoehe(band, arGesetzt));
        // The background fills the full width for the fragment's height and is drawn before the
        // text, so the text stays on top.
        if (band.GetFarbe().isValid())
            obPainter.fillRect(QRectF(0, dY, dBreite, hoehe), band.GetFarbe());
        obPainter.setPen(Qt::black);
        for (size_t i = 0; i < arGesetzt.size(); ++i) {
            TGesetzt& g = arGesetzt[i];
            const TPlan& p = plan[i];
            if (g.fFertig || p.iBis == g.iNaechsteZeile)
                continue;
            const QRectF& rc = g.obDef->rcRahmen;
            const double versatz = g.obLayout->lineAt(g.iNaechsteZeile).y();
            const QPointF ursprung(rc.left() * kFaktor + kAbstandX * kFaktor,
                                   dY + p.dOben + kAbstandY * kFaktor - versatz);
            obPainter.save();
            // Fixed objects are clipped to their frame, so text beyond it is not drawn.
            if (!g.obDef->fWachsen)
                obPainter.setClipRect(
                    QRectF(rc.left() * kFaktor, dY + p.dOben, rc.width() * kFaktor, g.dHoehe));
            for (int l = g.iNaechsteZeile; l < p.iBis; ++l)
                g.obLayout->lineAt(l).draw(&obPainter, ursprung);
            obPainter.restore();
            // The progress is stored only after drawing, so the next call continues with the first
            // line not yet drawn.
            g.iNaechsteZeile = p.iBis;
            g.fFertig = p.fGanz;
        }
        return hoehe;
    }

    // The footer is laid out anew for each page so that [Page#] shows that page's number. It is
    // drawn at dFussOben and forced there, and dY is restored afterwards.
    void Fuss()
    {
        TRptBand& band = obReport.m_obFuss;
        if (band.fnVorDruck)
            band.fnVorDruck(band);
        auto gesetzt = Setzen(band);
        const double y = dY;
        dY = dFussOben;
        Fragment(band, gesetzt, true, dFussOben + BandHoehe(band, gesetzt), true);
        dY = y;
    }

    // The footer goes onto the finished page before the page break and before the page number is
    // counted up.
    void NeueSeite()
    {
        Fuss();
        obPdf.newPage();
        ++iSeite;
        dY = 0;
    }

    void Band(TRptBand& band)
    {
        if (band.fnVorDruck)
            band.fnVorDruck(band);
        auto gesetzt = Setzen(band);
        const double hoehe = BandHoehe(band, gesetzt);
        // A record that fits on an empty page starts on a new one rather
        // than being split; a taller one continues over as many as it needs.
        if (dY + hoehe > dFussOben && dY > 0 && hoehe <= dFussOben)
            NeueSeite();
        bool erstes = true;
        for (;;) {
            // Drawing is forced on an empty page, so after each NeueSeite at least some of the
            // band is drawn.
            const double h = Fragment(band, gesetzt, erstes, dFussOben, dY == 0);
            if (h > 0) {
                erstes = false;
                dY += h;
            }
            bool fertig = true;
            for (const TGesetzt& g : gesetzt)
                fertig = fertig && g.fFertig;
            if (fertig)
                break;
            NeueSeite();
        }
    }
};

int TRptReport::DruckePdf(QIODevice& obZiel, const QString& sTitel)
{
    // Writes into obZiel, which the caller opens and owns.
    QPdfWriter pdf(&obZiel);
    pdf.setResolution(kDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(kRandMm, kRandMm, kRandMm, kRandMm), QPageLayout::Millimeter));
    pdf.setTitle(sTitel);
    pdf.setCreator(QStringLiteral("morvendo"));
    TLauf lauf(*this, pdf);
    // If the painter cannot start, an exception naming the title is thrown and nothing is printed.
    if (!lauf.obPainter.begin(&pdf))
        throw EOwnException(
            QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.").arg(sTitel));
    const QRect paint = pdf.pageLayout().paintRectPixels(kDpi);
    lauf.dBreite = SeitenBreite() * kFaktor;
    // The footer takes the bottom of the paint rectangle, so data bands stop there.
    lauf.dFussOben = paint.height() - m_obFuss.GetHoehe() * kFaktor;

    // The title band is printed with record number 0, so record variables in the title refer to
    // the first record.
    m_obDataSet.m_iRecNo = 0;
    lauf.Band(m_obTitel);
    for (int i = 0; i < m_obDataSet.m_iAnzahl; ++i) {
        m_obDataSet.m_iRecNo = i;
        lauf.Band(m_obDaten);
    }
    // The last page gets its footer here; with no records, that page holds only the title and the
    // footer, and 1 is returned.
    lauf.Fuss();
    lauf.obPainter.end();
    return lauf.iSeite;
}
