#include "platform/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <tuple>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

using namespace std::chrono_literals;

// How launches meet, in the runtime folder, which only the user can enter:
//
// - The lock is the system's lock on the file "….lock", held only while that file still has the name. The system
//   lets go of it when the process ends, however it ends, so a file that a killed instance left is taken over at
//   once, and of launches at the same moment only one holds it. An item of that name that can't be the lock is
//   removed. Where no file can serve, as on a file system without locks, a socket name of the same kind serves.
// - The socket is bound under a name of its own and then given the shared name without replacing anything. What has
//   that name already is taken away only when nobody listens on it, and only if it is still the item that was
//   looked at. So only the holder of the lock installs its socket, and no process removes one on which an instance
//   answers. Without any lock, launches at the same moment may still meet there.
// - An ending instance stops listening and takes its socket away before it lets go of the lock, so the socket of the
//   instance after it is never its to remove.
// - A hand-over takes two steps. The instance answers "ready" when it has the paths, and takes them in only when the
//   launch says "go", which a launch that has already told the user that it gave up never says.

namespace {

const QByteArray Ready = "ready\n";
const QByteArray Go = "go\n";
const QByteArray Taken = "taken\n";
/// What an instance of an earlier version answers once it has taken the paths in.
const QByteArray TakenAtOnce = "\n";

QString socketPathFor(const Path &folder)
{
    std::error_code error;
    const Path canonical = std::filesystem::weakly_canonical(childPath(folder, "."), error);
    const Path identity = childPath(error ? folder : canonical, "");
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(identity), QCryptographicHash::Sha256);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tobrindel-" + digest.left(8).toHex();
}

Path encoded(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

int remaining(const QDeadlineTimer &deadline)
{
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}

/// True for a failure to open the lock file that removing the item in its place mends: the user's own folder may
/// hold something of that name that the user may not open, or that is no file.
bool isUnfit(const std::error_code &error)
{
    for (const std::errc unfit :
         {std::errc::permission_denied, std::errc::operation_not_permitted, std::errc::is_a_directory,
          std::errc::too_many_symbolic_link_levels, std::errc::no_such_device_or_address, std::errc::text_file_busy})
        if (error == unfit)
            return true;
    return false;
}

/// Deletes what has the name \a name if it is still \a item. It is first put aside, so that nothing that took its
/// place meanwhile is deleted instead: that is put back.
void removeIfStill(const Path &name, const ItemStatus &item)
{
    const Location aside = Location{name}.sibling(hiddenTemporaryName());
    if (renameWithoutReplacing({name}, aside))
        return;
    const auto moved = statusOf(aside);
    if (moved && isSameItem(*moved, item))
        std::ignore = std::remove(aside.path.c_str());
    else
        std::ignore = renameWithoutReplacing(aside, {name});
}

/// False when nothing listens on \a path, and for a socket that the user may not reach, which no instance of the
/// user's can have made.
bool someoneListens(const QString &path, const QDeadlineTimer &deadline)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(remaining(deadline)))
        return true;
    const auto error = probe.error();
    return error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError
           && error != QLocalSocket::SocketAccessError;
}

} // namespace

SingleInstance::SingleInstance(const Path &folder, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPathFor(folder))
    , m_lockPath(encoded(m_socketPath + ".lock"))
{
}

SingleInstance::~SingleInstance()
{
    // Qt removes only the name that it bound, which was given away.
    m_server.close();
    if (m_socket)
        removeIfStill(encoded(m_socketPath), *m_socket);
    // Removed while it is still held, so that a launch that opened it meanwhile finds that it has lost its name. A
    // lock that is a name, and not this file, goes with the process.
    if (m_lock) {
        ItemStatus held;
        const auto named = statusOf({m_lockPath});
        if (::fstat(m_lock->get(), &held) == 0 && named && isSameItem(held, *named))
            ::unlink(m_lockPath.c_str());
    }
}

SingleInstance::Role SingleInstance::claim(const Paths &paths)
{
    QByteArrayList list;
    for (const Path &path : paths)
        list.append(QByteArray::fromStdString(path));
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << list;

    // The lock's owner may still be starting or already be quitting, so both ways are tried until one works.
    const QDeadlineTimer deadline(30s);
    for (;;) {
        if (const Lock lock = takeLock(); lock != Lock::HeldElsewhere) {
            switch (listen(deadline)) {
            case Listening::Yes:
                if (lock == Lock::Unavailable)
                    qWarning("Later launches may start a second instance: %s", m_lockError.message().c_str());
                return First;
            case Listening::Failed:
                qWarning("Later launches can not reach this one: %s", qPrintable(m_server.errorString()));
                return First;
            case Listening::Taken:
                // An instance that runs without the lock, since none could be had when it started, answers there.
                m_lock.reset();
                break;
            }
        }
        switch (handOver(message, deadline)) {
        case HandOver::Taken: return HandedOver;
        case HandOver::NoAnswer: return NoAnswer;
        case HandOver::NoListener:
        case HandOver::Dropped: break;
        }
        if (deadline.hasExpired())
            return NoAnswer;
        QThread::msleep(100);
    }
}

/// Held once this process has the lock. Unavailable only where neither a file nor a name can serve as one.
SingleInstance::Lock SingleInstance::takeLock()
{
    const Lock lock = takeFileLock();
    return lock == Lock::Unavailable ? takeNamedLock() : lock;
}

