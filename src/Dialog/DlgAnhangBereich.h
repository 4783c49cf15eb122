#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QTreeWidget;
class TKwBoAnhangMeta;
class TKwBoAnhangMetaListe;

// The attachments of an entry: a link to add a file, the list with icon,
// size and date, opening and deleting. New files are only noted here; their
// content is read when the entry is saved.
class TDlgAnhangBereich : public QWidget
{
    Q_OBJECT
public:
    explicit TDlgAnhangBereich(QWidget* obParent = nullptr);

    // The list the area works on, for one showing of the dialog.
    void SetListe(TKwBoAnhangMetaListe* obListe);
    void Rebuild();
    // Adding is offered only when fHinzufuegen; deleting only when fLoeschen.
    void SetRechte(bool fHinzufuegen, bool fLoeschen, bool fLinkSichtbar);

    // What the link and the menu do, callable without the file dialog.
    bool AddFile(const QString& sPfad);
    void OpenSelected();
    void DeleteSelected();
    // A cancelled showing: files added are dropped again and attachments
    // marked deleted are kept.
    void CancelChanges();

    QLabel* m_LinkLabelAnhang;
    QLabel* m_LinkLabelAnhangSchatten;
    QTreeWidget* m_LivAnhang;
    QMenu* m_PopAnhang;
    QAction* m_ActOeffnen;
    QAction* m_ActLoeschen;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TKwBoAnhangMeta* Selected() const;
    void ChooseFile();

    TKwBoAnhangMetaListe* m_obListe = nullptr;
    QList<TKwBoAnhangMeta*> m_arGeloescht; // stored ones marked deleted in this showing
    bool m_fLoeschen = false;
};
