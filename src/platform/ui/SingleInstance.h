#pragma once

#include "platform/Paths.h"

#include <QLocalServer>
#include <QLockFile>

/// Lets one process of the user's run for each folder. Later ones hand their paths to it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum Role { First, HandedOver, NoAnswer };

    explicit SingleInstance(const Path &folder, QObject *parent = nullptr);

    /// Becomes the running instance or, if there is one, gives it \a paths.
    Role claim(const Paths &paths);

signals:
    void launched(const Paths &paths);

private:
    void listen();
    void receive(QLocalSocket *socket);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
