/*
 * Builds the shared part of note and template dialogs: a group box holding the rating strip, a
 * grid of labelled fields (type, then title), the plain-text note and a zoom row, with accessors
 * that let subclasses add grid rows and widgets below. LoadData copies the object's type, title,
 * text and rating into the widgets and SaveData copies them back; between them FillTitel keeps the
 * title combo in step with the selected type. InitDialog caches the title list FillTitel reads,
 * and ShowDialog clears the fields, rebuilds the rating strip and recomputes the tab order over
 * whatever widgets exist by then.
 */
#include "DlgNotizBasis.h"

#include "DlgEinstufungStrip.h"
#include "KwBoNotizBasic.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Point sizes per slider position 0 to 10; kZoomStart 5 picks 8 pt.
const int kZoomPoints[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};
// Indexed like kZoomPoints: position 5 shows "100%", position 10 shows "200%".
const char* const kZoomCaptions[] = {"50%",  "60%",  "70%",  "80%",  "90%", "100%",
                                     "120%", "140%", "160%", "180%", "200%"};
} // namespace

TDlgNotizBasis::TDlgNotizBasis(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Abstract Dialog Journal-Basis"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    m_GrpNotizDaten = new QGroupBox(QStringLiteral("Journaldaten"), Client());
    m_GrpNotizDaten->setObjectName(QStringLiteral("m_GrpNotizDaten"));
    outer->addWidget(m_GrpNotizDaten);
    // Receives the strip, the field panel, the note label and text and the zoom row in that order;
    // subclasses append after the zoom row through GroupColumn().
    m_obGroupColumn = new QVBoxLayout(m_GrpNotizDaten);

    m_PanEinstufung = new TDlgEinstufungStrip(m_GrpNotizDaten);
    m_obGroupColumn->addWidget(m_PanEinstufung);

    m_PanDetailFelder = new QWidget(m_GrpNotizDaten);
    m_PanDetailFelder->setObjectName(QStringLiteral("m_PanDetailFelder"));
    m_obDetailGrid = new QGridLayout(m_PanDetailFelder);
    m_obDetailGrid->setContentsMargins(0, 0, 0, 0);
    // Column 1 takes the extra width, so inputs widen with the dialog while labels keep their
    // size.
    m_obDetailGrid->setColumnStretch(1, 1);
    m_obGroupColumn->addWidget(m_PanDetailFelder);

    m_LblTyp = new QLabel(QStringLiteral("Journaltyp"), m_PanDetailFelder);
    m_CbxTyp = new TOwnComboBox(m_PanDetailFelder);
    m_CbxTyp->setObjectName(QStringLiteral("m_CbxTyp"));
    m_CbxTyp->SetStringType(TOwnComboBoxStringType::own_stText);
    AddDetailRow(m_LblTyp, m_CbxTyp);
    m_LblTitel = new QLabel(QStringLiteral("Titel"), m_PanDetailFelder);
    m_CbxTitel = new TOwnComboBox(m_PanDetailFelder);
    m_CbxTitel->setObjectName(QStringLiteral("m_CbxTitel"));
    m_CbxTitel->SetStringType(TOwnComboBoxStringType::own_stText);
    m_CbxTitel->setAccessibleName(QStringLiteral("Titel"));
    // The label names no input on purpose: the title is not a required field.
    AddDetailRow(m_LblTitel, m_CbxTitel, false);
    // activated fires only on a user choice, so picking a type refills its titles and selects the
    // first; programmatic changes in LoadData and ApplyVorlage call FillTitel themselves.
    connect(m_CbxTyp, &QComboBox::activated, this, [this] { FillTitel(QString()); });

    m_LblNotiz = new QLabel(QStringLiteral("Notiz"), m_GrpNotizDaten);
    m_RtfNotizen = new QPlainTextEdit(m_GrpNotizDaten);
    m_RtfNotizen->setObjectName(QStringLiteral("m_RtfNotizen"));
    m_RtfNotizen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With Tab moving focus, a literal tab can only come through the event filter installed next.
    m_RtfNotizen->setTabChangesFocus(true);
    m_RtfNotizen->installEventFilter(this);
    m_RtfNotizen->setMinimumHeight(160);
    OwnAccessible::Beschrifte(m_LblNotiz, m_RtfNotizen);
    m_obGroupColumn->addWidget(m_LblNotiz);
    // Stretch factor 1: the note text takes any extra height.
    m_obGroupColumn->addWidget(m_RtfNotizen, 1);

    auto* zoom = new QHBoxLayout;
    m_BtnZoomMinus = new QPushButton(QStringLiteral("-"), m_GrpNotizDaten);
    m_BtnZoomMinus->setAccessibleName(QStringLiteral("Verkleinern"));
    m_BarZoom = new QSlider(Qt::Horizontal, m_GrpNotizDaten);
    // Eleven positions, one per entry of kZoomPoints and kZoomCaptions.
    m_BarZoom->setRange(0, 10);
    m_BarZoom->setValue(kZoomStart);
    m_BarZoom->setAccessibleName(QStringLiteral("Zoom"));
    m_BtnZoomPlus = new QPushButton(QStringLiteral("+"), m_GrpNotizDaten);
    m_BtnZoomPlus->setAccessibleName(QStringLiteral("Vergrössern"));
    m_BtnZoomWert = new QPushButton(ZoomCaption(kZoomStart), m_GrpNotizDaten);
    m_BtnZoomWert->setFlat(true);
    for (QPushButton* b : {m_BtnZoomMinus, m_BtnZoomPlus, m_BtnZoomWert}) {
        // Off so that a focused zoom button does not become the dialog's default button for Enter.
        b->setAutoDefault(false);
        b->setMaximumWidth(50);
    }
    zoom->addStretch(1);
    zoom->addWidget(m_BtnZoomMinus);
    zoom->addWidget(m_BarZoom);
    zoom->addWidget(m_BtnZoomPlus);
    zoom->addWidget(m_BtnZoomWert);
    m_obGroupColumn->addLayout(zoom);
    connect(m_BarZoom, &QSlider::valueChanged, this, &TDlgNotizBasis::SetZoom);
    connect(m_BtnZoomMinus, &QPushButton::clicked, this,
            [this] { m_BarZoom->setValue(m_BarZoom->value() - 1); });
    connect(m_BtnZoomPlus, &QPushButton::clicked, this,
            [this] { m_BarZoom->setValue(m_BarZoom->value() + 1); });
    // The setValue above ran before the connect, so font and caption for kZoomStart are set here.
    SetZoom(kZoomStart);
    SetResizable(true);
    SetFragtVorVerwerfen(true);
}

