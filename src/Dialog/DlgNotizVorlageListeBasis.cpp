#include "DlgNotizVorlageListeBasis.h"

#include "DlgJournalVorlage.h"
#include "DlgQualiVorlage.h"
#include "DlgRegistry.h"
#include "KwBoNotizVorlage.h"
#include "KwHelper.h"
#include "KwBearbeiten.h"
#include "KwDataAccessor.h"
#include "OwnListView.h"
#include "OwnUserPrompt.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Finds the window in the registry, else creates one kept by the caller.
template <class T> T& RegistryOrOwn(std::unique_ptr<T>& obOwn, QWidget* obParent)
{
    if (TDlgRegistry* registry = TDlgRegistry::Get())
        if (T* dialog = registry->Find<T>())
            return *dialog;
    if (!obOwn) {
        obOwn = std::make_unique<T>(obParent);
        obOwn->InitDialog();
    }
    return *obOwn;
}
} // namespace

TDlgNotizVorlageListeBasis::TDlgNotizVorlageListeBasis(const QString& sTypSpalte, QWidget* obParent)
    : TDlgBasis(obParent)
{
    BtnOk()->setText(QStringLiteral("Schliessen"));
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);
    m_LivNotizVorlage = new TOwnListView(Client());
    m_LivNotizVorlage->setObjectName(QStringLiteral("m_LivNotizVorlage"));
    m_LivNotizVorlage->SetColumns({{sTypSpalte, 140}, {QStringLiteral("Titel"), 200}});
    m_LivNotizVorlage->setMinimumSize(360, 280);
    column->addWidget(m_LivNotizVorlage);

    auto* trenner = new QFrame(this);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFixedHeight(2);
    ButtonColumn()->insertWidget(ButtonColumn()->count() - 1, trenner);
    m_BtnAdd = AddButton(QStringLiteral("Hinzufügen..."));
    m_BtnChange = AddButton(QStringLiteral("Bearbeiten..."));
    m_BtnDelete = AddButton(QStringLiteral("Löschen"));
    m_BtnAdd->setObjectName(QStringLiteral("m_BtnAdd"));
    m_BtnChange->setObjectName(QStringLiteral("m_BtnChange"));
    m_BtnDelete->setObjectName(QStringLiteral("m_BtnDelete"));
    connect(m_BtnAdd, &QPushButton::clicked, this, &TDlgNotizVorlageListeBasis::BtnAddClick);
    connect(m_BtnChange, &QPushButton::clicked, this, &TDlgNotizVorlageListeBasis::BtnChangeClick);
    connect(m_BtnDelete, &QPushButton::clicked, this, &TDlgNotizVorlageListeBasis::BtnDeleteClick);
    connect(m_LivNotizVorlage, &TOwnListView::ObjectActivated, this,
            &TDlgNotizVorlageListeBasis::BtnChangeClick);
    connect(m_LivNotizVorlage, &TOwnListView::DeleteKeyPressed, this,
            &TDlgNotizVorlageListeBasis::BtnDeleteClick);
}

TDlgNotizVorlageListeBasis::~TDlgNotizVorlageListeBasis() = default;

int TDlgNotizVorlageListeBasis::Execute()
{
    ShowDialog();
    return exec();
}

void TDlgNotizVorlageListeBasis::ShowDialog()
{
    TDlgBasis::ShowDialog();
    FillListe();
}

void TDlgNotizVorlageListeBasis::FillListe()
{
    m_LivNotizVorlage->BeginUpdate();
    m_LivNotizVorlage->Model()->Clear();
    for (TKwBoNotizVorlage* vorlage : Vorlagen())
        if (vorlage->IsDbStatusNotDelete())
            m_LivNotizVorlage->Model()->AddRow(
                vorlage, {TKwHelper::GetNotizTypTitel(vorlage->GetTyp()), vorlage->GetTitel()});
    m_LivNotizVorlage->EndUpdate();
}

TKwBoNotizVorlage* TDlgNotizVorlageListeBasis::SelectedVorlage() const
{
    return dynamic_cast<TKwBoNotizVorlage*>(m_LivNotizVorlage->SelectedObject());
}

TDlgJournalVorlage& TDlgNotizVorlageListeBasis::DlgJournalVorlage()
{
    return RegistryOrOwn(m_obDlgJournalVorlage, this);
}

TDlgQualiVorlage& TDlgNotizVorlageListeBasis::DlgQualiVorlage()
{
    return RegistryOrOwn(m_obDlgQualiVorlage, this);
}

bool TDlgNotizVorlageListeBasis::EditVorlage(TKwBoNotizVorlage* boVorlage, bool fUngespeichert)
{
    if (auto* journal = dynamic_cast<TKwBoJournalVorlage*>(boVorlage)) {
        DlgJournalVorlage().SetUngespeichert(fUngespeichert);
        return DlgJournalVorlage().ShowModal(journal) == mrOk;
    }
    if (auto* quali = dynamic_cast<TKwBoQualiVorlage*>(boVorlage)) {
        DlgQualiVorlage().SetUngespeichert(fUngespeichert);
        return DlgQualiVorlage().ShowModal(quali) == mrOk;
    }
    return false;
}

void TDlgNotizVorlageListeBasis::BtnAddClick()
{
    std::unique_ptr<TKwBoNotizVorlage> vorlage(CreateNewVorlage());
    if (!vorlage)
        return;
    TKwBoNotizVorlage& neu = *vorlage;
    KwBearbeitenUndSpeichern(
        neu, nullptr, [&](bool f) { return EditVorlage(&neu, f) ? int(mrOk) : int(mrCancel); },
        [&] { SaveNewVorlage(&neu); }, QStringLiteral("Die Vorlage"));
    // stored: the accessor's list owns it
    if (IsGespeichert(&neu))
        (void)vorlage.release();
    FillListe();
}

void TDlgNotizVorlageListeBasis::BtnChangeClick()
{
    TKwBoNotizVorlage* vorlage = SelectedVorlage();
    if (!vorlage) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte eine Vorlage selektieren"));
        return;
    }
    std::unique_ptr<TKwBoNotizVorlage> vorher(CreateNewVorlage());
    vorlage->CloneDeep(vorher.get());
    const int result = KwBearbeitenUndSpeichern(
        *vorlage, std::move(vorher), [&](bool f) { return EditVorlage(vorlage, f) ? int(mrOk) : int(mrCancel); },
        [&] { SaveSelectedVorlage(); }, QStringLiteral("Die Vorlage"));
    if (result == mrOk)
        FillListe();
}

void TDlgNotizVorlageListeBasis::BtnDeleteClick()
{
    TKwBoNotizVorlage* vorlage = SelectedVorlage();
    if (!vorlage) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte einen Eintrag selektieren"));
        return;
    }
    if (!TOwnUserPrompt::AskYesNo(
            TOwnPromptKind::Confirmation,
            QStringLiteral("Soll der Eintrag \"%1\" wirklich gelöscht werden?").arg(vorlage->GetTitel())))
        return;
    TKwDataAccessor::Loeschen(vorlage, [this] { SaveSelectedVorlage(); });
    FillListe();
}
