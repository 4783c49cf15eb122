#pragma once

#include "DlgBasis.h"

// OK and "Abbrechen". Closing with OK (or OK-and-new, 9) first runs
// CheckData; only when it agrees SaveData copies the controls into the
// edited object and the dialog closes. Escape, "Abbrechen" and the close box
// close without checking and without saving, so the object stays unchanged;
// a dialog that asks before discarding (SetFragtVorVerwerfen) first asks
// "Änderungen verwerfen?" when it holds changes.
class TDlgOkCancel : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgOkCancel(QWidget* obParent = nullptr);

    virtual void LoadData() {}
    virtual bool CheckData() { return true; }
    virtual void SaveData() {}

    int Execute() override;
    void done(int iResult) override;
    // Closes as "Abbrechen" without asking, for a caller that has already
    // told the user that the input goes (another user takes over the
    // workstation).
    void Aufgeben();

    QPushButton* BtnAbbruch() const { return m_BtnAbbruch; }

    static QString VerwerfenFrage() { return QStringLiteral("Änderungen verwerfen?"); }
    // Whether the controls hold anything other than what LoadData put there,
    // or input that a failed save could not store.
    bool HatAenderungen() const;
    // The next showing holds input that a save could not store: closing it
    // without OK asks, even before anything is changed.
    void SetUngespeichert(bool f) { m_fUngespeichert = f; }
    bool IsUngespeichert() const { return m_fUngespeichert; }

protected:
    void SetFragtVorVerwerfen(bool f) { m_fFragtVorVerwerfen = f; }
    // The dialog closes without OK: undo what a showing changed on the
    // object at once (attachments, a picture).
    virtual void Verworfen() {}
    void showEvent(QShowEvent* event) override;
    // What the controls hold, for telling whether anything changed. The
    // standard inputs are taken into account; a dialog with inputs of its own
    // (a picture, a rating strip) adds them.
    virtual QString Zustand() const;

private:
    QPushButton* m_BtnAbbruch;
    bool m_fFragtVorVerwerfen = false;
    bool m_fUngespeichert = false;
    QString m_sZustandGeladen;
};
