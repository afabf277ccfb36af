/*
 * Serves the working list as a three-column table and keeps beside it what a job reported for each
 * row. The results are either absent or exactly as many as the items: setList drops them, and the
 * first batch in addResults makes room for all rows at once. Both are read by the same row number,
 * so a change to the items has to go through setList. Paths are put together on request from an
 * item's place and the folder tree, so a new tree redirects them without touching the items.
 */
#include "mainwindow/FileListModel.h"

#include "platform/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ListBox.h"

#include <algorithm>

namespace {

/// A row's text for a column that may be too narrow for it: the reason is shortened first, then the words, then the
/// item's name. Where the row is for another name, that one is kept whole, and the item's name goes before the words
/// that tell what the other name is.
CellText cellText(const RowResult &result)
{
    const QList<RowTextPiece> pieces = result.pieces();
    const bool isForKeptName =
        std::ranges::any_of(pieces, [](const RowTextPiece &piece) { return piece.kind == RowTextPiece::KeptName; });
    CellText text;
    for (const RowTextPiece &piece : pieces) {
        switch (piece.kind) {
        case RowTextPiece::Reason: text.parts.append({piece.text, 1, Qt::ElideRight}); break;
        // The number is the turn in which a part gives way. With a kept name the turns are reason
        // 1, name 2, words 3; without one they are reason 1, words 2, name 3. The name loses its
        // middle, so that its start and its ending stay readable.
        case RowTextPiece::Words: text.parts.append({piece.text, isForKeptName ? 3 : 2, Qt::ElideLeft}); break;
        case RowTextPiece::Name: text.parts.append({piece.text, isForKeptName ? 2 : 3, Qt::ElideMiddle}); break;
        case RowTextPiece::Joint:
        case RowTextPiece::KeptName: text.parts.append({piece.text}); break;
        }
    }
    return text;
}

} // namespace

FileListModel::FileListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , IconDoc(picture("IconDoc.tif"))
    , IconFol(picture("IconFol.tif"))
{
}

void FileListModel::setList(WorkingFileList list)
{
    // Items and results change within one reset, so no view pairs an old result with a new row.
    beginResetModel();
    m_list = std::move(list);
    m_results = std::vector<RowResult>();
    endResetModel();
}

void FileListModel::removeSelection(const QItemSelection &selection)
{
    // One pass and one reset: removing range by range would take time with the square of the list.
    std::vector<bool> selected(m_list.size());
    // Only the rows of a range count, whatever columns it spans: one with top 2 and height 3 marks
    // rows 2, 3 and 4.
    for (const QItemSelectionRange &range : selection)
        std::fill_n(selected.begin() + range.top(), range.height(), true);

    // The places of the items are resolved through the folder tree, so the tree goes along whole
    // even if a folder loses its last item.
    WorkingFileList kept = {m_list.folders, {}};
    for (int row = 0; row < m_list.size(); ++row) {
        if (!selected[row])
            kept.items.append(m_list.items.at(row));
    }
    setList(std::move(kept));
}

void FileListModel::addResults(const std::vector<RowReport> &reports)
{
    if (reports.empty())
        return;
    m_results.resize(m_list.size());
    for (const RowReport &report : reports)
        m_results[report.row] = report.result;
    // The batch need not be sorted: reports for rows 7, 5 and 9 announce rows 5 to 9 in one
    // signal, with the unchanged ones between. There must be at least one report, hence the early
    // return above.
    const auto [first, last] = std::ranges::minmax_element(reports, {}, &RowReport::row);
    emit dataChanged(index(first->row, NewNameColumn), index(last->row, NewNameColumn));
}

int FileListModel::firstProblemRow() const
{
    const auto found = std::ranges::find_if(m_results, &RowResult::hasProblem);
    return found == m_results.end() ? -1 : int(found - m_results.begin());
}

Path FileListModel::sourcePath(int row) const
{
    return m_list.folders.path(m_list.place(row));
}

std::optional<Path> FileListModel::resultPath(int row) const
{
    if (result(row).isRenamed())
        return m_list.folders.path(result(row).place);
    if (result(row).state == RowResult::NotRenamed)
        return Path(FailedRenameMarker);
    return {};
}

const RowResult &FileListModel::result(int row) const
{
    // It is static because a reference to it is returned. It answers for every row until the first
    // report comes.
    static const RowResult untouched;
    return m_results.empty() ? untouched : m_results[row];
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.size();
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    switch (index.column()) {
    case IconColumn:
        if (role == Qt::DecorationRole)
            return m_list.items[row].isFolder ? IconFol : IconDoc;
        break;
    case SourceColumn:
        if (role == Qt::DisplayRole)
            return printable(decodeName(m_list.place(row).name));
        break;
    case NewNameColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return result(row).text();
        if (role == Qt::ForegroundRole && result(row).hasProblem())
            return QColor(200, 0, 0);
        // Rows without a problem give no value for this role, just their plain display text.
        if (role == ListBox::CellTextRole && result(row).hasProblem())
            return QVariant::fromValue(cellText(result(row)));
        break;
    }
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    constexpr const char *Headings[ColumnCount] = {" ", "Source file Name", "New file Name"};
    return orientation == Qt::Horizontal && role == Qt::DisplayRole ? Headings[section] : QVariant();
}
