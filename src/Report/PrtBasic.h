#pragma once

#include "KwSichtbarkeit.h"
#include "RptEngine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class TKwDataAccessor;

// The common frame of every report: one landscape page, a title band, a data
// band printed once per loaded record, a page footer "Seite N". Subclasses
// load their records (CollectData), add their columns to the bands and
// answer the values. Each report object is made for one print and released.
class TPrtBasic
{
public:
    // The reports read their records and the names they print through the
    // program's data accessor.
    explicit TPrtBasic(TKwDataAccessor& obAccessor);
    virtual ~TPrtBasic();
    TPrtBasic(const TPrtBasic&) = delete;
    TPrtBasic& operator=(const TPrtBasic&) = delete;

    // Loads the records to print.
    virtual void CollectData() = 0;
    // Who prints: the first page names him or her with the time of the
    // print.
    void SetGedrucktVon(const QString& sName) { m_sGedrucktVon = sName; }
    // What the user who prints may see; the print leaves out the rest.
    // None given: everything (a report made without a user).
    void SetSichtbarkeit(const TKwSichtbarkeit& obSichtbarkeit) { m_obSichtbarkeit = obSichtbarkeit; }
    // Builds the report, writes "<temporary folder><sFileName>.pdf" (an
    // existing file of that name is replaced) and opens it in the viewer.
    void GeneratePdf(const QString& sFileName);

    // The file the last GeneratePdf wrote, and its number of pages.
    QString GetPdfDatei() const { return m_sPdfDatei; }
    int GetSeiten() const { return m_iSeiten; }

    // How a written PDF is shown: by default the desktop's viewer. Returns
    // false when nothing could show it; the file then stays where it is and
    // the user is told where. Tests record the files instead; an empty
    // function brings the desktop's viewer back.
    using TPdfOeffner = std::function<bool(const QString& sDatei)>;
    static void SetPdfOeffner(TPdfOeffner fnOeffner);

protected:
    virtual void CreateReport();
    virtual void CreatePage();
    virtual void CreateHeader();
    virtual void CreateMasterData();
    virtual void CreateFooter();
    virtual void CreateDataSet();
    // The value of a [variable] for the record being printed; no answer for
    // names the report does not know.
    virtual std::optional<QString> GetValue(const QString& sName);
    // Before each band is printed; nothing here.
    virtual void BeforePrint(TRptBand& obBand);
    virtual int GetRecordCount() const = 0;
    virtual void ExportPdf(const QString& sTitel);

    // What the records were chosen by, one "what: which" each (period,
    // filters); the first page shows them, so that a reader can tell what
    // the paper leaves out.
    virtual QStringList GetDruckFilter() const { return {}; }
    // The print details on the first page: the filters, then when and by
    // whom it was printed; from dLinks to the page's right edge beside the
    // title. The column headings below move down as far as they wrap.
    void AddDruckangaben(double dLinks);
    QString GetDruckangaben() const;

    TKwDataAccessor& m_obAccessor;
    std::optional<TKwSichtbarkeit> m_obSichtbarkeit;

    // The record being printed (0-based).
    int RecNo() const { return m_frxUserDataSet ? m_frxUserDataSet->RecNo() : 0; }

    std::unique_ptr<TRptReport> m_frxReport;
    TRptReport* m_frxPage = nullptr;
    TRptUserDataSet* m_frxUserDataSet = nullptr;
    TRptBand* m_frxMasterDatenBand = nullptr;
    TRptBand* m_frxHeaderBand = nullptr;
    TRptBand* m_frxFooterBand = nullptr;

private:
    QString m_sGedrucktVon;
    QDateTime m_dtGedruckt;
    QString m_sPdfDatei;
    int m_iSeiten = 0;
};
