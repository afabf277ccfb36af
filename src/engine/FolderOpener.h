#pragma once

#include "engine/FolderTree.h"
#include "platform/FileSystem.h"

#include <unordered_map>

/// Opens the folders of a FolderTree however deep they lie. Each folder is opened from the one that holds it, step by
/// step down from the nearest open folder above, so that depth plays no part and no link is followed on the way.
class FolderOpener
{
public:
    /// Few enough that a long job leaves the user's other programs their descriptors.
    static constexpr size_t MostOpen = 128;

    explicit FolderOpener(const FolderTree &folders);

    bool isOpen(FolderId folder) const { return m_open.contains(folder); }
    bool isFull() const { return m_open.size() >= MostOpen; }

    /// A descriptor of \a folder, which stays open until MostOpen other folders have been opened after it was
    /// last asked for, or opened from.
    Expected<int> open(FolderId folder);

    void closeAll() { m_open.clear(); }

private:
    struct OpenFolder
    {
        FileDescriptor descriptor;
        quint64 lastUse = 0;
    };

    const FolderTree &m_folders;
    std::unordered_map<FolderId, OpenFolder> m_open;
    quint64 m_uses = 0;
};
