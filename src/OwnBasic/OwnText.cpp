/*
 * Counts and cleans text by UTF-16 code units: Zeichenzahl subtracts one for each high/low
 * surrogate pair, and OhneSteuerzeichen drops the C0 controls except tab, LF and CR, and also DEL
 * and the C1 range.
 */
#include "OwnText.h"

#include <algorithm>

qsizetype OwnText::Zeichenzahl(const QString& sText)
{
    qsizetype length = sText.size();
    for (qsizetype k = 1; k < sText.size(); ++k) {
        // Example "a😀": size 3, one pair at indexes 1 and 2, result 2; a lone surrogate still
        // counts as one.
        if (sText[k].isLowSurrogate() && sText[k - 1].isHighSurrogate())
            --length;
    }
    return length;
}

QString OwnText::OhneSteuerzeichen(const QString& sText)
{
    auto steuer = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
    };
    // When nothing would be removed, the input is returned without building a new string.
    if (std::none_of(sText.cbegin(), sText.cend(), steuer))
        return sText;
    QString text = sText;
    text.removeIf(steuer);
    return text;
}
