#include "platform/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <filesystem>

using namespace std::chrono_literals;

namespace {

/// In the runtime folder, which only the user can enter.
QString socketPathFor(const Path &folder)
{
    std::error_code error;
    const Path canonical = std::filesystem::weakly_canonical(childPath(folder, "."), error);
    const Path identity = childPath(error ? folder : canonical, "");
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(identity), QCryptographicHash::Sha256);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tobrindel-" + digest.left(8).toHex();
}

} // namespace

SingleInstance::SingleInstance(const Path &folder, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPathFor(folder))
    , m_lock(m_socketPath + ".lock")
{
    m_lock.setStaleLockTime(0);
}

SingleInstance::Role SingleInstance::claim(const Paths &paths)
{
    QByteArrayList message;
    for (const Path &path : paths)
        message.append(QByteArray::fromStdString(path));

    // The lock's owner may still be starting or already be quitting, so both ways are tried until one works.
    const QDeadlineTimer deadline(30s);
    for (int lockWait = 0; !deadline.hasExpired(); lockWait = 100) {
        if (m_lock.tryLock(lockWait) || m_lock.error() != QLockFile::LockFailedError) {
            listen();
            return First;
        }
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (!socket.waitForConnected(int(deadline.remainingTime())))
            continue;
        QDataStream stream(&socket);
        stream << message;
        if (socket.waitForReadyRead(int(deadline.remainingTime())))
            return HandedOver;
    }
    return NoAnswer;
}

void SingleInstance::listen()
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketPath))
        qWarning("Later launches can not reach this one: %s", qPrintable(m_server.errorString()));
}

void SingleInstance::stopAnswering()
{
    m_isAnswering = false;
}

void SingleInstance::receive(QLocalSocket *socket)
{
    if (!m_isAnswering) {
        // Without an answer the other launch tries again, until the lock is free.
        socket->abort();
        emit turnedAway();
        return;
    }
    QDataStream stream(socket);
    stream.startTransaction();
    QByteArrayList message;
    stream >> message;
    if (!stream.commitTransaction())
        return;
    socket->write("\n");
    socket->flush(); // The other launch need not wait while its paths are taken in.

    Paths paths;
    for (const QByteArray &path : std::as_const(message))
        paths.push_back(path.toStdString());
    emit launched(paths);
}
