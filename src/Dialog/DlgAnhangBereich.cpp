/*
 * Shows the attachment entries of one list as rows with file name, size and date, and adds, opens
 * and deletes them. SetListe hands in the list, and Rebuild turns every entry not marked deleted
 * into a row that carries the entry's address. Selected reads that address back for the menu, the
 * double-click and the Delete key. Deleting either drops a new entry at once or marks a stored one
 * deleted and remembers it in m_arGeloescht. CancelChanges undoes both kinds of change, and every
 * change ends with Rebuild so the rows match the list.
 */
#include "DlgAnhangBereich.h"

#include "KwAnhangManager.h"
#include "KwBoAnhangMeta.h"
#include "KwDataAccessor.h"
#include "OwnDateTime.h"
#include "OwnUserPrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {
// The link's wording without its markup: the accessible name of the link label, and the text of
// the disabled label shown when adding is not allowed.
const QString kLinkText = QStringLiteral("Hier klicken um eine Datei einzufügen");
}

TDlgAnhangBereich::TDlgAnhangBereich(QWidget* obParent) : QWidget(obParent)
{
    setObjectName(QStringLiteral("m_ShapeAnhang"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    m_LinkLabelAnhang =
        new QLabel(QStringLiteral("<a href=\"add\">Hier</a> klicken um eine Datei einzufügen"), this);
    m_LinkLabelAnhang->setObjectName(QStringLiteral("m_LinkLabelAnhang"));
    m_LinkLabelAnhang->setAccessibleName(kLinkText);
    m_LinkLabelAnhang->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_LinkLabelAnhang, &QLabel::linkActivated, this, &TDlgAnhangBereich::ChooseFile);
    m_LinkLabelAnhangSchatten = new QLabel(kLinkText, this);
    m_LinkLabelAnhangSchatten->setObjectName(QStringLiteral("m_LinkLabelAnhangSchatten"));
    // Both labels share the same cell of row 0, and SetRechte makes at most one of them visible,
    // so the cell shows the working link, its disabled twin or nothing.
    grid->addWidget(m_LinkLabelAnhang, 0, 0, 1, 3);
    grid->addWidget(m_LinkLabelAnhangSchatten, 0, 0, 1, 3);
    // The tree's own header is hidden, so these labels in row 1 serve as the column headings above
    // it.
    const QStringList headings = {QStringLiteral("Datei"), QStringLiteral("Grösse"), QStringLiteral("Datum")};
    for (int c = 0; c < 3; ++c) {
        auto* heading = new QLabel(headings.at(c), this);
        heading->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        grid->addWidget(heading, 1, c);
    }
    m_LivAnhang = new QTreeWidget(this);
    m_LivAnhang->setObjectName(QStringLiteral("m_LivAnhang"));
    m_LivAnhang->setAccessibleName(QStringLiteral("Anhänge"));
    m_LivAnhang->setColumnCount(3);
    m_LivAnhang->setHeaderHidden(true);
    m_LivAnhang->setRootIsDecorated(false);
    m_LivAnhang->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_LivAnhang->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Size and date take what they need; the name the rest.
    m_LivAnhang->setColumnWidth(0, 335);
    // Without this the date column would take the spare width; column 0 stretches instead, and the
    // other two fit their text.
    m_LivAnhang->header()->setStretchLastSection(false);
    m_LivAnhang->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_LivAnhang->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_LivAnhang->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_LivAnhang->setMinimumHeight(80);
    m_LivAnhang->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(m_LivAnhang, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);

    m_PopAnhang = new QMenu(this);
    m_ActOeffnen = m_PopAnhang->addAction(QStringLiteral("Öffnen"), this, &TDlgAnhangBereich::OpenSelected);
    m_PopAnhang->setDefaultAction(m_ActOeffnen);
    m_ActLoeschen =
        m_PopAnhang->addAction(QStringLiteral("Löschen"), this, &TDlgAnhangBereich::DeleteSelected);
    // The position comes in viewport coordinates, so it is mapped from the viewport, not from the
    // tree, to open the menu under the pointer.
    connect(m_LivAnhang, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_PopAnhang->popup(m_LivAnhang->viewport()->mapToGlobal(pos)); });
    connect(m_LivAnhang, &QTreeWidget::itemDoubleClicked, this, &TDlgAnhangBereich::OpenSelected);
}

void TDlgAnhangBereich::SetListe(TKwBoAnhangMetaListe* obListe)
{
    m_obListe = obListe;
    // Marks from an earlier list are forgotten, so a later CancelChanges touches only what was
    // deleted in this showing.
    m_arGeloescht.clear();
    Rebuild();
}

