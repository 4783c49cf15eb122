/*
 * A fixed-width white side panel that shows one journal entry: the names it concerns, its date,
 * type, title and note. The constructor builds a column with a caption and a bold value for each
 * field. Show fills these from an entry, or clears them all when given null. The names come from
 * the fnKinder callback, and the type title comes from the note title list passed in.
 */
#include "WinMainJournalDetail.h"

#include "KwBoJournal.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnAccessible.h"
#include "OwnDateTime.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TWinMainJournalDetail::TWinMainJournalDetail(std::function<QString(const TKwBoJournal&)> fnKinder,
                                             const TKwBoNotizTitelListe& obTitel, QWidget* obParent)
    : QWidget(obParent), m_fnKinder(std::move(fnKinder)), m_obTitel(obTitel)
{
    setObjectName(QStringLiteral("m_JournalSplitView"));
    setFixedWidth(250);
    setAutoFillBackground(true);
    // The style sheet selects the object name set above, so only this panel gets the white
    // background and its children do not.
    setStyleSheet(QStringLiteral("#m_JournalSplitView { background: white; }"));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Detail zum Journal"), this);
    QFont large = heading->font();
    // The heading is 1.5 times the default size, so 9 points becomes 13.5.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    heading->setFont(large);
    column->addWidget(heading);
    // Each field gets a caption tied to its value by OwnAccessible::Beschrifte, with the bold
    // value below it, added in call order.
    auto value = [this, column](const QString& sCaption, QWidget* obValue) {
        auto* caption = new QLabel(sCaption, this);
        OwnAccessible::Beschrifte(caption, obValue);
        column->addWidget(caption);
        QFont bold = obValue->font();
        bold.setBold(true);
        obValue->setFont(bold);
        column->addWidget(obValue);
    };
    m_LblJournalKind = new QLabel(this);
    m_LblJournalKind->setWordWrap(true);
    // Reserves at least three lines of height for the wrapped names.
    m_LblJournalKind->setMinimumHeight(3 * m_LblJournalKind->fontMetrics().lineSpacing());
    m_LblJournalKind->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_LblJournaldatum = new QLabel(this);
    m_LblJournaltyp = new QLabel(this);
    m_LblJournalTitel = new QLabel(this);
    m_LblJournalTitel->setWordWrap(true);
    m_MemJournalNotiz = new QPlainTextEdit(this);
    m_MemJournalNotiz->setReadOnly(true);
    m_MemJournalNotiz->setFrameShape(QFrame::NoFrame);
    value(QStringLiteral("Name"), m_LblJournalKind);
    value(QStringLiteral("Journaldatum"), m_LblJournaldatum);
    value(QStringLiteral("Journaltyp"), m_LblJournaltyp);
    value(QStringLiteral("Titel"), m_LblJournalTitel);
    value(QStringLiteral("Notiz"), m_MemJournalNotiz);
    // The note alone takes the remaining height.
    column->setStretchFactor(m_MemJournalNotiz, 1);
}

void TWinMainJournalDetail::Show(const TKwBoJournal* boJournal)
{
    if (!boJournal) {
        for (QLabel* label : {m_LblJournalKind, m_LblJournaldatum, m_LblJournaltyp, m_LblJournalTitel})
            label->clear();
        m_MemJournalNotiz->clear();
        return;
    }
    // the names also for an entry about all children
    m_LblJournalKind->setText(m_fnKinder(*boJournal));
    m_LblJournaldatum->setText(OwnDateTime::FormatDate(boJournal->GetNotizDatum()));
    m_LblJournaltyp->setText(TKwHelper::GetNotizTypTitel(m_obTitel, boJournal->GetTyp()));
    m_LblJournalTitel->setText(boJournal->GetTitel());
    m_MemJournalNotiz->setPlainText(boJournal->GetNotiz());
    // Scrolls back to the top so that each newly shown entry starts at its beginning.
    m_MemJournalNotiz->verticalScrollBar()->setValue(0);
}
