#pragma once

#include <QApplication>

/// The Qt application with the program's look, a message for every uncaught failure, and one signal for all the
/// ways in which the system asks a program to end.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    /// From now on SIGTERM, SIGINT and SIGHUP emit terminationRequested() instead of killing the process.
    void catchTerminationSignals();

signals:
    void terminationRequested();
};
