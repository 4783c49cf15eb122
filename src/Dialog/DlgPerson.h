#pragma once

#include "DlgOkCancel.h"

#include <functional>

class QCheckBox;
class TOwnDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class TDlgPersonProfilBild;
class TKwBoPerson;
class TOwnComboBox;
class TOwnListBox;

// Records or changes a person. The ordinary fields are written only on OK;
// picture changes are made on the person at once by the photo box
// (TDlgPersonProfilBild) and undone on cancel.
class TDlgPerson : public TDlgOkCancel
{
    Q_OBJECT
public:
    static constexpr int kMinPasswort = 3;
    // Passwords are stored as digests: any length up to this is taken whole.
    static constexpr int kMaxPasswort = 64;
    static constexpr int kEmailLaenge = 50;
    // shown in a disabled password field instead of the stored digest
    static constexpr const char* kPasswortPlatzhalter = "**********";

    explicit TDlgPerson(QWidget* obParent = nullptr);

    int ShowModal(TKwBoPerson& boPerson);
    // Whether the user may see a person's birth date, address and
    // social-insurance number. Where not, those fields show nothing, cannot
    // be changed and keep their stored values on OK; a new person's are
    // always open to whoever records him. None given: always.
    void SetPersonendatenSichtbar(std::function<bool(const TKwBoPerson&)> fnSichtbar)
    {
        m_fnPersonendatenSichtbar = std::move(fnSichtbar);
    }
    bool IsPersonendatenSichtbar() const { return m_fPersonendaten; }
    void SetBoPerson(TKwBoPerson* boPerson) { m_BoPerson = boPerson; }

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    static bool IsSozialVersNrOk(const QString& sNummer);

    // The picture operations; true when the picture changed.
    bool LoadProfilBildFile(const QString& sPfad);
    bool LoadProfilBildClipboard();
    void ProfilBildLoeschen();
    void UpdateEmailOnline();

    QGroupBox* GrpPersonendaten;
    TDlgPersonProfilBild* m_ImgProfilBild;
    QMenu* m_PopProfilBild;
    QLabel* m_LblVorname;
    QLineEdit* m_EdtVorname;
    QLabel* m_LblName;
    QLineEdit* m_EdtName;
    QLabel* m_LblGeburtstag;
    TOwnDateEdit* m_DtGeburtsdatum;
    QLabel* m_LblGeschlecht;
    TOwnComboBox* m_CbxGeschlecht;
    QLabel* m_LblSozialVersNr;
    QLineEdit* m_EdtSozialVersNr;
    QLineEdit* m_EdtStrasse;
    QLineEdit* m_EdtPLZ;
    QLineEdit* m_EdtOrt;
    QLabel* m_LblFunktionen;
    TOwnListBox* m_LboxFunktionen;
    QLabel* m_LblVon;
    TOwnDateEdit* m_DtVon;
    QLabel* m_LblBis;
    TOwnDateEdit* m_DtBis;
    QCheckBox* m_ChkBis;
    TOwnComboBox* m_CbxWohngruppe;
    QLabel* m_LblInitialpasswort;
    QLineEdit* m_EdtInitialpasswort;
    QLabel* m_LblEmailOnline;
    QLineEdit* m_EdtEmailOnline;
    QLabel* m_LblEmailOnlineInfo;

protected:
    QString Zustand() const override;
    // A cancelled showing leaves the picture as it was.
    void Verworfen() override;

private:
    bool Fehler(const QString& sText, QWidget* obFokus);

    TKwBoPerson* m_BoPerson = nullptr;
    std::function<bool(const TKwBoPerson&)> m_fnPersonendatenSichtbar;
    bool m_fPersonendaten = true;
};
