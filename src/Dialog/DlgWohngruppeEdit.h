#pragma once

#include "DlgTextEdit.h"

class TKwBoWohngruppe;

// Names one residential group. OK writes the name into the group; the
// caller saves it.
class TDlgWohngruppeEdit : public TDlgTextEdit
{
    Q_OBJECT
public:
    explicit TDlgWohngruppeEdit(QWidget* obParent = nullptr);

    // Shows the group; OK (1) means it holds the edited name.
    int ShowModal(TKwBoWohngruppe& boWohngruppe);

protected:
    bool HatObjekt() const override { return m_boWohngruppe != nullptr; }
    QString ObjektText() const override;
    void SetObjektText(const QString& sText) override;

private:
    TKwBoWohngruppe* m_boWohngruppe = nullptr;
};
