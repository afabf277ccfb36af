// Stands in for a file manager: a window from which the URIs given as arguments can be dragged.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

static void say(const char *line)
{
    // Standard output to a pipe is buffered in blocks, so without the flush a reader that waits
    // for this line would not get it in time.
    std::puts(line);
    std::fflush(stdout);
}

class DragSource : public QWidget
{
public:
    QByteArray uriList;

protected:
    void mouseMoveEvent(QMouseEvent *) override
    {
        auto *mime = new QMimeData;
        mime->setData("text/uri-list", uriList);
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        // Reports while the button is still down, so the reader learns that the target would copy
        // before it lets go.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action == Qt::CopyAction)
                say("welcome");
        });
        // Blocks until the drop. Move is the proposed default, so "copied" means that the target
        // chose to copy.
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        say(action == Qt::CopyAction ? "copied" : action == Qt::MoveAction ? "moved" : "refused");
    }
};

int main(int argc, char **argv)
{
    const QApplication application(argc, argv);
    DragSource window;
    for (int index = 1; index < argc; ++index)
        window.uriList += QByteArray(argv[index]) + "\r\n";
    window.setWindowTitle("Drag source");
    window.setGeometry(20, 40, 150, 100);
    window.show();
    return QApplication::exec();
}
