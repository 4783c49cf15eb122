#pragma once

#include "PrtBasic.h"

#include <QStringList>
#include <QTemporaryDir>

// Where the reports of a test go: a temporary folder of its own as the
// user's private folder, and instead of the desktop's viewer a list of the
// files that would have been shown. Destroyed, the viewer is the desktop's
// again.
class TPdfAblage
{
public:
    TPdfAblage()
    {
        qputenv("XDG_RUNTIME_DIR", m_obOrdner.path().toLocal8Bit());
        TPrtBasic::SetPdfOeffner([this](const QString& sDatei) {
            arGeoeffnet.append(sDatei);
            return true;
        });
    }
    ~TPdfAblage() { TPrtBasic::SetPdfOeffner({}); }
    TPdfAblage(const TPdfAblage&) = delete;
    TPdfAblage& operator=(const TPdfAblage&) = delete;

    QString Pfad() const { return m_obOrdner.path(); }
    QStringList arGeoeffnet;

private:
    QTemporaryDir m_obOrdner;
};
