#pragma once

#include "naming/RenameSettings.h"
#include "platform/Paths.h"

#include <QMap>
#include <QTest>

/// Everything below a folder: each relative path with its content. A folder's path ends in "/" and has none; a
/// link's content is "-> " and its target; a pipe's is "|".
using Tree = QMap<QByteArray, QByteArray>;

/// A real temporary folder.
class Sandbox
{
public:
    enum Disk { Usual, Other };

    explicit Sandbox(Disk disk = Usual);
    ~Sandbox();
    Q_DISABLE_COPY_MOVE(Sandbox)

    const Path &path() const { return m_path; }
    Path path(const QByteArray &relative) const { return childPath(m_path, relative.toStdString()); }
    QString text(const QByteArray &relative = {}) const;

    void add(const Tree &tree) const;
    /// Puts the file \a name, holding its name, in the folder \a folder below as many folders of 200 letters as make
    /// its path longer than any that the system takes. It is built from folder to folder for that reason. Returns
    /// the file's path within the sandbox.
    QByteArray addDeepFile(const QByteArray &folder, const QByteArray &name) const;
    Tree tree() const;
    QByteArray read(const QByteArray &relative) const;

private:
    Path m_path;
};

/// False for root, whom no permission stops. A test of refused access means something only where it is true.
bool permissionsApply();

#define SKIP_UNLESS_PERMISSIONS_APPLY()                                                                                \
    do {                                                                                                               \
        if (!permissionsApply())                                                                                       \
            QSKIP("Root may write anywhere; this runs when the tests run as an ordinary user");                        \
    } while (false)

/// Files that each hold their own name.
Tree filesNamed(const QByteArrayList &names);

/// A preset's keys with the texts that differ from the factory's.
using Changes = QMap<QString, QString>;
RenameSettings factorySettings(const Changes &changes = {});

template <>
char *QTest::toString(const Tree &tree);
template <>
char *QTest::toString(const std::string &text);
template <>
char *QTest::toString(const std::error_code &error);
