#pragma once

#include "DlgTextEdit.h"

class TKwBoNotizTitel;

// Names one type or title.
class TDlgNotizTitelEdit : public TDlgTextEdit
{
    Q_OBJECT
public:
    explicit TDlgNotizTitelEdit(QWidget* obParent = nullptr);

    // OK: the entry's Titel holds the new text; cancel leaves it unchanged.
    int ShowModal(TKwBoNotizTitel* boNotizTitel);

protected:
    bool HatObjekt() const override { return m_boNotizTitel != nullptr; }
    QString ObjektText() const override;
    void SetObjektText(const QString& sText) override;

private:
    TKwBoNotizTitel* m_boNotizTitel = nullptr;
};