void TDlgNotizBasis::AddDetailRow(QLabel* obLabel, QWidget* obField, bool fBuddy)
{
    // The new row goes below every row the grid already has, including rows a subclass moved.
    const int row = m_obDetailGrid->rowCount();
    m_obDetailGrid->addWidget(obLabel, row, 0);
    m_obDetailGrid->addWidget(obField, row, 1);
    if (fBuddy)
        OwnAccessible::Beschrifte(obLabel, obField);
}

QString TDlgNotizBasis::ZoomCaption(int iPosition)
{
    // Out-of-range positions are clamped, e.g. -3 gives "50%" and 12 gives "200%".
    return QLatin1String(kZoomCaptions[qBound(0, iPosition, 10)]);
}

int TDlgNotizBasis::ZoomPoints(int iPosition)
{
    return kZoomPoints[qBound(0, iPosition, 10)];
}

void TDlgNotizBasis::SetZoom(int iPosition)
{
    // Only the display changes; the text stays plain.
    QFont font = m_RtfNotizen->font();
    font.setPointSize(ZoomPoints(iPosition));
    m_RtfNotizen->setFont(font);
    m_BtnZoomWert->setText(ZoomCaption(iPosition));
    // Called from the slider the values already match and nothing is set; called directly it moves
    // the slider, whose valueChanged runs SetZoom once more and stops here.
    if (m_BarZoom->value() != iPosition)
        m_BarZoom->setValue(iPosition);
}

