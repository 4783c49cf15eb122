#pragma once

#include "DlgOkCancel.h"

class QGroupBox;
class QLabel;
class QSpinBox;
class TKwBoEinstellungen;
class TOwnComboBox;

// Chooses the log level, the two attachment size limits and who sees which
// children, each from a fixed list. OK writes the choices into the settings object; storing and
// applying them is the caller's (see EditAndApply).
class TDlgEinstellungen : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgEinstellungen(QWidget* obParent = nullptr);

    void InitDialog() override;
    void LoadData() override;
    void SaveData() override;

    // Shows the settings; OK (1) means they hold the chosen values. Only
    // the System Admin gets them: anyone else is told so (cancel, 2).
    int ShowModal(TKwBoEinstellungen& boEinstellungen);
    // ShowModal, and on OK stores the settings through the data accessor and
    // puts the log level into force at once.
    int EditAndApply(TKwBoEinstellungen& boEinstellungen);

    // The byte values of the choices. An id outside a table gives its
    // fallback (500000, 500000000); a byte value outside it gives the
    // fallback id (1 "500 KB", 3 "500 MB").
    static qint64 AnhangMaxFileSizeOfId(qint32 iId);
    static qint32 IdOfAnhangMaxFileSize(qint64 iBytes);
    static qint64 AnhangMaxDbSizeOfId(qint32 iId);
    static qint32 IdOfAnhangMaxDbSize(qint64 iBytes);

    QLabel* m_LblLoggerLevel;
    TOwnComboBox* m_CbxLoggerLevel;
    // minutes without input before the workstation locks; 0 never
    QLabel* m_LblSperreMinuten;
    QSpinBox* m_SpnSperreMinuten;
    QGroupBox* m_GrpAnhang;
    QLabel* m_LblMaxFileSize;
    TOwnComboBox* m_CbxAnhangMaxFileSize;
    QLabel* m_LblMaxDbSize;
    TOwnComboBox* m_CbxAnhangMaxDBSize;
    QLabel* m_LblSichtbarkeit;
    TOwnComboBox* m_CbxSichtbarkeit;

private:
    TKwBoEinstellungen* m_boEinstellungen = nullptr;
};
