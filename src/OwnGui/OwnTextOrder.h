#pragma once

#include "OwnTextId.h"

#include <QCollator>
#include <QString>

// The order in which the selection controls sort their texts: by German
// rules and without regard to case, so that "äpfel" comes before "Birne"
// and "Öztürk" before "Peter", whatever the system locale.
namespace OwnTextOrder {

// A collator for this order, for callers that compare many texts.
QCollator MakeCollator();

// Negative, zero or positive, as the first text sorts before, with or after
// the second.
int Compare(const QString& sLeft, const QString& sRight);

// Sorts by text; entries with equal texts keep their relative order, and
// every id stays with its text.
void Sort(TOwnTextIdListe& arEntries);

} // namespace OwnTextOrder
