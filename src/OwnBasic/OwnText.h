#pragma once

#include <QString>

// Text rules shared by storage and by the readers of outside input. Kept free
// of the database so that the fuzz targets can link them on their own.
namespace OwnText {

// The text without control characters (NUL among them) but for tab and
// line breaks: what the program stores of any text that comes in.
QString OhneSteuerzeichen(const QString& sText);

// Characters as both engines count them: code points, so a character
// outside the basic plane (an emoji) counts once.
qsizetype Zeichenzahl(const QString& sText);

} // namespace OwnText
