#pragma once

#include "engine/JobProgress.h"
#include "engine/UndoJournal.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QItemSelection>

/// The rows of the main window: the WorkingFileList, and what the last job or undo made of each item.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { IconColumn, SourceColumn, NewNameColumn, ColumnCount };

    explicit FileListModel(QObject *parent);

    const WorkingFileList &list() const { return m_list; }
    void setList(WorkingFileList list);
    void removeSelection(const QItemSelection &selection);

    /// Resolves paths through \a folders, where a job has added the default folder or moved listed folders.
    void setFolders(FolderTree folders) { m_list.folders = std::move(folders); }
    void addResults(const std::vector<RowReport> &reports);
    /// The first row that the user has to see, or -1.
    int firstProblemRow() const;

    Path sourcePath(int row) const;
    /// What a job made of the row: a path, the FailedRenameMarker, or nothing if it has not come to that row.
    std::optional<Path> resultPath(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const RowResult &result(int row) const;

    WorkingFileList m_list;
    std::vector<RowResult> m_results; ///< by row; empty until a job reports
    QIcon IconDoc;
    QIcon IconFol;
};
