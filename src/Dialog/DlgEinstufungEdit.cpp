/*
 * Builds and runs the dialog that edits one rating: a name line, a description box, a colour
 * button whose icon shows the colour, and a slider from -4 to 4 with a number scale drawn under
 * it. ShowModal points the dialog at the rating. LoadData copies the rating's fields into the
 * controls, and SaveData copies them back once CheckData has passed. The colour is held in
 * m_iFarbe as the stored 0x00BBGGRR value and is turned into a QColor only for the swatch and for
 * the colour picker.
 */
#include "DlgEinstufungEdit.h"

#include "KwBoEinstufung.h"
#include "KwHelperGui.h"
#include "OwnAccessible.h"

#include <QColorDialog>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

namespace {
// The width of the name column of the table Einstufung.
constexpr int kNameLaenge = 30;
// The slider's range; both ends are values the user can pick.
constexpr int kWertMin = -4;
constexpr int kWertMax = 4;

// The numbers of a horizontal slider's range, each drawn centred under the
// place its tick takes. The label's text holds the same numbers for screen
// readers.
class TSkaleLabel : public QLabel
{
public:
    // For the dialog's range the text is "-4 -3 -2 -1 0 1 2 3 4". paintEvent draws the numbers
    // itself, so this text serves screen readers and gives the label its size.
    TSkaleLabel(QSlider* obSlider, QWidget* obParent) : QLabel(obParent), m_obSlider(obSlider)
    {
        QStringList numbers;
        for (int i = obSlider->minimum(); i <= obSlider->maximum(); ++i)
            numbers.append(QString::number(i));
        setText(numbers.join(QLatin1Char(' ')));
    }

protected:
    // The option repeats the slider's own settings, so the style reports the same handle length
    // the slider uses. The handle's centre travels over the slider's width minus that length: with
    // a span of 200 pixels, value 0 lies (0 - -4) * 200 / 8 = 100 pixels in, plus half a handle.
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionSlider option;
        option.initFrom(m_obSlider);
        option.orientation = Qt::Horizontal;
        option.minimum = m_obSlider->minimum();
        option.maximum = m_obSlider->maximum();
        option.tickPosition = m_obSlider->tickPosition();
        option.tickInterval = m_obSlider->tickInterval();
        const int handle = m_obSlider->style()->pixelMetric(QStyle::PM_SliderLength, &option, m_obSlider);
        const int span = m_obSlider->width() - handle;
        // where the slider starts, seen from this label
        const int offset = m_obSlider->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
        // Each number gets a box twice as wide as "-4", the widest text in this range, centred on
        // its tick.
        const int cell = fontMetrics().horizontalAdvance(QStringLiteral("-4")) * 2;
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        for (int i = option.minimum; i <= option.maximum; ++i) {
            const int centre = offset + handle / 2 +
                               QStyle::sliderPositionFromValue(option.minimum, option.maximum, i, span);
            painter.drawText(QRect(centre - cell / 2, 0, cell, height()), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(i));
        }
    }

private:
    QSlider* m_obSlider;
};
} // namespace

TDlgEinstufungEdit::TDlgEinstufungEdit(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Einstufung erfassen resp. bearbeiten"));
    auto* grid = new QGridLayout(Client());
    m_LblName = new QLabel(QStringLiteral("&Name"), Client());
    m_EdtName = new QLineEdit(Client());
    m_EdtName->setObjectName(QStringLiteral("m_EdtName"));
    OwnAccessible::Beschrifte(m_LblName, m_EdtName);

    m_LblBeschreibung = new QLabel(QStringLiteral("&Beschreibung"), Client());
    m_MemBeschreibung = new QPlainTextEdit(Client());
    m_MemBeschreibung->setObjectName(QStringLiteral("m_MemBeschreibung"));
    m_MemBeschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_MemBeschreibung->setTabChangesFocus(true);
    m_MemBeschreibung->setMinimumSize(360, 140);
    OwnAccessible::Beschrifte(m_LblBeschreibung, m_MemBeschreibung);

    m_BtnFarbe = new QPushButton(QStringLiteral("&Farbe wählen..."), Client());
    m_BtnFarbe->setObjectName(QStringLiteral("m_BtnFarbe"));
    m_BtnFarbe->setAutoDefault(false);
    connect(m_BtnFarbe, &QPushButton::clicked, this, &TDlgEinstufungEdit::BtnFarbeClick);

    m_LblEinstufungsWert = new QLabel(QStringLiteral("Förderplanungs &Wertindex:"), Client());
    m_TrackBarEinstufungWert = new QSlider(Qt::Horizontal, Client());
    m_TrackBarEinstufungWert->setObjectName(QStringLiteral("m_TrackBarEinstufungWert"));
    m_TrackBarEinstufungWert->setRange(kWertMin, kWertMax);
    m_TrackBarEinstufungWert->setSingleStep(1);
    // A page step of 1 makes Page Up and Page Down move one value, like the arrow keys.
    m_TrackBarEinstufungWert->setPageStep(1);
    m_TrackBarEinstufungWert->setTickInterval(1);
    m_TrackBarEinstufungWert->setTickPosition(QSlider::TicksBothSides);
    OwnAccessible::Beschrifte(m_LblEinstufungsWert, m_TrackBarEinstufungWert);
    // sliderMoved is emitted only while the handle is dragged, so the value tip follows the mouse
    // and does not appear on key presses.
    connect(m_TrackBarEinstufungWert, &QSlider::sliderMoved, this, &TDlgEinstufungEdit::ShowWertTip);
    m_LblSkaleEinstufung = new TSkaleLabel(m_TrackBarEinstufungWert, Client());
    m_LblSkaleEinstufung->setObjectName(QStringLiteral("m_LblSkaleEinstufung"));

    grid->addWidget(m_LblName, 0, 0);
    grid->addWidget(m_EdtName, 1, 0);
    grid->addWidget(m_LblBeschreibung, 2, 0);
    grid->addWidget(m_MemBeschreibung, 3, 0);
    grid->addWidget(m_BtnFarbe, 4, 0, Qt::AlignLeft);
    grid->addItem(new QSpacerItem(0, 8), 5, 0);
    grid->addWidget(m_LblEinstufungsWert, 6, 0);
    grid->addWidget(m_TrackBarEinstufungWert, 7, 0);
    grid->addWidget(m_LblSkaleEinstufung, 8, 0);
    grid->setRowStretch(3, 1);
    // Until LoadData sets a rating's colour, the button shows the value 0, black.
    SetFarbe(0);
}

