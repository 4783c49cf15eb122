#pragma once

#include <QString>

class QLabel;
class QWidget;

// Names controls for screen readers. A label's buddy gives most controls
// the label's text as their accessible name, but Qt 6.4 does not do so for
// item views (list boxes, list views); those need the name set.
namespace OwnAccessible {

// Makes obFeld the buddy of obLabel (the label's access key focuses it) and
// names it after the label.
void Beschrifte(QLabel* obLabel, QWidget* obFeld);

// Gives the label another text; its buddy takes the new name.
void NeuerText(QLabel* obLabel, const QString& sText);

// A caption as a name: without the access-key ampersand and a trailing colon.
QString NameAus(const QString& sCaption);

// Combo boxes read their label, not the entry they show, as their name
// (Qt's own reads the entry on Linux). Done once; Beschrifte does it too.
void InstalliereFactory();

} // namespace OwnAccessible
