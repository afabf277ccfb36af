#pragma once

#include <QTableView>

/// The text of a cell in parts, for a column that may be too narrow for it. Where it does not fit, the parts of
/// rank 1 are shortened first, each down to "…", then those of rank 2, and so on. Parts of rank 0 are kept, and
/// what still does not fit is shortened as any text of the list is.
struct CellText
{
    struct Part
    {
        QString text;
        int rank = 0;
        Qt::TextElideMode mode = Qt::ElideRight;
    };

    QList<Part> parts;
};
Q_DECLARE_METATYPE(CellText)

/// A read-only list with headings and striped rows. It stays quick with a million rows.
class ListBox : public QTableView
{
    Q_OBJECT

public:
    /// Where a model gives a CellText. A cell without one shows its display text.
    static constexpr int CellTextRole = Qt::UserRole + 1;

    explicit ListBox(QWidget *parent);

    /// Shows \a model in \a font, with these column widths; the last column takes the rest.
    void present(QAbstractItemModel *model, const QFont &font, std::initializer_list<int> columnWidths = {});
    void setRowHeights(int height);
    void setStripeColor(const QColor &oddRows);

    /// The first selected row, or -1.
    int listIndex() const;
    /// The text of a cell as the list shows it, shortened where it is too wide.
    QString shownText(const QModelIndex &index) const;
};
