#pragma once

#include "mainwindow/FileListModel.h"
#include "platform/ui/ListBox.h"

/// The main window's list, with the two mouse gestures that open an item or its folder.
class FileListView : public ListBox
{
    Q_OBJECT

public:
    explicit FileListView(QWidget *parent);

    FileListModel &rows() { return *m_rows; }
    void scrollToRow(int row);

    /// While a job runs or can be undone, each column opens its own item; otherwise all open the source.
    void setShowsJob(bool showsJob) { m_showsJob = showsJob; }

signals:
    /// Backspace was released while rows are selected.
    void removalRequested();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    /// The item that a cell stands for, with \a source for the row's source; empty when it stands for none.
    Path itemOf(int row, int column, const Path &source) const;
    void open(const Path &item);

    FileListModel *m_rows;
    bool m_showsJob = false;
};
