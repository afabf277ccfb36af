#pragma once

#include "engine/FolderTree.h"
#include "platform/FileSystem.h"

#include <unordered_map>

/// Opens the folders of a FolderTree however deep they lie. A folder whose path is too long for the system is reached
/// from the nearest open folder above it, one step at a time, so that depth plays no part.
class FolderOpener
{
public:
    /// Few enough that a long job leaves the user's other programs their descriptors.
    static constexpr size_t MostOpen = 128;

    explicit FolderOpener(const FolderTree &folders);

    bool isOpen(FolderId folder) const { return m_open.contains(folder); }
    bool isFull() const { return m_open.size() >= MostOpen; }

    /// A descriptor of \a folder, which stays open until MostOpen other folders have been opened after it was
    /// last asked for.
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