QColor TDlgEinstufungEdit::FarbeToColor(qint32 iFarbe)
{
    // Red is the lowest byte: 0x000000FF gives pure red and 0x00FF0000 pure blue; the top byte is
    // ignored.
    return QColor(iFarbe & 0xFF, (iFarbe >> 8) & 0xFF, (iFarbe >> 16) & 0xFF);
}

qint32 TDlgEinstufungEdit::ColorToFarbe(const QColor& clFarbe)
{
    const QColor rgb = clFarbe.toRgb();
    // The inverse of FarbeToColor: QColor(255, 0, 0) gives 0x000000FF.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

void TDlgEinstufungEdit::SetFarbe(qint32 iFarbe)
{
    m_iFarbe = iFarbe;
    const QColor colour = FarbeToColor(iFarbe);
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // adjusted(0, 0, -1, -1) keeps the outline's right and bottom edges inside the 16 by 16
    // pixmap. The outline in the text colour still frames a colour close to the background.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // Painting ends before the pixmap is made into the icon.
    painter.end();
    m_BtnFarbe->setIcon(QIcon(swatch));
    // The colour itself is not readable from the icon by a screen reader.
    m_BtnFarbe->setAccessibleDescription(colour.name());
    m_BtnFarbe->setToolTip(colour.name());
}

void TDlgEinstufungEdit::BtnFarbeClick()
{
    const QColor colour =
        QColorDialog::getColor(FarbeToColor(m_iFarbe), this, QStringLiteral("Farbe wählen"));
    // A cancelled picker returns an invalid colour, which leaves both the shown colour and
    // m_iFarbe as they were.
    if (colour.isValid())
        SetFarbe(ColorToFarbe(colour));
}

void TDlgEinstufungEdit::ShowWertTip(int iWert)
{
    QToolTip::showText(QCursor::pos(), QString::number(iWert), m_TrackBarEinstufungWert);
}

void TDlgEinstufungEdit::InitDialog()
{
    TDlgOkCancel::InitDialog();
    // A new rating starts at 0; LoadData overwrites this when a rating is given.
    m_TrackBarEinstufungWert->setValue(0);
    // Keeps the name within the width of the column that stores it.
    TKwHelperGui::SetMaxZeichen(m_EdtName, kNameLaenge);
}

int TDlgEinstufungEdit::ShowModal(TKwBoEinstufung& boEinstufung)
{
    // LoadData and SaveData use this pointer; while it is null they only run the base class.
    m_boEinstufung = &boEinstufung;
    return Execute();
}

void TDlgEinstufungEdit::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_EdtName->setFocus();
    m_TrackBarEinstufungWert->setVisible(true);
    m_LblEinstufungsWert->setVisible(true);
    m_LblSkaleEinstufung->setVisible(true);
}

void TDlgEinstufungEdit::LoadData()
{
    TDlgOkCancel::LoadData();
    if (!m_boEinstufung)
        return;
    m_EdtName->setText(m_boEinstufung->GetName());
    m_MemBeschreibung->setPlainText(m_boEinstufung->GetBeschreibung());
    SetFarbe(m_boEinstufung->GetFarbe());
    m_TrackBarEinstufungWert->setValue(m_boEinstufung->GetEinstufungsWert());
}

bool TDlgEinstufungEdit::CheckData()
{
    // && stops at the first failing check, so the name is checked before the description and only
    // the first failure is reported.
    return TDlgOkCancel::CheckData() && TKwHelperGui::CheckLabelledField(m_LblName) &&
           TKwHelperGui::CheckLabelledField(m_LblBeschreibung);
}

void TDlgEinstufungEdit::SaveData()
{
    TDlgOkCancel::SaveData();
    if (!m_boEinstufung)
        return;
    m_boEinstufung->SetName(m_EdtName->text());
    // Stored texts break their lines with CR LF; the edit gives bare LF.
    QString beschreibung = m_MemBeschreibung->toPlainText();
    beschreibung.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_boEinstufung->SetBeschreibung(beschreibung);
    m_boEinstufung->SetFarbe(m_iFarbe);
    // The slider holds only -4 to 4, so only values in that range are stored.
    m_boEinstufung->SetEinstufungsWert(m_TrackBarEinstufungWert->value());
}
