#pragma once

#include "DlgOkCancel.h"

#include <QHash>
#include <QSet>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKwBoGruppe;
class TOwnIntList;
class TOwnListBox;

// Names a group, marks it for the online journal and assigns staff and
// children to it by moving them between "available" and "assigned" lists.
// Moving changes nothing until OK; then the group's memberships follow the
// assigned lists, and a person keeps one membership object per group and
// type however often it is removed and added again.
class TDlgGruppe : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgGruppe(QWidget* obParent = nullptr);

    // OK: the group holds the new name, flag and memberships, for the
    // caller to save; cancel leaves it untouched.
    int ShowModal(TKwBoGruppe* boGruppe);

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    // Moves the selected entry, or every entry (from the last to the
    // first), from one list to the other; the target stays sorted.
    static void MoveSelected(TOwnListBox* obVon, TOwnListBox* obNach);
    static void MoveAll(TOwnListBox* obVon, TOwnListBox* obNach);

    QGroupBox* m_GrpGruppendaten;
    QLabel* m_LblName;
    QLineEdit* m_EdtName;
    QCheckBox* m_CbxOnline;
    QGroupBox* m_GrpPersonenPool;
    QLabel* m_LblMitarbeiterPool;
    TOwnListBox* m_LbxMitarbeiterPool;
    QLabel* m_LblKinderPool;
    TOwnListBox* m_LbxKinderPool;
    QGroupBox* m_GrpPersonenGruppe;
    QLabel* m_LblMitarbeiterGruppe;
    TOwnListBox* m_LbxMitarbeiterGruppe;
    QLabel* m_LblKinderGruppe;
    TOwnListBox* m_LbxKinderGruppe;
    QPushButton* m_BtnMitarbeiterPoolToGruppe;
    QPushButton* m_BtnMitarbeiterPoolToGruppeAll;
    QPushButton* m_BtnMitarbeiterGruppeToPool;
    QPushButton* m_BtnMitarbeiterGruppeToPoolAll;
    QPushButton* m_BtnKinderPoolToGruppe;
    QPushButton* m_BtnKinderPoolToGruppeAll;
    QPushButton* m_BtnKinderGruppeToPool;
    QPushButton* m_BtnKinderGruppeToPoolAll;

private:
    // Brings the memberships of one type in line with the listed persons.
    void SyncMitglieder(qint32 iTyp, const TOwnIntList& arPersonIDs);
    void PasseListenBreiteAn();

    TKwBoGruppe* m_boGruppe = nullptr;
    // the person ids the lists showed in this showing, by membership type
    QHash<qint32, QSet<qint32>> m_arAngezeigt;
};
