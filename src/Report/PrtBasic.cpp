#include "PrtBasic.h"

#include "KwHelper.h"
#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnDateiAnzeige.h"
#include "OwnException.h"
#include "OwnLogger.h"

#include <QDir>
#include <QSaveFile>

namespace {
QString NichtAngezeigtText()
{
    return QStringLiteral("Es ist kein Programm zum Anzeigen von PDF-Dateien eingerichtet. Die Datei liegt "
                          "hier:\n%1\n\nSie wird gelöscht, wenn das Programm endet. Mit \"Speichern unter…\" "
                          "legen Sie eine Kopie an einem Ort Ihrer Wahl ab.");
}

// The desktop's viewer; whether it could show the file is known only later,
// and the user is told then.
bool DesktopOeffner(const QString& sDatei)
{
    TOwnDateiAnzeige::Anzeigen(sDatei, NichtAngezeigtText());
    return true;
}

TPrtBasic::TPdfOeffner& Oeffner()
{
    static TPrtBasic::TPdfOeffner fn = DesktopOeffner;
    return fn;
}
} // namespace

TPrtBasic::TPrtBasic(TKwDataAccessor& obAccessor) : m_obAccessor(obAccessor) {}
TPrtBasic::~TPrtBasic() = default;

void TPrtBasic::SetPdfOeffner(TPdfOeffner fnOeffner)
{
    // No opener given: the desktop's viewer again.
    Oeffner() = fnOeffner ? std::move(fnOeffner) : TPdfOeffner(DesktopOeffner);
}

void TPrtBasic::GeneratePdf(const QString& sFileName)
{
    m_dtGedruckt = TOwnClock::Now();
    CreateDataSet();
    CreateReport();
    CreatePage();
    CreateHeader();
    CreateMasterData();
    CreateFooter();
    ExportPdf(sFileName);
    m_frxReport.reset();
    m_frxPage = nullptr;
    m_frxUserDataSet = nullptr;
    m_frxMasterDatenBand = m_frxHeaderBand = m_frxFooterBand = nullptr;
}

void TPrtBasic::CreateDataSet()
{
    // The record counter belongs to the report object; it is made first so
    // that the bands can be bound to it.
    m_frxReport = std::make_unique<TRptReport>();
    m_frxUserDataSet = &m_frxReport->DataSet();
    m_frxUserDataSet->SetRangeEndCount(GetRecordCount());
}

void TPrtBasic::CreateReport()
{
    m_frxReport->fnWert = [this](const QString& sName) { return GetValue(sName); };
}

void TPrtBasic::CreatePage()
{
    m_frxPage = m_frxReport.get();
}

void TPrtBasic::CreateHeader()
{
    m_frxHeaderBand = &m_frxReport->TitelBand();
    m_frxHeaderBand->SetHoehe(40);
    m_frxHeaderBand->fnVorDruck = [this](TRptBand& band) { BeforePrint(band); };
}

void TPrtBasic::CreateMasterData()
{
    m_frxMasterDatenBand = &m_frxReport->DatenBand();
    m_frxMasterDatenBand->SetHoehe(20);
    m_frxMasterDatenBand->fnVorDruck = [this](TRptBand& band) { BeforePrint(band); };
}

void TPrtBasic::CreateFooter()
{
    m_frxFooterBand = &m_frxReport->FussBand();
    m_frxFooterBand->SetHoehe(20);
    // Wide enough for "Seite 1000"; the text stands at the right edge.
    TRptText& seite = m_frxFooterBand->AddText(QRectF(TRptReport::SeitenBreite() - 100, 0, 100, 20),
                                               QStringLiteral("Seite [Page#]"));
    seite.fRechtsbuendig = true;
    m_frxFooterBand->fnVorDruck = [this](TRptBand& band) { BeforePrint(band); };
}

void TPrtBasic::AddDruckangaben(double dLinks)
{
    TRptText& angaben = m_frxHeaderBand->AddText(QRectF(dLinks, 0, TRptReport::SeitenBreite() - dLinks, 20),
                                                 QStringLiteral("[Druckangaben]"));
    angaben.fUmbruch = true;
    angaben.fWachsen = true;
    // Everything else of the band below the first line makes room for it.
    for (TRptText& text : m_frxHeaderBand->Texte())
        if (text.rcRahmen.top() >= 20)
            text.fVerschieben = true;
}

QString TPrtBasic::GetDruckangaben() const
{
    QString gedruckt =
        QStringLiteral("Gedruckt am ") + m_dtGedruckt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!m_sGedrucktVon.isEmpty())
        gedruckt += QStringLiteral(" von ") + m_sGedrucktVon;
    // One line where it fits: the title band keeps its height.
    return (GetDruckFilter() << gedruckt).join(QStringLiteral("; "));
}

std::optional<QString> TPrtBasic::GetValue(const QString& sName)
{
    if (sName.compare(QLatin1String("Druckangaben"), Qt::CaseInsensitive) == 0)
        return GetDruckangaben();
    return std::nullopt;
}

void TPrtBasic::BeforePrint(TRptBand&) {}

void TPrtBasic::ExportPdf(const QString& sTitel)
{
    const QString datei = TKwHelper::GetApplTempPfad() + sTitel + QStringLiteral(".pdf");
    // Written beside and renamed over the target: a viewer that still shows
    // the last print never sees half a file, and a link is replaced, not
    // followed.
    QSaveFile file(datei);
    if (!file.open(QIODevice::WriteOnly))
        throw EOwnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                .arg(QDir::toNativeSeparators(datei), file.errorString()));
    m_iSeiten = m_frxReport->DruckePdf(file, sTitel);
    if (!file.commit())
        throw EOwnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                .arg(QDir::toNativeSeparators(datei), file.errorString()));
    TOwnAppPaths::MakePrivateFile(datei);
    m_sPdfDatei = datei;
    // The file name carries a person's name: the log keeps only the size.
    TOwnLogger::GetLogger(QStringLiteral("TPrtBasic"))
        .Log(QStringLiteral("Bericht geschrieben, Seiten"), m_iSeiten, TOwnLogLevel::info);
    if (!Oeffner()(datei))
        TOwnDateiAnzeige::NichtAngezeigt(datei, NichtAngezeigtText());
}
