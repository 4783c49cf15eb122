/*
 * Builds and runs the settings dialog: a form with the log level, the lock delay in minutes and
 * the visibility choice, and below it a group with the two attachment size limits. The size
 * choices are ids from 1 into fixed byte tables. The static converters turn stored byte values
 * into ids for LoadData and ids back into bytes for SaveData. InitDialog fills the choice boxes,
 * and ShowModal checks the user's right and points the dialog at a settings object that LoadData
 * reads and SaveData writes. EditAndApply wraps ShowModal in the save loop and applies the log
 * level on OK.
 */
#include "DlgEinstellungen.h"

#include "KwBearbeiten.h"
#include "OwnAccessible.h"

#include "KwAuthorisation.h"
#include "KwBoEinstellungen.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnComboBox.h"
#include "OwnUserPrompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace {
// The texts of the choices are the string resources base + id.
constexpr int kIdoLoggerLevel = 140;
constexpr int kIdoMaxFileSize = 170;
constexpr int kIdoMaxDbSize = 190;

// The log level box offers the ids 1 to this count, each with its resource text.
constexpr qint32 kLoggerLevelAnzahl = 4;

// Byte values by id, from id 1; kilo and mega count in powers of ten.
constexpr std::array<qint64, 9> kMaxFileSize = {500000,  1000000, 1500000, 2000000, 3000000,
                                                4000000, 5000000, 7000000, 10000000};
constexpr std::array<qint64, 11> kMaxDbSize = {100000000,   300000000,   500000000,  700000000,
                                               1000000000,  1500000000,  2000000000, 4000000000,
                                               10000000000, 20000000000, 50000000000};
constexpr qint32 kMaxFileSizeFallbackId = 1;
constexpr qint32 kMaxDbSizeFallbackId = 3;

// Turns a 1-based id into the table's byte value. An id below 1 or above N is first replaced by
// the fallback, so with the file table id 0 or 10 gives entry 1, 500000, and id 4 gives 2000000.
template <std::size_t N>
qint64 BytesOfId(const std::array<qint64, N>& arTabelle, qint32 iId, qint32 iFallbackId)
{
    if (iId < 1 || iId > static_cast<qint32>(N))
        iId = iFallbackId;
    return arTabelle[static_cast<std::size_t>(iId - 1)];
}

// Only an exact match counts: 2000000 gives id 4, but 1800000 matches no entry and gives fallback
// id 1. The first match wins.
template <std::size_t N>
qint32 IdOfBytes(const std::array<qint64, N>& arTabelle, qint64 iBytes, qint32 iFallbackId)
{
    for (std::size_t i = 0; i < N; ++i)
        if (arTabelle[i] == iBytes)
            return static_cast<qint32>(i + 1);
    return iFallbackId;
}

// The ids 1 to iLetzte in order, one per choice: 4 gives 1, 2, 3, 4, and 0 or less gives an empty
// list.
TOwnIntList IdsBis(qint32 iLetzte)
{
    TOwnIntList ids;
    for (qint32 id = 1; id <= iLetzte; ++id)
        ids.Add(id);
    return ids;
}

// Each choice box gets the given object name and at least 150 pixels of width; the parent widget
// owns it.
TOwnComboBox* AuswahlBox(QWidget* obParent, const char* szName)
{
    auto* combo = new TOwnComboBox(obParent);
    combo->setObjectName(QLatin1String(szName));
    combo->setMinimumWidth(150);
    return combo;
}
} // namespace