void TDlgNotizBasis::InitDialog()
{
    TDlgOkCancel::InitDialog();
    // Until this runs m_BoNotizTitelListe is null and FillTitel lists no titles, only an inserted
    // sWanted.
    m_BoNotizTitelListe = &TKwDataAccessor::GetInstance().GetNotizTitelListe();
}

void TDlgNotizBasis::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_RtfNotizen->clear();
    m_CbxTitel->Clear();
    m_PanEinstufung->setVisible(true);
    // Rebuilt at each showing from the current rating list, so the tiles follow changes to it.
    m_PanEinstufung->Build(TKwDataAccessor::GetInstance().GetEinstufungListe());
    // Last, after Build, so the order covers the tiles just created.
    OrdneTabFolge();
}

void TDlgNotizBasis::OrdneTabFolge()
{
    QList<QWidget*> folge;
    auto add = [&folge](QWidget* w) {
        // Skips null entries, widgets taking no Tab focus and ones already listed, so a widget met
        // both in the grid and in the focus-chain walk appears once.
        if (w && (w->focusPolicy() & Qt::TabFocus) && !folge.contains(w))
            folge.append(w);
    };
    for (TDlgEinstufungTile* tile : m_PanEinstufung->Tiles())
        add(tile);
    // The outer loop runs over columns: labels in column 0 take no focus by default and drop out,
    // leaving the inputs of column 1 from top to bottom.
    for (int col = 0; col < m_obDetailGrid->columnCount(); ++col)
        for (int row = 0; row < m_obDetailGrid->rowCount(); ++row)
            if (QLayoutItem* item = m_obDetailGrid->itemAtPosition(row, col))
                add(item->widget());
    for (QWidget* w : {static_cast<QWidget*>(m_RtfNotizen), static_cast<QWidget*>(m_BtnZoomMinus),
                       static_cast<QWidget*>(m_BarZoom), static_cast<QWidget*>(m_BtnZoomPlus),
                       static_cast<QWidget*>(m_BtnZoomWert)})
        add(w);
    // the rest of the group box (the attachments) in the order it has
    for (QWidget* w = m_RtfNotizen->nextInFocusChain(); w != m_RtfNotizen; w = w->nextInFocusChain())
        if (m_GrpNotizDaten->isAncestorOf(w) && !w->focusProxy())
            add(w);
    for (int i = 0; i < ButtonColumn()->count(); ++i)
        add(ButtonColumn()->itemAt(i)->widget());
    // Links neighbours pairwise, e.g. [a, b, c] gives setTabOrder(a, b) then setTabOrder(b, c).
    for (qsizetype i = 1; i < folge.size(); ++i)
        setTabOrder(folge.at(i - 1), folge.at(i));
}

bool TDlgNotizBasis::eventFilter(QObject* obWatched, QEvent* event)
{
    if (obWatched == m_RtfNotizen && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl alone only: with Shift added the key passes on.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            if (!m_RtfNotizen->isReadOnly())
                m_RtfNotizen->insertPlainText(QStringLiteral("\t"));
            // Consumed even when read-only, so Ctrl+Tab then neither inserts nor moves focus.
            return true;
        }
    }
    return TDlgOkCancel::eventFilter(obWatched, event);
}

