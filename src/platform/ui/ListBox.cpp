#include "platform/ui/ListBox.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

/// Rows are selected whole, so a frame round the current cell would only confuse.
class FramelessDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QTableView(parent)
{
    setAlternatingRowColors(true);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new FramelessDelegate(this));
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

void ListBox::present(QAbstractItemModel *model, const QFont &font, std::initializer_list<int> columnWidths)
{
    setModel(model);
    setFont(font);
    // With the list's selection, each heading would look at every row to learn whether its whole column is selected.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(model, this));
    horizontalHeader()->setFont(font);
    horizontalHeader()->setFixedHeight(font.pixelSize() + 5);
    for (int column = 0; const int width : columnWidths)
        setColumnWidth(column++, width);
    setRowHeights(font.pixelSize() + 3);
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
