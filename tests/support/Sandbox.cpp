/*
 * Gives tests a throwaway folder on a real disk, and turns folder trees into maps and back. A
 * Sandbox makes its folder when constructed and removes it when destroyed; in between, add()
 * writes a Tree to the disk and tree() reads the disk into a Tree of the same notation, so that
 * the two can be compared. The object holds nothing but its path, so tree() shows what is there at
 * that moment. The free functions make trees and settings, find out whether permissions hold, and
 * print values for QTest.
 */
#include "support/Sandbox.h"

#include "platform/Text.h"
#include "presets/PresetKeyTable.h"

#include <QDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// add() and describeEntries() must agree on this mark, or a link would not read back as it was
// written.
const QByteArray LinkMark = "-> ";

Path makeFolder(const Path &parent)
{
    // mkdtemp() writes its own letters over the six X's, so the pattern becomes the real path.
    // Links in it are then resolved, so that it equals paths that have been resolved elsewhere.
    Path pattern = childPath(parent, "tobrindel-test-XXXXXX");
    if (!::mkdtemp(pattern.data()))
        qFatal("Cannot create a folder in %s", parent.c_str());
    return fs::canonical(pattern);
}

dev_t deviceOf(const Path &path)
{
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status.st_dev;
}

Path otherDisk()
{
    // Each mount has its own device number, so where both are tmpfs, /dev/shm still differs from
    // /tmp.
    for (const Path candidate : {"/dev/shm", "/var/tmp"}) {
        if (isFolder(candidate) && deviceOf(candidate) != deviceOf(fs::temp_directory_path()))
            return candidate;
    }
    qFatal("The tests need a second file system");
}

/// The names in an open folder, read through a descriptor of their own so that \a folder keeps its place.
QByteArrayList entryNames(int folder)
{
    QByteArrayList names;
    // Opening "." gives a read position of its own, which a dup() would share. closedir() closes
    // this descriptor too.
    DIR *stream = ::fdopendir(int(::syscall(SYS_openat, folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)));
    if (!stream)
        return names;
    while (const dirent *entry = ::readdir(stream)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(entry->d_name);
    }
    ::closedir(stream);
    return names;
}

// The tests build trees deeper than any path can reach, so these two go from folder to folder. They call the
// kernel directly: what a test counts or fails in the program's calls must not reach its own clean-up.

int openEntry(int folder, const char *name, int flags)
{
    // O_NOFOLLOW keeps the walk from leaving the sandbox through a link.
    return int(::syscall(SYS_openat, folder, name, flags | O_NOFOLLOW | O_CLOEXEC, 0));
}

