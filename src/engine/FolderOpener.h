#pragma once

#include "engine/FolderTree.h"
#include "platform/FileSystem.h"

#include <unordered_map>

/// Opens the folders of a FolderTree however deep they lie. Each folder is opened from the one that holds it, step by
/// step down from the nearest open folder above, so that depth plays no part and no link is followed on the way.
class FolderOpener
{
public:
    explicit FolderOpener(const FolderTree &folders);

    /// A descriptor of \a folder. It stays open while \a folder is one of the two last asked for, and after that until
    /// it is the one used least recently, as a folder asked for or as one that another was opened from, when the
    /// opener is full.
    Expected<int> open(FolderId folder);

    void closeAll() { m_open.clear(); }

private:
    struct OpenFolder
    {
        FileDescriptor descriptor;
        quint64 lastUse = 0;
    };

    bool isOpen(FolderId folder) const { return m_open.contains(folder); }
    bool isFull() const { return m_open.size() >= m_mostOpen; }
    void keep(FolderId folder, FileDescriptor descriptor);

    const FolderTree &m_folders;
    const size_t m_mostOpen;
    std::unordered_map<FolderId, OpenFolder> m_open;
    quint64 m_uses = 0;
};
