#pragma once

#include <QImage>
#include <QLabel>
#include <QList>

class QMenu;
class TKwBoAnhangMeta;
class TKwBoPerson;

// The photo box of the person dialog: shows the person's picture (the
// avatar without one), loads a new one from a file (click, Space or Enter)
// or from the clipboard, and deletes it (context menu). Changes are made on
// the person at once, as attachments to be stored with it; Verwerfen undoes
// every change of the current showing.
class TDlgPersonProfilBild : public QLabel
{
    Q_OBJECT
public:
    explicit TDlgPersonProfilBild(QWidget* obParent = nullptr);

    // A new showing for that person: shows its picture, forgets the
    // changes of the last showing.
    void Start(TKwBoPerson* boPerson);
    // The person was stored with the changes: nothing to undo any more.
    void Uebernommen() { m_fGeaendert = false; }
    // Puts the person's picture and attachments back as they were at Start.
    void Verwerfen();
    bool IsGeaendert() const { return m_fGeaendert; }

    // true when the picture changed
    bool LoadFile(const QString& sPfad);
    bool LoadClipboard();
    void Loeschen();

    QMenu* Menu() const { return m_PopProfilBild; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseFile();
    void Attach(const QString& sPfad, const QImage& obBild);
    void Show(const QImage& obBild);
    // An attachment of the person goes: a new one at once, a stored one
    // marked deleted (restored by Verwerfen).
    void Entferne(TKwBoAnhangMeta* obMeta);

    QMenu* m_PopProfilBild;
    TKwBoPerson* m_BoPerson = nullptr;
    QImage m_obBildVorher;
    QList<TKwBoAnhangMeta*> m_arGeloescht;
    bool m_fGeaendert = false;
};