void TDlgNotizBasis::LoadData()
{
    TDlgOkCancel::LoadData();
    if (!m_BoNotizBasic)
        return;
    // A new entry starts with the first type; a stored one keeps its type
    // (also one deleted since) and title, also when it has none (an
    // automatically filed quali).
    const qint32 typ = m_BoNotizBasic->GetTyp();
    // Only a new entry with type 0 skips SelectGespeichert; every other entry shows its stored
    // type by its full title.
    const bool neu = m_BoNotizBasic->GetDbStatus() == TOwnBoBasic::kDbStatusNeu;
    if (neu && typ == 0)
        m_CbxTyp->SetItemIndexID(typ);
    else
        TKwHelperGui::SelectGespeichert(
            m_CbxTyp, typ,
            TKwHelper::GetNotizTypTitel(TKwDataAccessor::GetInstance().GetNotizTitelListe(), typ));
    // Runs after the type is selected, because FillTitel reads the type from m_CbxTyp; a stored
    // entry without a title keeps it empty, a new one gets its type's first title.
    FillTitel(m_BoNotizBasic->GetTitel(), !neu);
    m_RtfNotizen->setPlainText(m_BoNotizBasic->GetNotiz());
    SelectEinstufung(m_BoNotizBasic->GetEinstufungID());
}

void TDlgNotizBasis::FillTitel(const QString& sWanted, bool fLeerBehalten)
{
    m_CbxTitel->Clear();
    // A type id of 0 or below lists no titles.
    const qint32 typ = m_CbxTyp->GetItemIndexID();
    if (m_BoNotizTitelListe && typ > 0)
        for (const TKwBoNotizTitel* titel : *m_BoNotizTitelListe)
            if (titel->IsDbStatusNotDelete() && titel->GetTitelOwnerID() == typ)
                m_CbxTitel->Add(titel->GetID(), titel->GetTitel());
    if (sWanted.isEmpty()) {
        // E.g. with titles "A" and "B" an empty sWanted selects "A", or nothing when fLeerBehalten
        // is set or no title is listed.
        m_CbxTitel->setCurrentIndex(m_CbxTitel->count() > 0 && !fLeerBehalten ? 0 : -1);
        return;
    }
    // Exact and case-sensitive, so "bericht" does not select "Bericht" and is inserted as its own
    // entry.
    const int found = m_CbxTitel->findText(sWanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        m_CbxTitel->setCurrentIndex(found);
        return;
    }
    // A title renamed, deleted or of another type since is kept as it was.
    if (m_CbxTitel->count() == 0)
        m_CbxTitel->Add(0, sWanted);
    else
        m_CbxTitel->Insert(0, 0, sWanted);
    m_CbxTitel->setCurrentIndex(0);
}

qint32 TDlgNotizBasis::GetDlgEinstufungID() const
{
    // The strip's selection is the dialog's rating; SaveData, Zustand and the subclass's SaveData
    // all read it here.
    return m_PanEinstufung->SelectedID();
}

void TDlgNotizBasis::SelectEinstufung(qint32 iID)
{
    m_PanEinstufung->Select(iID);
}

bool TDlgNotizBasis::CheckData()
{
    // A title from an imported mail may be longer than the column.
    return TDlgOkCancel::CheckData() && TKwHelperGui::CheckLabelledField(m_LblTyp) &&
           TKwHelperGui::CheckLaenge(m_LblTitel, m_CbxTitel, m_CbxTitel->currentText(), kTitelLaenge) &&
           TKwHelperGui::CheckLabelledField(m_LblNotiz);
}

QString TDlgNotizBasis::Zustand() const
{
    // Appends the selected rating id to the base's state text, e.g. rating 3 adds "3".
    return TDlgOkCancel::Zustand() + QString::number(GetDlgEinstufungID());
}

void TDlgNotizBasis::SaveData()
{
    TDlgOkCancel::SaveData();
    if (!m_BoNotizBasic)
        return;
    // The title is saved as the combo's text, not an id, which is how an inserted id-0 title is
    // kept.
    m_BoNotizBasic->SetTitel(m_CbxTitel->currentText());
    m_BoNotizBasic->SetTyp(TKwHelperGui::GewaehlteID(m_CbxTyp));
    m_BoNotizBasic->SetNotiz(m_RtfNotizen->toPlainText());
    m_BoNotizBasic->SetEinstufungID(GetDlgEinstufungID());
}
