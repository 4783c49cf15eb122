#pragma once

#include "DlgNotiz.h"

class QCheckBox;
class QMimeData;
class TKwBoJournal;
class TOwnListBox;

// Edits one journal entry: the children concerned (some or all), the
// relationship kind, and the import of an entry recorded on the homepage
// that arrives by e-mail.
class TDlgJournal : public TDlgNotiz
{
    Q_OBJECT
public:
    explicit TDlgJournal(QWidget* obParent = nullptr);

    int ShowModal(TKwBoJournal& boJournal);

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;
    void UpdateControlStates() override;
    QList<TKwBoNotizVorlage*> GetVorlageListe() const override;

    // The mail import: a dropped or pasted mail, or the clipboard's text.
    void ImportMail(const QMimeData& obDaten);
    void ImportMailInhalt(const QString& sText);
    // Fills the dialog from the journal element of an imported mail.
    void FillFromXml(const QString& sXml);
    // Why the choice of children is empty: the author (empty: the user
    // himself) is in no group with children.
    static QString KeineKlientenText(const QString& sErfasser);

    QLabel* m_LblKinder;
    TOwnListBox* m_LbxKinder;
    QCheckBox* m_CbxAlleKinder;
    QLabel* m_LblBeziehungTyp;
    TOwnComboBox* m_CbxBeziehungTyp;
    QLabel* m_LblDropOutlook;
    QLabel* m_ImgImportOutlook;
    QMenu* m_PopMenuImport;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* obWatched, QEvent* event) override;
    bool AnhangBearbeitbar() const override;

private:
    TKwBoJournal* Journal() const;
    bool DarfBearbeiten() const;
    bool ImportErlaubt();

    // the children the list offered in this showing
    QList<qint32> m_arAngeboteneKinder;
};