void TDlgAnhangBereich::Rebuild()
{
    // Clearing first replaces every row, so no row keeps the address of an entry that was taken
    // out and freed.
    m_LivAnhang->clear();
    if (!m_obListe)
        return;
    for (TKwBoAnhangMeta* meta : *m_obListe) {
        // Entries marked deleted stay in the list until saving but get no row.
        if (!meta->IsDbStatusNotDelete())
            continue;
        auto* item = new QTreeWidgetItem(m_LivAnhang);
        item->setText(0, QFileInfo(meta->GetDateiname()).fileName());
        item->setText(1, TKwAnhangManager::FormatFileSizeToString(meta->GetDateigroesse()));
        item->setText(
            2, OwnDateTime::ToDateTime(meta->GetDateidatum()).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setIcon(0, QIcon(QStringLiteral(":/icons/file-%1.svg")
                                   .arg(TKwAnhangManager::GetExtensionIconIndex(meta->GetDateiname()))));
        // The entry's raw address links the row back to the list; Selected casts it back.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(meta)));
    }
}

void TDlgAnhangBereich::SetRechte(bool fHinzufuegen, bool fLoeschen, bool fLinkSichtbar)
{
    m_fLoeschen = fLoeschen;
    m_LinkLabelAnhang->setVisible(fLinkSichtbar && fHinzufuegen);
    // With fLinkSichtbar false both labels are hidden; otherwise fHinzufuegen picks the link or
    // its disabled twin, so (false, true, true) shows only the grey text.
    m_LinkLabelAnhangSchatten->setVisible(fLinkSichtbar && !fHinzufuegen);
    m_LinkLabelAnhangSchatten->setEnabled(false);
    // m_fLoeschen is checked again in DeleteSelected, because the Delete key reaches it without
    // this action.
    m_ActLoeschen->setEnabled(fLoeschen);
}

TKwBoAnhangMeta* TDlgAnhangBereich::Selected() const
{
    const QTreeWidgetItem* item = m_LivAnhang->currentItem();
    return item ? static_cast<TKwBoAnhangMeta*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void TDlgAnhangBereich::ChooseFile()
{
    const QString pfad =
        QFileDialog::getOpenFileName(this, QStringLiteral("Datei anhängen"), QDir::homePath());
    if (!pfad.isEmpty())
        AddFile(pfad);
}

bool TDlgAnhangBereich::AddFile(const QString& sPfad)
{
    // Without a list, or when the manager rejects the file under the current settings, nothing is
    // created and the result is false.
    if (!m_obListe ||
        !TKwAnhangManager::GetInstance().IsAnhangOk(sPfad, TKwDataAccessor::GetInstance().GetEinstellungen()))
        return false;
    auto* meta = new TKwBoAnhangMeta;
    TKwAnhangManager::GetInstance().CreateNewAnhangMeta(sPfad, meta, TKwBoAnhangMeta::kDokumentTypAnhang);
    m_obListe->Add(meta);
    Rebuild();
    return true;
}

void TDlgAnhangBereich::OpenSelected()
{
    if (TKwBoAnhangMeta* meta = Selected())
        TKwAnhangManager::GetInstance().OpenAnhang(TKwDataAccessor::GetInstance(), meta);
}

void TDlgAnhangBereich::DeleteSelected()
{
    TKwBoAnhangMeta* meta = Selected();
    if (!meta || !m_fLoeschen || !m_obListe)
        return;
    if (!TOwnUserPrompt::AskYesNo(
            TOwnPromptKind::Confirmation,
            QStringLiteral("Wollen Sie diese Datei \"%1\" wirklich unwiderruflich aus der "
                           "Datenbank löschen?")
                .arg(QFileInfo(meta->GetDateiname()).fileName())))
        return;
    // A new entry has nothing stored yet, so it is taken out of the list and freed here; a stored
    // one only gets the deleted status and is remembered so CancelChanges can restore it.
    if (meta->GetDbStatus() == TOwnBoBasic::kDbStatusNeu) {
        m_obListe->Take(meta);
        delete meta;
    } else {
        meta->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        m_arGeloescht.append(meta);
    }
    // Needed after a free, since the old row still holds the freed entry's address.
    Rebuild();
}

void TDlgAnhangBereich::CancelChanges()
{
    if (!m_obListe)
        return;
    // Only entries still in the list are set back to stored.
    for (TKwBoAnhangMeta* meta : m_arGeloescht)
        if (m_obListe->IndexOf(meta) >= 0)
            meta->SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);
    m_arGeloescht.clear();
    // New entries are collected first so the list is not changed while it is being iterated.
    QList<TKwBoAnhangMeta*> neue;
    for (TKwBoAnhangMeta* meta : *m_obListe)
        if (meta->GetDbStatus() == TOwnBoBasic::kDbStatusNeu)
            neue.append(meta);
    for (TKwBoAnhangMeta* meta : neue) {
        m_obListe->Take(meta);
        delete meta;
    }
    Rebuild();
}

void TDlgAnhangBereich::keyPressEvent(QKeyEvent* event)
{
    // Delete goes through DeleteSelected, so the same rights check and confirmation apply as for
    // the menu.
    if (event->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}
