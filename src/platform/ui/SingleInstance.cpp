#include "platform/ui/SingleInstance.h"

#include "platform/FileSystem.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>

#include <sys/file.h>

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
    , m_lockPath(QFile::encodeName(m_socketPath + ".lock").toStdString())
{
}

SingleInstance::~SingleInstance()
{
    // Removed while it is still held, so that a launch that opened it meanwhile finds that it has lost its name.
    if (m_lock)
        ::unlink(m_lockPath.c_str());
}

SingleInstance::Role SingleInstance::claim(const Paths &paths)
{
    QByteArrayList message;
    for (const Path &path : paths)
        message.append(QByteArray::fromStdString(path));

    // The lock's owner may still be starting or already be quitting, so both ways are tried until one works.
    const QDeadlineTimer deadline(30s);
    for (;;) {
        const Expected<bool> locked = takeLock();
        if (!locked)
            qWarning("Later launches may start a second instance: %s", locked.error().message().c_str());
        if (!locked || *locked) {
            listen();
            return First;
        }
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            QDataStream stream(&socket);
            stream << message;
            if (socket.waitForReadyRead(int(deadline.remainingTime())))
                return HandedOver;
        }
        if (deadline.hasExpired())
            return NoAnswer;
        QThread::msleep(100);
    }
}

/// The lock is the system's lock on the file, which it lets go of when the process ends, however it ends. So a file
/// that a killed instance left behind is taken over at once, whatever it holds, and of two launches that find it at
/// the same moment only one gets it. False while another instance holds it.
Expected<bool> SingleInstance::takeLock()
{
    for (;;) {
        auto file = openItem({m_lockPath}, O_RDWR | O_CREAT | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (!file)
            return file.error();
        if (::flock(file->get(), LOCK_EX | LOCK_NB) != 0) {
            const std::error_code error = lastError();
            if (error == std::errc::operation_would_block)
                return false;
            return error;
        }
        ItemStatus locked;
        if (::fstat(file->get(), &locked) != 0)
            return lastError();
        const auto named = statusOf({m_lockPath});
        if (named && isSameItem(locked, *named)) {
            m_lock.emplace(std::move(*file));
            return true;
        }
        // Otherwise the instance that held it removed the file as it ended, after it was opened here, and another
        // launch may have made it anew.
        if (!named && named.error() != std::errc::no_such_file_or_directory)
            return named.error();
    }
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
