#include "platform/ui/ListBox.h"

#include <QHeaderView>

ListBox::ListBox(QWidget *parent)
    : QTableView(parent)
{
    setAlternatingRowColors(true);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setTextElideMode(Qt::ElideMiddle);
    setWordWrap(false);
    setStripeColor({237, 243, 254});

    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
    }
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
}

void ListBox::present(QAbstractItemModel *model, std::initializer_list<int> columnWidths)
{
    setModel(model);
    // With the list's selection, each heading would look at every row to learn whether its whole column is selected.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(model, this));
    horizontalHeader()->setFont(font());
    horizontalHeader()->setFixedHeight(font().pixelSize() + 5);
    for (int column = 0; const int width : columnWidths)
        setColumnWidth(column++, width);
    setRowHeights(fontMetrics().height() + 2);
}

void ListBox::setRowHeights(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void ListBox::setStripeColor(const QColor &oddRows)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::white);
    colors.setColor(QPalette::AlternateBase, oddRows);
    setPalette(colors);
}

int ListBox::listIndex() const
{
    const QItemSelection ranges = selectionModel()->selection();
    return ranges.isEmpty() ? -1 : std::ranges::min(ranges, {}, &QItemSelectionRange::top).top();
}
