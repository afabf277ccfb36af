#include "support/Sandbox.h"

#include "platform/Text.h"
#include "presets/PresetKeyTable.h"

#include <QDir>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QByteArray LinkMark = "-> ";

Path makeFolder(const Path &parent)
{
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
    for (const Path candidate : {"/dev/shm", "/var/tmp"}) {
        if (isFolder(candidate) && deviceOf(candidate) != deviceOf(fs::temp_directory_path()))
            return candidate;
    }
    qFatal("The tests need a second file system");
}

} // namespace

Sandbox::Sandbox(Disk disk)
    : m_path(makeFolder(disk == Usual ? fs::temp_directory_path().native() : otherDisk()))
{
}

Sandbox::~Sandbox()
{
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, ignored);
    for (const auto &entry : fs::recursive_directory_iterator(m_path, ignored)) {
        if (fs::is_directory(entry.symlink_status()))
            fs::permissions(entry, fs::perms::owner_all, ignored);
    }
    fs::remove_all(m_path, ignored);
}

QString Sandbox::text(const QByteArray &relative) const
{
    return decodeName(relative.isEmpty() ? m_path : path(relative));
}

void Sandbox::add(const Tree &tree) const
{
    for (const auto [name, content] : tree.asKeyValueRange()) {
        const fs::path item = path(name);
        fs::create_directories(item.parent_path());
        if (content.startsWith(LinkMark))
            fs::create_symlink(content.sliced(LinkMark.size()).toStdString(), item);
        else if (content == "|")
            ::mkfifo(item.c_str(), S_IRUSR | S_IWUSR);
        else if (!name.endsWith('/'))
            std::ofstream(item).write(content.data(), content.size());
    }
}

Tree Sandbox::tree() const
{
    Tree tree;
    for (const auto &entry : fs::recursive_directory_iterator(m_path)) {
        const QByteArray name = entry.path().c_str() + m_path.size() + 1;
        if (entry.is_symlink())
            tree[name] = LinkMark + fs::read_symlink(entry).c_str();
        else if (entry.is_directory())
            tree[name + '/'] = "";
        else
            tree[name] = entry.is_fifo() ? "|" : read(name);
    }
    return tree;
}

QByteArray Sandbox::read(const QByteArray &relative) const
{
    std::ostringstream content;
    content << std::ifstream(path(relative)).rdbuf();
    return QByteArray::fromStdString(content.str());
}

bool permissionsApply()
{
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
        const qsizetype slot = presetKeys().indexOf(key);
        if (slot < 0)
            qFatal("No such key: %s", qPrintable(key));
        values[slot] = value;
    }
    return settingsOf(values);
}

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