bool statusOfEntry(int folder, const char *name, struct stat &status)
{
    return ::syscall(SYS_newfstatat, folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void removeEntries(int folder)
{
    // The names are read in full first, so deleting does not disturb the listing. Each folder is
    // made accessible, emptied and then removed, in that order: a test may have taken its
    // permissions away, and AT_REMOVEDIR needs an empty folder.
    for (const QByteArray &name : entryNames(folder)) {
        struct stat status = {};
        if (statusOfEntry(folder, name, status) && S_ISDIR(status.st_mode)) {
            ::syscall(SYS_fchmodat, folder, name.data(), S_IRWXU);
            const int inner = openEntry(folder, name, O_RDONLY | O_DIRECTORY);
            if (inner >= 0) {
                removeEntries(inner);
                ::close(inner);
            }
        }
        ::syscall(SYS_unlinkat, folder, name.data(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0);
    }
}

void describeEntries(int folder, const QByteArray &prefix, Tree &tree)
{
    for (const QByteArray &name : entryNames(folder)) {
        const QByteArray path = prefix + name;
        struct stat status = {};
        if (!statusOfEntry(folder, name, status))
            qFatal("Cannot look at %s", path.data());
        if (S_ISLNK(status.st_mode)) {
            QByteArray target(PATH_MAX, '\0');
            // readlinkat() returns the length and writes no terminating null; its -1 on failure
            // becomes an empty target.
            target.truncate(std::max<ssize_t>(::readlinkat(folder, name, target.data(), target.size()), 0));
            tree[path] = LinkMark + target;
        } else if (S_ISFIFO(status.st_mode)) {
            // Not opened, since opening a pipe for reading would wait for a writer.
            tree[path] = "|";
        } else {
            const bool isFolder = S_ISDIR(status.st_mode);
            const int inner = openEntry(folder, name, O_RDONLY | (isFolder ? O_DIRECTORY : 0));
            if (inner < 0)
                qFatal("Cannot open %s", path.data());
            if (isFolder) {
                // An entry of its own makes an empty folder show up too.
                tree[path + '/'] = "";
                describeEntries(inner, path + '/', tree);
            } else {
                QByteArray content;
                char buffer[65536];
                for (ssize_t got; (got = ::read(inner, buffer, sizeof buffer)) > 0;)
                    content.append(buffer, got);
                tree[path] = content;
            }
            ::close(inner);
        }
    }
}

} // namespace

Sandbox::Sandbox(Disk disk)
    : m_path(makeFolder(disk == Usual ? fs::temp_directory_path().native() : otherDisk()))
{
}

Sandbox::~Sandbox()
{
    // A test may have left the top folder read-only.
    ::syscall(SYS_fchmodat, AT_FDCWD, m_path.c_str(), S_IRWXU);
    const int folder = openEntry(AT_FDCWD, m_path.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        removeEntries(folder);
        ::close(folder);
    }
    ::syscall(SYS_unlinkat, AT_FDCWD, m_path.c_str(), AT_REMOVEDIR);
}

QString Sandbox::text(const QByteArray &relative) const
{
    return decodeName(relative.isEmpty() ? m_path : path(relative));
}

void Sandbox::add(const Tree &tree) const
{
    for (const auto [name, content] : tree.asKeyValueRange()) {
        const fs::path item = path(name);
        // The parent path of x/a/b/ is x/a/b, so a name that ends in a slash has its folder made
        // here and needs no branch below. Parents of other items are made as well, so a tree need
        // not list them.
        fs::create_directories(item.parent_path());
        // The content decides the kind, so a plain file that starts with the mark, or holds just
        // "|", cannot be made this way.
        if (content.startsWith(LinkMark))
            fs::create_symlink(content.sliced(LinkMark.size()).toStdString(), item);
        else if (content == "|")
            ::mkfifo(item.c_str(), S_IRUSR | S_IWUSR);
        else if (!name.endsWith('/'))
            std::ofstream(item).write(content.data(), content.size());
    }
}

QByteArray Sandbox::addDeepFile(const QByteArray &folder, const QByteArray &name) const
{
    add({{folder + '/', ""}});
    const QByteArray step(200, 'd');
    QByteArray path = folder;
    // O_PATH is enough, since the descriptor only serves as the base of further calls. Each step
    // closes the folder it leaves once the next one is open.
    int current = openEntry(AT_FDCWD, this->path(folder).c_str(), O_PATH | O_DIRECTORY);
    // Each pass adds 201 bytes. With 26 bytes of sandbox path and 1 of folder, 20 passes give
    // 4047, still below a PATH_MAX of 4096, and the 21st gives 4248.
    while (m_path.size() + path.size() < PATH_MAX) {
        ::syscall(SYS_mkdirat, current, step.data(), S_IRWXU);
        ::close(std::exchange(current, openEntry(current, step, O_PATH | O_DIRECTORY)));
        path += '/' + step;
    }
    const int file = int(::syscall(SYS_openat, current, name.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    ::close(current);
    if (file < 0 || ::syscall(SYS_write, file, name.data(), name.size()) != name.size())
        qFatal("Cannot build a deep tree in %s", m_path.c_str());
    ::close(file);
    return path + '/' + name;
}

Tree Sandbox::tree() const
{
    Tree tree;
    const int folder = openEntry(AT_FDCWD, m_path.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        qFatal("Cannot read %s", m_path.c_str());
    describeEntries(folder, "", tree);
    ::close(folder);
    return tree;
}

QByteArray Sandbox::read(const QByteArray &relative) const
{
    std::ostringstream content;
    // A file that cannot be opened gives an empty result, the same as an empty file.
    content << std::ifstream(path(relative)).rdbuf();
    return QByteArray::fromStdString(content.str());
}

bool permissionsApply()
{
    // The first answer holds for the rest of the run. Root still has write access to the read-only
    // probe; its destructor gives the permission back before removing it.
    static const bool apply = [] {
        const Sandbox probe;
        ::chmod(probe.path().c_str(), S_IRUSR | S_IXUSR);
        return ::access(probe.path().c_str(), W_OK) != 0;
    }();
    return apply;
}

Tree filesNamed(const QByteArrayList &names)
{
    Tree tree;
    for (const QByteArray &name : names)
        tree[name] = name.endsWith('/') ? "" : name;
    return tree;
}

RenameSettings factorySettings(const Changes &changes)
{
    PresetValues values = factoryValues();
    for (const auto [key, value] : changes.asKeyValueRange()) {
        // A key's index is also that of its value, so both lists must keep one order. An unknown
        // key ends the run, or a mistyped one would leave the factory's value in force unnoticed.
        const qsizetype slot = presetKeys().indexOf(key);
        if (slot < 0)
            qFatal("No such key: %s", qPrintable(key));
        values[slot] = value;
    }
    return settingsOf(values);
}

// QTest frees the text with delete[], which fits the new[] in qstrdup(). Contents are cut to 20
// bytes to keep a failure message readable.
template <>
char *QTest::toString(const Tree &tree)
{
    QByteArray text;
    for (const auto [name, content] : tree.asKeyValueRange())
        text += name + '=' + content.left(20) + "  ";
    return qstrdup(text);
}

template <>
char *QTest::toString(const std::string &text)
{
    return qstrdup(text.c_str());
}

template <>
char *QTest::toString(const std::error_code &error)
{
    return qstrdup(error.message().c_str());
}