/// Unavailable on a file system without locks, and when what has the lock file's name can not be removed.
SingleInstance::Lock SingleInstance::takeFileLock()
{
    const auto unavailable = [this](const std::error_code &error) {
        m_lockError = error;
        return Lock::Unavailable;
    };
    for (int repairs = 0;;) {
        auto file = openItem({m_lockPath}, O_RDWR | O_CREAT | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (!file) {
            if (!isUnfit(file.error()) || ++repairs > 2)
                return unavailable(file.error());
            const std::error_code error = removeUnfitLock();
            if (error == std::errc::operation_would_block)
                return Lock::HeldElsewhere; // Another launch is removing it.
            if (error)
                return unavailable(error);
            continue;
        }
        if (::flock(file->get(), LOCK_EX | LOCK_NB) != 0) {
            const std::error_code error = lastError();
            return error == std::errc::operation_would_block ? Lock::HeldElsewhere : unavailable(error);
        }
        ItemStatus locked;
        if (::fstat(file->get(), &locked) != 0)
            return unavailable(lastError());
        const auto named = statusOf({m_lockPath});
        if (named && isSameItem(locked, *named)) {
            m_lock.emplace(std::move(*file));
            return Lock::Held;
        }
        // Otherwise the instance that held it removed the file as it ended, after it was opened here, and another
        // launch may have made it anew.
        if (!named && named.error() != std::errc::no_such_file_or_directory)
            return unavailable(named.error());
    }
}

/// A name in the system's namespace of local sockets, which is free again as soon as the process that took it ends,
/// as the lock on a file is. It serves only where no file can: it reaches only the processes of one network namespace,
/// and any user may take it.
SingleInstance::Lock SingleInstance::takeNamedLock()
{
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return Lock::Unavailable;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The leading zero puts the name in that namespace, and not in a folder.
    const std::string_view name = fileName(m_lockPath);
    const size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::copy_n(name.begin(), length, address.sun_path + 1);
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), size) == 0) {
        m_lock.emplace(std::move(socket));
        return Lock::Held;
    }
    return errno == EADDRINUSE ? Lock::HeldElsewhere : Lock::Unavailable;
}

/// Under the system's lock on the runtime folder, so that of launches that all found the item unfit only one removes
/// it, and none removes the lock file that another made in its place. Fails with operation_would_block while another
/// launch holds that lock.
std::error_code SingleInstance::removeUnfitLock() const
{
    const auto folder = openItem({parentPath(m_lockPath)}, O_RDONLY | O_DIRECTORY);
    if (!folder)
        return folder.error();
    if (::flock(folder->get(), LOCK_EX | LOCK_NB) != 0)
        return lastError();
    if (const auto file = openItem({m_lockPath}, O_RDWR | O_NOFOLLOW); file || !isUnfit(file.error()))
        return {};
    // A folder goes only if it is empty.
    const std::error_code error = checked(std::remove(m_lockPath.c_str()));
    return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
}

SingleInstance::Listening SingleInstance::listen(const QDeadlineTimer &deadline)
{
    const Path shared = encoded(m_socketPath);
    const Location bound = Location{shared}.sibling(hiddenTemporaryName());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(QFile::decodeName(QByteArray::fromStdString(bound.path))))
        return Listening::Failed;
    const auto ours = statusOf(bound);
    for (int attempt = 0; ours && attempt < 3; ++attempt) {
        const std::error_code error = renameWithoutReplacing(bound, {shared});
        if (!error) {
            m_socket = *ours;
            connect(&m_server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket *socket = m_server.nextPendingConnection())
                    accept(socket);
            });
            return Listening::Yes;
        }
        if (error != std::errc::file_exists)
            break;
        // What a killed instance left is taken away; an instance that listens keeps its name.
        const auto there = statusOf({shared});
        if (!there)
            continue;
        if (someoneListens(m_socketPath, deadline)) {
            m_server.close();
            return Listening::Taken;
        }
        removeIfStill(shared, *there);
    }
    m_server.close();
    return Listening::Failed;
}

SingleInstance::HandOver SingleInstance::handOver(const QByteArray &message, const QDeadlineTimer &deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(remaining(deadline)))
        return HandOver::NoListener;
    socket.write(message);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(remaining(deadline)))
            return socket.state() == QLocalSocket::ConnectedState ? HandOver::NoAnswer : HandOver::Dropped;
    }
    const QByteArray answer = socket.readLine();
    if (answer == TakenAtOnce)
        return HandOver::Taken;
    if (answer != Ready)
        return HandOver::Dropped;

    // From here the paths are the instance's: it reads the word even after this launch has ended. Only if it ends,
    // or turns the launch away as it quits, before it reads the word, does the connection close without an answer,
    // and the launch tries again. An instance that is busy taking in what came before answers late, but it answered.
    socket.write(Go);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(remaining(deadline))) {
            socket.flush();
            const bool delivered = socket.state() == QLocalSocket::ConnectedState && socket.bytesToWrite() == 0;
            return delivered ? HandOver::Taken : HandOver::Dropped;
        }
    }
    return socket.readLine() == Taken ? HandOver::Taken : HandOver::Dropped;
}

void SingleInstance::stopAnswering()
{
    m_isAnswering = false;
}

void SingleInstance::accept(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto paths = std::make_shared<std::optional<Paths>>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, paths] {
        if (!m_isAnswering) {
            // Without an answer the other launch tries again, until the lock is free.
            socket->abort();
            emit turnedAway();
            return;
        }
        if (!*paths) {
            QDataStream stream(socket);
            stream.startTransaction();
            QByteArrayList message;
            stream >> message;
            if (!stream.commitTransaction())
                return;
            paths->emplace();
            for (const QByteArray &path : std::as_const(message))
                (*paths)->push_back(path.toStdString());
            socket->write(Ready);
            socket->flush();
            return;
        }
        if (!socket->canReadLine())
            return;
        if (socket->readLine() != Go) {
            socket->abort();
            return;
        }
        socket->write(Taken);
        socket->flush(); // The other launch need not wait while its paths are taken in.
        emit launched(**paths);
    });
}
