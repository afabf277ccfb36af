/*
 * Shows a FileListModel of its own and reacts to keys and the mouse. Backspace is only signalled,
 * so the removal is left to the receiver, while the mouse gestures open items directly. Both
 * gestures ask itemOf, which picks a path from the clicked column and from whether a job is shown;
 * an empty path means that there is nothing to open.
 */
#include "mainwindow/FileListView.h"

#include "platform/Text.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Prompts.h"

#include <QKeyEvent>

FileListView::FileListView(QWidget *parent)
    : ListBox(parent)
    , m_rows(new FileListModel(this))
{
    setAccessibleName("Files to rename");
    setIconSize({16, 16});
    setSelectionMode(ExtendedSelection);
    present(m_rows, plain(11), {24, 268});
    setRowHeights(18);
}

void FileListView::scrollToRow(int row)
{
    scrollTo(m_rows->index(row, FileListModel::IconColumn), PositionAtTop);
}

void FileListView::keyReleaseEvent(QKeyEvent *event)
{
    // A held key also sends releases while it repeats. Only the last, real one counts, so one
    // press asks once.
    if (event->key() == Qt::Key_Backspace && !event->isAutoRepeat() && listIndex() >= 0)
        emit removalRequested();
    else
        ListBox::keyReleaseEvent(event);
}

void FileListView::mousePressEvent(QMouseEvent *event)
{
    ListBox::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid()
        || !event->modifiers().testFlags(Qt::ControlModifier | Qt::ShiftModifier))
        return;
    // The enclosing folder takes the place of the source, so itemOf returns it wherever it would
    // otherwise return the item's own source path.
    const Path item = itemOf(cell.row(), cell.column(), parentPath(m_rows->sourcePath(cell.row())));
    if (pathExists(item))
        open(item);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    const int row = listIndex();
    // Control is left to the press gesture, so a double click with Control and Shift does not open
    // the item as well.
    if (event->button() != Qt::LeftButton || !cell.isValid() || row < 0
        || event->modifiers().testFlag(Qt::ControlModifier))
        return;
    if (const Path item = itemOf(row, cell.column(), m_rows->sourcePath(row)); !item.empty())
        open(item);
}

Path FileListView::itemOf(int row, int column, const Path &source) const
{
    if (!m_showsJob || column == FileListModel::SourceColumn)
        return source;
    if (column != FileListModel::NewNameColumn)
        return {};
    const Path result = m_rows->resultPath(row).value_or(source);
    return result == FailedRenameMarker ? Path() : result;
}

void FileListView::open(const Path &item)
{
    if (!openOnDesktop(item)) {
        showMessage(this, "Can't open file/folder '" + printable(decodeName(item))
                              + "' as the AppleEvent sent to the Finder failed for some unknown reason'");
    }
}