TDlgEinstellungen::TDlgEinstellungen(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Einstellungen anpassen"));
    auto* column = new QVBoxLayout(Client());

    auto* form = new QFormLayout;
    m_LblLoggerLevel = new QLabel(QStringLiteral("&Logger Level"), Client());
    m_CbxLoggerLevel = AuswahlBox(Client(), "m_CbxLoggerLevel");
    OwnAccessible::Beschrifte(m_LblLoggerLevel, m_CbxLoggerLevel);
    form->addRow(m_LblLoggerLevel, m_CbxLoggerLevel);
    m_LblSperreMinuten = new QLabel(QStringLiteral("S&perre nach"), Client());
    m_SpnSperreMinuten = new QSpinBox(Client());
    m_SpnSperreMinuten->setObjectName(QStringLiteral("m_SpnSperreMinuten"));
    // 0 is the minimum, so the spin box shows the special text "nie" instead of 0 minutes.
    m_SpnSperreMinuten->setRange(0, TKwBoEinstellungen::kMaxSperreMinuten);
    m_SpnSperreMinuten->setSuffix(QStringLiteral(" Minuten ohne Eingabe"));
    m_SpnSperreMinuten->setSpecialValueText(QStringLiteral("nie"));
    OwnAccessible::Beschrifte(m_LblSperreMinuten, m_SpnSperreMinuten);
    form->addRow(m_LblSperreMinuten, m_SpnSperreMinuten);
    m_LblSichtbarkeit = new QLabel(QStringLiteral("&Sichtbarkeit"), Client());
    m_CbxSichtbarkeit = AuswahlBox(Client(), "m_CbxSichtbarkeit");
    // This box's entries bring their own texts, added in InitDialog, instead of coming from
    // resource ids.
    m_CbxSichtbarkeit->SetStringType(TOwnComboBoxStringType::own_stText);
    m_CbxSichtbarkeit->setToolTip(
        QStringLiteral("Wer weder System Admin noch Leitung ist, sieht mit \"nur Klienten der eigenen "
                       "Gruppen\" nur die Klienten und Journale seiner Gruppen und von den übrigen "
                       "Personen nur Name und Funktion."));
    OwnAccessible::Beschrifte(m_LblSichtbarkeit, m_CbxSichtbarkeit);
    form->addRow(m_LblSichtbarkeit, m_CbxSichtbarkeit);
    column->addLayout(form);

    m_GrpAnhang = new QGroupBox(QStringLiteral("Anhang"), Client());
    auto* anhang = new QFormLayout(m_GrpAnhang);
    m_LblMaxFileSize = new QLabel(QStringLiteral("Max. Grösse pro &Datei"), m_GrpAnhang);
    m_CbxAnhangMaxFileSize = AuswahlBox(m_GrpAnhang, "m_CbxAnhangMaxFileSize");
    OwnAccessible::Beschrifte(m_LblMaxFileSize, m_CbxAnhangMaxFileSize);
    m_LblMaxDbSize = new QLabel(QStringLiteral("Max. Grösse pro Daten&bank"), m_GrpAnhang);
    m_CbxAnhangMaxDBSize = AuswahlBox(m_GrpAnhang, "m_CbxAnhangMaxDBSize");
    OwnAccessible::Beschrifte(m_LblMaxDbSize, m_CbxAnhangMaxDBSize);
    anhang->addRow(m_LblMaxFileSize, m_CbxAnhangMaxFileSize);
    anhang->addRow(m_LblMaxDbSize, m_CbxAnhangMaxDBSize);
    column->addWidget(m_GrpAnhang);
    // The stretch takes any extra height, so the form and the group stay at the top when the
    // dialog grows.
    column->addStretch(1);
}

qint64 TDlgEinstellungen::AnhangMaxFileSizeOfId(qint32 iId)
{
    return BytesOfId(kMaxFileSize, iId, kMaxFileSizeFallbackId);
}

qint32 TDlgEinstellungen::IdOfAnhangMaxFileSize(qint64 iBytes)
{
    return IdOfBytes(kMaxFileSize, iBytes, kMaxFileSizeFallbackId);
}

qint64 TDlgEinstellungen::AnhangMaxDbSizeOfId(qint32 iId)
{
    return BytesOfId(kMaxDbSize, iId, kMaxDbSizeFallbackId);
}

qint32 TDlgEinstellungen::IdOfAnhangMaxDbSize(qint64 iBytes)
{
    return IdOfBytes(kMaxDbSize, iBytes, kMaxDbSizeFallbackId);
}

void TDlgEinstellungen::InitDialog()
{
    TDlgOkCancel::InitDialog();
    // Init takes the resource base and Add the ids. The counts come from the tables, so a table's
    // length decides how many size choices appear.
    m_CbxLoggerLevel->Init(kIdoLoggerLevel);
    m_CbxLoggerLevel->Add(IdsBis(kLoggerLevelAnzahl));
    m_CbxAnhangMaxFileSize->Init(kIdoMaxFileSize);
    m_CbxAnhangMaxFileSize->Add(IdsBis(static_cast<qint32>(kMaxFileSize.size())));
    m_CbxAnhangMaxDBSize->Init(kIdoMaxDbSize);
    m_CbxAnhangMaxDBSize->Add(IdsBis(static_cast<qint32>(kMaxDbSize.size())));
    // Emptied first, so the two visibility entries are the only ones. Their ids are the settings'
    // own values, which LoadData and SaveData pass through unchanged.
    m_CbxSichtbarkeit->Clear();
    m_CbxSichtbarkeit->Add(TKwBoEinstellungen::kwsbAlle, QStringLiteral("alle Klienten"));
    m_CbxSichtbarkeit->Add(TKwBoEinstellungen::kwsbEigeneGruppen,
                           QStringLiteral("nur Klienten der eigenen Gruppen"));
}

