/*
 * Gives screen readers names for controls. Beschrifte and NeuerText set a buddy's accessible name
 * from its label's caption through NameAus. A factory, installed once by InstalliereFactory, hands
 * Qt a TComboAccessible for every QComboBox. That interface reports the chosen entry as its value
 * and the drop-down view, plus the line edit when editable, as its children. It opens the popup
 * for the show-menu and press actions.
 */
#include "OwnAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A combo box for a screen reader: named by its label (or its own
// accessible name), the chosen entry as its value, the drop-down list and
// the edit as its children.
class TComboAccessible : public QAccessibleWidget
{
public:
    explicit TComboAccessible(QComboBox* obCombo) : QAccessibleWidget(obCombo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        // For an editable box the value is the typed text, which need not be one of the entries.
        if (t == QAccessible::Value)
            return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
        if (t == QAccessible::Name) {
            // The base name comes from the accessible name or the buddy label; only when both are
            // empty does the shown entry serve as the name.
            QString name = QAccessibleWidget::text(t);
            if (name.isEmpty())
                name = Combo()->currentText();
            return name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo()->view()->isVisible();
        s.editable = Combo()->isEditable();
        return s;
    }
    // Must agree with child and indexOfChild: index 0 is the view, and index 1 is the line edit,
    // present only when editable.
    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int iIndex) const override
    {
        if (iIndex == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (iIndex == 1 && Combo()->isEditable())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* obChild) const override
    {
        if (!obChild)
            return -1;
        if (obChild->object() == Combo()->view())
            return 0;
        if (Combo()->isEditable() && obChild->object() == Combo()->lineEdit())
            return 1;
        return -1;
    }
    QStringList actionNames() const override
    {
        // Show-menu is listed first, ahead of the base actions.
        return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& sAction) override
    {
        // Press opens the popup too, instead of going to the base.
        if (sAction == showMenuAction() || sAction == pressAction())
            Combo()->showPopup();
        else
            QAccessibleWidget::doAction(sAction);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Factory(const QString& sClass, QObject* obObject)
{
    // Any other class gets nullptr, so Qt falls back to its own interfaces; isWidgetType is
    // checked before the static_cast.
    if (sClass == QLatin1String("QComboBox") && obObject && obObject->isWidgetType())
        return new TComboAccessible(static_cast<QComboBox*>(obObject));
    return nullptr;
}

} // namespace

void OwnAccessible::InstalliereFactory()
{
    // The lambda in the static initializer runs once, so repeated calls from every combo box
    // install the factory a single time.
    static const bool installiert = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installiert);
}

void OwnAccessible::Beschrifte(QLabel* obLabel, QWidget* obFeld)
{
    InstalliereFactory();
    obLabel->setBuddy(obFeld);
    // The name is taken once from the label's current text; a later change of the label needs
    // NeuerText to reach the field.
    obFeld->setAccessibleName(NameAus(obLabel->text()));
}

void OwnAccessible::NeuerText(QLabel* obLabel, const QString& sText)
{
    obLabel->setText(sText);
    // A label without a buddy only changes its text.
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
            // Examples: "&Datei:" gives "Datei", and "&&Name:" gives "&Name"; a lone trailing '&'
            // is dropped.
            if (i + 1 < sCaption.size() && sCaption[i + 1] == QLatin1Char('&'))
                name += sCaption[++i];
            continue;
        }
        name += sCaption[i];
    }
    // Trimming both before and after the chop turns "Name :" into "Name".
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}
