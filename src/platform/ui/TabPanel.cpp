/*
 * Stacks pages that each fill the panel and shows the one whose index is that of the current tab.
 * addPage() appends a tab and its page together, which keeps their indexes equal. A change of tab,
 * by a click or by setValue(), reaches showCurrentPage() through currentChanged.
 */
#include "platform/ui/TabPanel.h"

#include "platform/ui/Form.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

TabPanel::TabPanel(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
{
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    connect(m_tabs, &QTabBar::currentChanged, this, &TabPanel::showCurrentPage);
}

QWidget *TabPanel::addPage(const QString &title)
{
    auto *page = new QWidget(this);
    page->setGeometry(rect());
    // The page covers the whole panel, so it has to lie beneath the tab bar, or it would hide the
    // tabs.
    page->lower();
    m_pages.append(page);

    m_tabs->setFont(font());
    m_tabs->addTab(title);
    m_tabs->adjustSize();
    // A second tab leaves the current one as it is and emits nothing, so the new page is hidden
    // here.
    showCurrentPage();
    return page;
}

int TabPanel::value() const
{
    return m_tabs->currentIndex();
}

void TabPanel::setValue(int page)
{
    m_tabs->setCurrentIndex(page >= 0 && page < m_tabs->count() ? page : 0);
}

void TabPanel::showCurrentPage()
{
    for (qsizetype page = 0; page < m_pages.size(); ++page)
        setShown(m_pages[page], page == value(), m_tabs);
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect.setTop(m_tabs->height() - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this));
    QStylePainter(this).drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
