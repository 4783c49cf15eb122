#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;

// A ribbon: a tab bar over pages of captioned groups of large (32 pixels,
// caption below) and small (16 pixels, caption beside) tool buttons, each
// bound to a QAction.
class TWinMainRibbon : public QWidget
{
    Q_OBJECT
public:
    explicit TWinMainRibbon(QWidget* obParent = nullptr);

    // A new page at the end; returns its index.
    int AddPage(const QString& sCaption, const QString& sName = QString());
    // A new group on that page; returns its index on the page.
    int AddGroup(int iPage, const QString& sCaption, const QString& sName = QString());
    void AddLarge(int iPage, int iGroup, QAction* obAction);
    void AddSmall(int iPage, int iGroup, QAction* obAction);

    // A page declared as a table: its groups in display order, each with its
    // buttons; fnAction gives the action of a name.
    struct TKnopf
    {
        const char* szAktion;
        bool fGross = true;
    };
    struct TGruppe
    {
        QString sCaption;
        QList<TKnopf> arKnoepfe;
        QString sName = QString();
    };
    int AddPage(const QString& sCaption, const QString& sName, const QList<TGruppe>& arGruppen,
                const std::function<QAction*(const QString&)>& fnAction);

    // Takes the page away with its groups and buttons (the actions stay).
    void RemovePage(int iPage);
    int PageCount() const;
    int CurrentPage() const;
    void SetCurrentPage(int iPage);
    QString PageCaption(int iPage) const;
    QWidget* Page(int iPage) const;
    // The help button at the right end of the tab row.
    void SetHelpAction(QAction* obAction);

    // The pages of the main window, and its quali page (only for those who
    // may use it); fnAction gives the action of a name.
    void AddPages(const std::function<QAction*(const QString&)>& fnAction);
    void AddQualiPage(const std::function<QAction*(const QString&)>& fnAction);

Q_SIGNALS:
    void PageChanged(int iPage);

private:
    QWidget* Group(int iPage, int iGroup) const;

    QTabBar* m_obTabs;
    QHBoxLayout* m_obTabRow;
    QStackedWidget* m_obPages;
    QList<QList<QWidget*>> m_arGroups; // per page, in display order
};
