#pragma once

#include "platform/Paths.h"

#include <QStringList>

/// A kind of item that a drop target or a chooser takes.
struct FileType
{
    enum Kind { AnyItem, Folder, File };

    QString description;
    Kind kind = AnyItem;
    QStringList extensions = {}; ///< of a File, with their dots; case is ignored

    bool matches(const Path &path) const;
};
