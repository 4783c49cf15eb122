#pragma once

#include "DlgOkCancel.h"
#include "OwnDbServer.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// Where the home is to go: the server database's address and login, as in
// section [Datenbank] of the configuration. The password is shown masked.
class TDlgServerDatenbank : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgServerDatenbank(QWidget* obParent = nullptr);

    // Shows obConfig; on OK it holds what was entered.
    int ShowModal(TOwnDbServerConfig& obConfig);

    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    QLineEdit* m_EdtServer;
    QSpinBox* m_SpnPort;
    QLineEdit* m_EdtName;
    QLineEdit* m_EdtBenutzer;
    QLineEdit* m_EdtPasswort;
    QComboBox* m_CbxSslModus;
    QLineEdit* m_EdtSslCa;

private:
    TOwnDbServerConfig m_obConfig;
};
