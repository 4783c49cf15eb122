#include "OwnAccessible.h"

#include <QLabel>

void OwnAccessible::Beschrifte(QLabel* obLabel, QWidget* obFeld)
{
    obLabel->setBuddy(obFeld);
    obFeld->setAccessibleName(NameAus(obLabel->text()));
}

void OwnAccessible::NeuerText(QLabel* obLabel, const QString& sText)
{
    obLabel->setText(sText);
    if (QWidget* feld = obLabel->buddy())
        feld->setAccessibleName(NameAus(sText));
}

QString OwnAccessible::NameAus(const QString& sCaption)
{
    QString name;
    name.reserve(sCaption.size());
    for (qsizetype i = 0; i < sCaption.size(); ++i) {
        // "&&" is a literal ampersand, a single one marks the access key
        if (sCaption[i] == QLatin1Char('&')) {
            if (i + 1 < sCaption.size() && sCaption[i + 1] == QLatin1Char('&'))
                name += sCaption[++i];
            continue;
        }
        name += sCaption[i];
    }
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}
