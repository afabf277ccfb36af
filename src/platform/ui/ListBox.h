#pragma once

#include <QTableView>

/// A read-only list with headings and striped rows. It stays quick with a million rows.
class ListBox : public QTableView
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent);

    /// Shows \a model in \a font, with these column widths; the last column takes the rest.
    void present(QAbstractItemModel *model, const QFont &font, std::initializer_list<int> columnWidths = {});
    void setRowHeights(int height);
    void setStripeColor(const QColor &oddRows);

    /// The first selected row, or -1.
    int listIndex() const;
};
