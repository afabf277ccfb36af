/*
 * Sets up a table as a plain list and shortens cell texts to the width of their columns. The
 * constructor fixes the behaviour; present() then brings the model, font and sizes. When a cell is
 * painted, the delegate asks the model for a CellText and fitted() shortens it part by part, after
 * which the style elides what is still too wide. ListBox::shownText() goes through the same
 * delegate step without painting.
 */
#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

QString joined(const QList<CellText::Part> &parts)
{
    QString text;
    for (const CellText::Part &part : parts)
        text += part.text;
    return text;
}

/// \a text as it fits \a width, or as near as its parts of rank 0 let it.
QString fitted(CellText text, const QFontMetricsF &metrics, qreal width)
{
    // Without parts this is end(), so the last rank is 0, the loop is skipped and the result is
    // empty.
    const auto highest = std::ranges::max_element(text.parts, {}, &CellText::Part::rank);
    const int lastRank = highest == text.parts.end() ? 0 : highest->rank;
    const qreal ellipsis = metrics.horizontalAdvance(QChar(0x2026));
    for (int rank = 1; rank <= lastRank; ++rank) {
        for (CellText::Part &part : text.parts) {
            // Measured anew before each part, since every cut changes the excess. With width 100
            // and parts of 40 (rank 0), 50 (rank 2) and 60 (rank 1), the excess is 50: rank 1 gets
            // room for 10, or for "…" if that is wider. If "…" takes 12, an excess of 2 is left
            // and rank 2 gets 48.
            const qreal excess = metrics.horizontalAdvance(joined(text.parts)) - width;
            if (excess <= 0)
                return joined(text.parts);
            if (part.rank == rank) {
                const qreal room = std::max(metrics.horizontalAdvance(part.text) - excess, ellipsis);
                part.text = metrics.elidedText(part.text, part.mode, room);
            }
        }
    }
    return joined(text.parts);
}

/// The width that the style gives the text of a cell.
int textWidth(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // Qt's common style keeps this margin on both sides of the text when it draws an item, so it
    // is not room for text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
}

/// Rows are selected whole, so a frame round the current cell would only confuse. A text in parts is shortened
/// where the model wants it to be, before the style shortens what is still too wide.
class ListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString shownText(QStyleOptionViewItem option, const QModelIndex &index) const
    {
        initStyleOption(&option, index);
        const int width = textWidth(option);
        // A text that fitted() brought within the width passes unchanged, as both measure in
        // fractions of a pixel.
        if (QFontMetricsF(option.font).horizontalAdvance(option.text) <= width)
            return option.text;
        return QFontMetrics(option.font).elidedText(option.text, option.textElideMode, width);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class must run first: it fills in the font and the display text that are used
        // or replaced below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
        const QVariant parts = index.data(ListBox::CellTextRole);
        // An empty rectangle gives no width to fit to, so the display text stays whole.
        if (parts.isValid() && !option->rect.isEmpty())
            option->text = fitted(parts.value<CellText>(), QFontMetricsF(option->font), textWidth(*option));
    }
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QTableView(parent)
{
    setAlternatingRowColors(true);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view does not own its delegate; the parent deletes it.
    setItemDelegate(new ListDelegate(this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(false);
    // Tab leaves the list instead of going from cell to cell.
    setTabKeyNavigation(false);
    setTextElideMode(Qt::ElideMiddle);
    setWordWrap(false);
    setStripeColor({237, 243, 254});

    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        // Otherwise the style's minimum could override the small row heights and column widths set
        // later.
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
    // Must come first: it gives the view a new selection model and the headers their sections,
    // which the lines below replace and size.
    setModel(model);
    setFont(font);
    // With the list's selection, each heading would look at every row to learn whether its whole column is selected.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(model, this));
    horizontalHeader()->setFont(font);
    // The font needs a size in pixels, as pixelSize() is -1 for one set in points. At 11 pixels
    // the heading is 16 high and a row 14.
    horizontalHeader()->setFixedHeight(font.pixelSize() + 5);
    for (int column = 0; const int width : columnWidths)
        setColumnWidth(column++, width);
    // Undoes an earlier setRowHeights(), so a caller's own height must be set after present().
    setRowHeights(font.pixelSize() + 3);
}

void ListBox::setRowHeights(int height)
{
    // One height serves all rows, so none has to be measured.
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
    // Needs the selection model that comes with present().
    const QItemSelection ranges = selectionModel()->selection();
    return ranges.isEmpty() ? -1 : std::ranges::min(ranges, {}, &QItemSelectionRange::top).top();
}

QString ListBox::shownText(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // Under another delegate the display text is returned whole.
    const auto *delegate = dynamic_cast<const ListDelegate *>(itemDelegateForIndex(index));
    return delegate ? delegate->shownText(option, index) : index.data().toString();
}