int TDlgEinstellungen::ShowModal(TKwBoEinstellungen& boEinstellungen)
{
    // The right is checked before the pointer is taken, so a refused user sees no dialog and the
    // settings object is not touched.
    if (!TKwAuthorisation::AllowedToModifyEinstellungen()) {
        TOwnUserPrompt::Error(TKwAuthorisation::NurSystemAdminText());
        return mrCancel;
    }
    // LoadData and SaveData reach the settings through this pointer; while it is null they only
    // run the base class.
    m_boEinstellungen = &boEinstellungen;
    return Execute();
}

int TDlgEinstellungen::EditAndApply(TKwBoEinstellungen& boEinstellungen)
{
    // Until stored or given up, in the loop every editor shares: a failed
    // save or another workstation's change says so and shows the choices
    // again; given up, the settings are those stored.
    if (!TKwAuthorisation::AllowedToModifyEinstellungen()) {
        TOwnUserPrompt::Error(TKwAuthorisation::NurSystemAdminText());
        return mrCancel;
    }
    // The copy is taken before the first round. Any round that ends without OK then also undoes
    // choices that an earlier OK wrote into the object before its save failed.
    const TKwBoEinstellungen vorher = boEinstellungen;
    const int result = KwBearbeitenUndSpeichern(
        [&](bool fUngespeichert) {
            SetUngespeichert(fUngespeichert);
            const int ergebnis = ShowModal(boEinstellungen);
            if (ergebnis != mrOk)
                boEinstellungen = vorher;
            return ergebnis;
        },
        [&] { TKwDataAccessor::GetInstance().SaveEinstellungen(boEinstellungen); }, {},
        QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:"));
    // The logger is set up only after a successful store; a cancelled edit leaves it as it was.
    if (result == mrOk)
        TKwHelper::SetLoggerConfig(boEinstellungen);
    return result;
}

void TDlgEinstellungen::LoadData()
{
    TDlgOkCancel::LoadData();
    // Without a settings object the controls keep what InitDialog gave them.
    if (!m_boEinstellungen)
        return;
    // An unknown level selects the first entry, "Off".
    m_CbxLoggerLevel->SetItemIndexID(m_boEinstellungen->GetLoggerLevel());
    m_SpnSperreMinuten->setValue(m_boEinstellungen->GetSperreMinuten());
    // Byte values come back as ids. A value that is not in a table shows the fallback choice, so
    // pressing OK without changes then writes the fallback's bytes, for example 500000 for the
    // file limit.
    m_CbxAnhangMaxFileSize->SetItemIndexID(IdOfAnhangMaxFileSize(m_boEinstellungen->GetAnhangMaxFileSize()));
    m_CbxAnhangMaxDBSize->SetItemIndexID(IdOfAnhangMaxDbSize(m_boEinstellungen->GetAnhangMaxDbSize()));
    m_CbxSichtbarkeit->SetItemIndexID(m_boEinstellungen->GetSichtbarkeit());
}

void TDlgEinstellungen::SaveData()
{
    TDlgOkCancel::SaveData();
    if (!m_boEinstellungen)
        return;
    m_boEinstellungen->SetLoggerLevel(m_CbxLoggerLevel->GetItemIndexID());
    m_boEinstellungen->SetSperreMinuten(m_SpnSperreMinuten->value());
    m_boEinstellungen->SetAnhangMaxFileSize(AnhangMaxFileSizeOfId(m_CbxAnhangMaxFileSize->GetItemIndexID()));
    m_boEinstellungen->SetAnhangMaxDbSize(AnhangMaxDbSizeOfId(m_CbxAnhangMaxDBSize->GetItemIndexID()));
    // Any id other than kwsbAlle stores kwsbEigeneGruppen, so only these two values are ever
    // written.
    m_boEinstellungen->SetSichtbarkeit(m_CbxSichtbarkeit->GetItemIndexID() == TKwBoEinstellungen::kwsbAlle
                                           ? TKwBoEinstellungen::kwsbAlle
                                           : TKwBoEinstellungen::kwsbEigeneGruppen);
}
