#pragma once

#include "platform/Expected.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"

#include <QLocalServer>

#include <optional>

class QDeadlineTimer;

/// Lets one process of the user's run for each folder. Later ones hand their paths to it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum Role { First, HandedOver, NoAnswer };

    explicit SingleInstance(const Path &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Becomes the running instance or, if there is one, gives it \a paths. Once this has said NoAnswer, the running
    /// instance never takes them in.
    Role claim(const Paths &paths);
    /// For a process that is ending: later launches are sent away, so that they wait for it to end and then take its
    /// place, instead of handing over paths that nobody would take in.
    void stopAnswering();

signals:
    void launched(const Paths &paths);
    /// A later launch was sent away.
    void turnedAway();

private:
    enum class Lock { Held, HeldElsewhere, Unavailable };
    enum class Listening { Yes, Failed, Taken };
    enum class HandOver { Taken, NoListener, Dropped, NoAnswer };

    Lock takeLock();
    Lock takeFileLock();
    Lock takeNamedLock();
    [[nodiscard]] std::error_code removeUnfitLock() const;
    Listening listen(const QDeadlineTimer &deadline);
    HandOver handOver(const QByteArray &message, const QDeadlineTimer &deadline) const;
    void accept(QLocalSocket *socket);

    QString m_socketPath;
    Path m_lockPath;
    std::optional<FileDescriptor> m_lock; ///< the lock file, or the socket that holds the name
    std::error_code m_lockError;          ///< why no lock file could serve
    QLocalServer m_server;
    /// The socket file under the shared name, while it is this process's own.
    std::optional<ItemStatus> m_socket;
    bool m_isAnswering = true;
};
