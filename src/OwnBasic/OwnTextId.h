#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A text with the id of what it names: the rows of every selection control.
struct TOwnTextId
{
    QString sText;
    qint32 iID = 0;
    bool operator==(const TOwnTextId& other) const { return sText == other.sText && iID == other.iID; }
};

using TOwnTextIdListe = QList<TOwnTextId>;
