/*
 * Builds the Swiss-German, case-insensitive collator that defines text order, and uses it for
 * single comparisons and stable sorts.
 */
#include "OwnTextOrder.h"

#include <QLocale>

#include <algorithm>

QCollator OwnTextOrder::MakeCollator()
{
    // German rules whatever the system locale: "Öztürk" sorts with the O's.
    QCollator collator{QLocale(QLocale::German, QLocale::Switzerland)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int OwnTextOrder::Compare(const QString& sLeft, const QString& sRight)
{
    const int result = MakeCollator().compare(sLeft, sRight);
    // Reduces the collator's result to -1, 0 or 1.
    return (result > 0) - (result < 0);
}

void OwnTextOrder::Sort(TOwnTextIdListe& arEntries)
{
    const QCollator collator = MakeCollator();
    // One collator serves the whole sort instead of one per comparison.
    std::stable_sort(arEntries.begin(), arEntries.end(),
                     [&collator](const TOwnTextId& a, const TOwnTextId& b) {
                         return collator.compare(a.sText, b.sText) < 0;
                     });
}
