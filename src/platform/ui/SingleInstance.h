#pragma once

#include "platform/Expected.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"

#include <QLocalServer>

#include <optional>

/// Lets one process of the user's run for each folder. Later ones hand their paths to it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum Role { First, HandedOver, NoAnswer };

    explicit SingleInstance(const Path &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Becomes the running instance or, if there is one, gives it \a paths.
    Role claim(const Paths &paths);
    /// For a process that is ending: later launches are sent away, so that they wait for it to end and then take its
    /// place, instead of handing over paths that nobody would take in.
    void stopAnswering();

signals:
    void launched(const Paths &paths);
    /// A later launch was sent away.
    void turnedAway();

private:
    Expected<bool> takeLock();
    void listen();
    void receive(QLocalSocket *socket);

    QString m_socketPath;
    Path m_lockPath;
    std::optional<FileDescriptor> m_lock;
    QLocalServer m_server;
    bool m_isAnswering = true;
};
