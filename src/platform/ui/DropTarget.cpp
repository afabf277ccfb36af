#include "platform/ui/DropTarget.h"

#include "platform/ui/Desktop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

const char UriList[] = "text/uri-list";

Paths pathsOf(const QDropEvent &drag)
{
    // QUrl would spoil a name that is not UTF-8.
    return pathsFromUriList(drag.mimeData()->data(UriList));
}

/// Never a move: the other program would delete the files that it had handed over.
Qt::DropAction harmlessAction(const QDropEvent &drag)
{
    if (drag.possibleActions().testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    return drag.possibleActions().testFlag(Qt::LinkAction) ? Qt::LinkAction : Qt::IgnoreAction;
}

} // namespace

DropTarget::DropTarget(QWidget *widget, FileType type)
    : QObject(widget)
    , m_widget(widget)
    , m_type(std::move(type))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool DropTarget::accepts(const QDropEvent &drag) const
{
    // Qt delivers drags also to a window that a dialog blocks.
    const QWidget *dialog = QApplication::activeModalWidget();
    if (dialog && dialog != m_widget->window())
        return false;
    if (!m_enabled || !drag.mimeData()->hasFormat(UriList) || harmlessAction(drag) == Qt::IgnoreAction)
        return false;
    if (m_type.kind == FileType::AnyItem)
        return true;
    const Paths paths = pathsOf(drag);
    return !paths.empty() && m_type.matches(paths.front());
}

bool DropTarget::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;

    auto &drag = static_cast<QDropEvent &>(*event);
    drag.setDropAction(harmlessAction(drag));
    // Moves come only after the drag was accepted on entering, so its items need not be fetched again for each.
    drag.setAccepted(type == QEvent::DragMove ? m_enabled : accepts(drag));
    if (type == QEvent::Drop && drag.isAccepted()) {
        const auto deliver = [this, paths = pathsOf(drag)] {
            bringToFront(m_widget);
            emit dropped(paths);
        };
        QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
    }
    return true;
}
