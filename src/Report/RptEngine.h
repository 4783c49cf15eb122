#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

// A small banded report engine drawn with QPainter on QPdfWriter.
//
// Positions and sizes are in report units, pixels at 96 per inch, relative
// to the band. The page is A4 landscape with 10 mm margins; the title band
// is printed once at the top of the first page, the data band once per
// record, the footer band at the bottom of every page.

class TRptReport;

// One text object: its bounds, its font and how it treats a long text.
struct TRptText
{
    QRectF rcRahmen;
    // Literal text; [Name] asks the report's value callback for that value,
    // [Page#] is the page number.
    QString sText;
    bool fFett = false;
    // Wraps at word boundaries within the width; a word wider than the
    // object is broken where it reaches the edge.
    bool fUmbruch = false;
    // With fUmbruch: a word is never broken. One wider than the object
    // takes the free room to its right in the band (up to the next object
    // beside it, or the page's edge) and is shortened with "…" where even
    // that is too narrow.
    bool fWortGanz = false;
    // Grows to the height of its text (and the band with it).
    bool fWachsen = false;
    // Moves down by as much as the growing objects above it have grown.
    bool fVerschieben = false;
    bool fRechtsbuendig = false;
};

enum class TRptBandArt
{
    Titel,
    Daten,
    Fuss
};

class TRptBand
{
public:
    explicit TRptBand(TRptBandArt eArt) : m_eArt(eArt) {}

    TRptBandArt Art() const { return m_eArt; }
    // The height when every object fits in its bounds.
    double GetHoehe() const { return m_dHoehe; }
    void SetHoehe(double d) { m_dHoehe = d; }
    // Background of the band; an invalid colour paints none.
    QColor GetFarbe() const { return m_clFarbe; }
    void SetFarbe(const QColor& cl) { m_clFarbe = cl; }

    TRptText& AddText(const QRectF& rc, const QString& sText, bool fFett = false);
    QList<TRptText>& Texte() { return m_arTexte; }
    const QList<TRptText>& Texte() const { return m_arTexte; }

    // Called before the band is printed (once per record for the data band).
    std::function<void(TRptBand&)> fnVorDruck;

private:
    TRptBandArt m_eArt;
    double m_dHoehe = 20;
    QColor m_clFarbe;
    QList<TRptText> m_arTexte;
};

// Counts the records the data band is printed for; the callbacks read the
// current record number (0-based) while a record is printed.
class TRptUserDataSet
{
public:
    void SetRangeEndCount(int iAnzahl) { m_iAnzahl = iAnzahl; }
    int RangeEndCount() const { return m_iAnzahl; }
    int RecNo() const { return m_iRecNo; }

private:
    friend class TRptReport;
    int m_iAnzahl = 0;
    int m_iRecNo = 0;
};

class TRptReport
{
public:
    TRptReport();
    ~TRptReport();

    TRptBand& TitelBand() { return m_obTitel; }
    TRptBand& DatenBand() { return m_obDaten; }
    TRptBand& FussBand() { return m_obFuss; }
    TRptUserDataSet& DataSet() { return m_obDataSet; }

    // Answers [Name]; no answer leaves the place empty.
    std::function<std::optional<QString>(const QString& sName)> fnWert;

    // The usable width of the page in report units.
    static double SeitenBreite();

    // Draws the report into the device as PDF with that document title.
    // Returns the number of pages. Throws EOwnException when the device
    // cannot be written.
    int DruckePdf(QIODevice& obZiel, const QString& sTitel);

private:
    struct TLauf;
    TRptBand m_obTitel{TRptBandArt::Titel};
    TRptBand m_obDaten{TRptBandArt::Daten};
    TRptBand m_obFuss{TRptBandArt::Fuss};
    TRptUserDataSet m_obDataSet;
};
