#pragma once

#include <QWidget>

class QTabBar;

/// Pages behind tabs. Unlike those of a QTabWidget, each page covers the whole panel, so that the places of its
/// controls do not depend on the height of the tabs.
class TabPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TabPanel(QWidget *parent);

    QWidget *addPage(const QString &title);

    int value() const;
    /// Shows \a page, or the first when there is no such page.
    void setValue(int page);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCurrentPage();

    QTabBar *m_tabs;
    QList<QWidget *> m_pages;
};
