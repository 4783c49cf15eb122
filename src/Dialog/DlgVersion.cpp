/*
 * The about dialog shows a drawn logo, the program name and the version in a framed header, and a
 * read-only box of further settings. Its three buttons each open another dialog, reached through a
 * function handed to the constructor. The version and the database path are filled in at each
 * showing, not at construction. Each button calls its function only when clicked, so the other
 * dialogs need not exist when this one is built.
 */
#include "DlgVersion.h"

#include "DlgHistory.h"
#include "DlgSystemInfo.h"
#include "DlgVersion3rdParty.h"
#include "KwHelper.h"
#include "KwSystemInfo.h"
#include "OwnAccessible.h"
#include "OwnException.h"
#include "OwnUserPrompt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The program's sign, drawn here so that no image file has to be carried.
QPixmap Logo(int iGroesse)
{
    // The pixmap starts as a square of transparent pixels, so the area outside the rounded corners
    // stays see-through.
    QPixmap bild(iGroesse, iGroesse);
    bild.fill(Qt::transparent);
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2b, 0x6c, 0xb0));
    // The corner radius is a fifth of the side: 12.8 pixels for a 64-pixel logo.
    painter.drawRoundedRect(QRectF(0, 0, iGroesse, iGroesse), iGroesse * 0.2, iGroesse * 0.2);
    QFont schrift = painter.font();
    schrift.setBold(true);
    // The letter is five eighths of the side: 40 pixels for a 64-pixel logo, since integer
    // division rounds down.
    schrift.setPixelSize(iGroesse * 5 / 8);
    painter.setFont(schrift);
    painter.setPen(Qt::white);
    painter.drawText(bild.rect(), Qt::AlignCenter, QStringLiteral("m"));
    return bild;
}

} // namespace

TDlgVersion::TDlgVersion(std::function<TDlgHistory&()> fnHistory,
                         std::function<TDlgSystemInfo&()> fnSystemInfo,
                         std::function<TDlgVersion3rdParty&()> fnFrameworks, QWidget* obParent)
    : TDlgBasis(obParent), m_fnHistory(std::move(fnHistory)), m_fnSystemInfo(std::move(fnSystemInfo)),
      m_fnFrameworks(std::move(fnFrameworks))
{
    setWindowTitle(QStringLiteral("Info über morvendo"));
    auto* column = new QVBoxLayout(Client());

    auto* panel = new QFrame(Client());
    panel->setFrameShape(QFrame::StyledPanel);
    auto* kopf = new QHBoxLayout(panel);
    auto* logo = new QLabel(panel);
    logo->setPixmap(Logo(64));
    logo->setAccessibleName(QStringLiteral("morvendo"));
    kopf->addWidget(logo, 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("morvendo"), panel);
    QFont gross = name->font();
    gross.setBold(true);
    // The name is drawn at 1.8 times the label's normal point size, so 9 pt becomes 16.2 pt.
    gross.setPointSizeF(gross.pointSizeF() * 1.8);
    name->setFont(gross);
    texte->addWidget(name);
    m_LblVersion = new QLabel(panel);
    m_LblVersion->setObjectName(QStringLiteral("m_LblVersion"));
    m_LblVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selectable, so it can take the focus: it needs a name before it has a text.
    m_LblVersion->setAccessibleName(QStringLiteral("Version"));
    texte->addWidget(m_LblVersion);
    texte->addStretch(1);
    // Stretch factor 1 lets the text column take the width beside the logo.
    kopf->addLayout(texte, 1);
    column->addWidget(panel);

    m_LblEinstellungen = new QLabel(QStringLiteral("Weiter Einstellungen"), Client());
    m_MemEinstellungen = new QPlainTextEdit(Client());
    m_MemEinstellungen->setObjectName(QStringLiteral("m_MemEinstellungen"));
    m_MemEinstellungen->setReadOnly(true);
    m_MemEinstellungen->setMinimumSize(440, 80);
    OwnAccessible::Beschrifte(m_LblEinstellungen, m_MemEinstellungen);
    column->addWidget(m_LblEinstellungen);
    // Stretch factor 1 lets the settings box take the extra height when the dialog grows.
    column->addWidget(m_MemEinstellungen, 1);

    m_BtnHistory = AddButton(QStringLiteral("Änderungsprotokoll..."));
    m_BtnHistory->setObjectName(QStringLiteral("m_BtnHistory"));
    m_BtnSystemInfo = AddButton(QStringLiteral("Systeminfo..."));
    m_BtnSystemInfo->setObjectName(QStringLiteral("m_BtnSystemInfo"));
    m_BtnFrameworks = AddButton(QStringLiteral("Info Frameworks"));
    m_BtnFrameworks->setObjectName(QStringLiteral("m_BtnFrameworks"));

    // An error must not leave the slot: it would cross the dialog's own
    // message loop. It is shown here, and the version dialog stays open.
    auto oeffne = [](const auto& fnDialog) {
        return [fnDialog] {
            try {
                fnDialog().Execute();
            } catch (...) {
                TOwnUserPrompt::Error(EOwnException::MessageOf(std::current_exception()));
            }
        };
    };
    connect(m_BtnHistory, &QPushButton::clicked, this, oeffne(m_fnHistory));
    connect(m_BtnSystemInfo, &QPushButton::clicked, this, oeffne(m_fnSystemInfo));
    connect(m_BtnFrameworks, &QPushButton::clicked, this, oeffne(m_fnFrameworks));
}

void TDlgVersion::ShowDialog()
{
    TDlgBasis::ShowDialog();
    // The version is filled at every showing, after the base has done its part.
    m_LblVersion->setText(QStringLiteral("Version: ") + TKwSystemInfo::GetVersion());
    m_MemEinstellungen->clear();
    m_MemEinstellungen->appendPlainText(QStringLiteral("Datenbankpfad: ") + TKwHelper::GetDBPfad());
    // appendPlainText starts a new paragraph; setting the trimmed text again drops the leading and
    // trailing whitespace and line breaks around it.
    m_MemEinstellungen->setPlainText(m_MemEinstellungen->toPlainText().trimmed());
}
