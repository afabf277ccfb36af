#include "platform/ui/Desktop.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

bool openOnDesktop(const Path &item)
{
    const QByteArray encoded = QByteArray::fromStdString(item).toPercentEncoding("/");
    return pathExists(item) && QDesktopServices::openUrl(QUrl::fromEncoded("file://" + encoded));
}

void bringToFront(QWidget *widget)
{
    QWidget *window = widget->window();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

QPixmap picture(const QString &fileName)
{
    return QPixmap(":/pictures/" + fileName);
}
