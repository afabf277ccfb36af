#pragma once

#include "platform/ui/FileType.h"

#include <QObject>

class QDropEvent;

/// Makes a widget take files and folders that are dragged from other programs.
class DropTarget : public QObject
{
    Q_OBJECT

public:
    /// Drags whose first item is not of \a type are refused.
    DropTarget(QWidget *widget, FileType type);

    void setEnabled(bool enabled) { m_enabled = enabled; }

signals:
    /// Emitted after the other program has been released and this one has come to the front.
    void dropped(const Paths &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool accepts(const QDropEvent &drag) const;

    QWidget *m_widget;
    FileType m_type;
    bool m_enabled = true;
};
