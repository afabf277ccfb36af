/*
 * Places a window-modal dialog over its parent's window and keeps it on the screen. Both the
 * constructor and setSheetHeight() fix the size first and then call placeAt(), which reads it to
 * limit the position.
 */
#include "platform/ui/Sheet.h"

#include "platform/ui/Shortcuts.h"

#include <QApplication>
#include <QScreen>

Sheet::Sheet(const QString &title, const QSize &size, Kind kind, QWidget *parent)
    : QDialog(parent->window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowFlag(Qt::WindowCloseButtonHint, kind == Plain);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setFixedSize(size);
    // A sheet must therefore be made with new, and not be used after control returns to the event
    // loop.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    connect(addCommandKey(this, Qt::Key_Q), &QAction::triggered, this, &Sheet::quitRequested);

    const QRect over = parentWidget()->geometry();
    // In a parent 600 high, a centred sheet of 200 starts 200 down. The others leave room for
    // their own title bar, as geometry excludes the frame.
    const int top = kind == Centred ? (over.height() - height()) / 2 : titleBarHeight();
    placeAt(over.topLeft() + QPoint((over.width() - width()) / 2, top));
}

void Sheet::setSheetHeight(int height)
{
    setFixedHeight(height);
    placeAt(geometry().topLeft());
}

/// The parent's title bar stands in for ours, which is not known before the window shows.
int Sheet::titleBarHeight() const
{
    return parentWidget()->geometry().top() - parentWidget()->frameGeometry().top();
}

void Sheet::placeAt(const QPoint &topLeft)
{
    const QRect room = parentWidget()->screen()->availableGeometry().adjusted(0, titleBarHeight(), 0, 0);
    // QRect's right() is one less than left plus width, hence the + 1. The outer max wins when the
    // sheet is larger than the room, so its top left corner stays in sight.
    setGeometry(std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - width())),
                std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - height())), width(), height());
}

bool isAnyDialogOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

void cancelAllDialogs()
{
    // The loop moves on because reject() hides the dialog, which ends its modality; an override
    // that kept it open would never let this return.
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}
