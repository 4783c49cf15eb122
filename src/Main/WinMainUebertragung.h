#pragma once

#include <QString>

#include <functional>

class QWidget;
class TDlgServerDatenbank;
class TKwDbUebertragung;

// The main window's commands that move the home between the files and a
// server, the System Admin's: the dialogs around TKwDbUebertragung and its
// progress. On the files the copy to a server is offered, on a server the
// copy into files; files whose home went to a server only read until the
// note on them is taken off.
class TWinMainUebertragung
{
public:
    // obDlg may be null: then no copy to a server is offered.
    TWinMainUebertragung(QWidget* obFenster, TDlgServerDatenbank* obDlg);

    bool KannAufServer() const;
    bool KannInDateien() const;
    bool KannVermerkEntfernen() const;
    void AufServer();
    void InDateien();
    void VermerkEntfernen();

private:
    static bool IstSystemAdmin();
    // True when the user may move the home; else says why not.
    static bool Erlaubt();
    // Runs the copy on a worker thread behind a progress dialog with a
    // cancel button, logs how it ended (sRichtung: from where to where) and
    // shows a failure; true after a checked copy.
    bool Uebertragen(const QString& sTitel, const QString& sRichtung,
                     const std::function<void(TKwDbUebertragung&)>& fnKopie);

    QWidget* m_obFenster;
    TDlgServerDatenbank* m_obDlg;
};
