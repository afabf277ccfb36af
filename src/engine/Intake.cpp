#include "engine/Intake.h"

#include "engine/FolderOpener.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <unordered_map>

#include <climits>

namespace {

bool isBundle(std::string_view name)
{
    return name.ends_with(".app");
}

/// Takes the entries of one folder, and returns those that are to be walked instead.
Expected<std::vector<FolderId>> takeEntries(WorkingFileList &list, FolderId folder, bool searchSubfolders,
                                            const Location &location)
{
    auto entries = readFolder(location);
    if (!entries)
        return entries.error();

    std::vector<FolderId> subfolders;
    if (list.items.isEmpty())
        list.items.reserve(std::ssize(*entries));
    for (FolderEntry &entry : *entries) {
        if (searchSubfolders && entry.isFolder && !isBundle(entry.name))
            subfolders.push_back(list.folders.add(Place{folder, std::move(entry.name)}));
        else if (!entry.name.starts_with('.'))
            list.items.append({{folder, std::move(entry.name)}, entry.isFolder});
    }
    return subfolders;
}

/// The item, if \a error ends the intake. Only an item that is not there is passed over: any other failure would
/// leave the list short of items that the user thinks are in it.
std::optional<UnreadItem> unreadItem(const Path &item, std::error_code error)
{
    if (!error || isGone(error))
        return {};
    return UnreadItem{item, error};
}

/// The folder, if \a error ends the search. A folder that may not be read is passed over as well, as the user expects
/// nothing of it to be listed.
std::optional<UnreadItem> unreadFolder(const Path &folder, std::error_code error)
{
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return {};
    return unreadItem(folder, error);
}

/// Whether the canonical \a path is that of a folder. A path too long for the system is opened from folder to
/// folder.
bool isFolderAtAnyDepth(const Path &path)
{
    if (path.size() < PATH_MAX)
        return isFolder(path);
    FolderTree folders;
    const FolderId folder = folders.add(path);
    return bool(FolderOpener(folders).open(folder));
}

/// Walks a tree depth first. Each folder is read from the one that holds it, so that no path limits the depth.
std::optional<UnreadItem> SubfolderLoop(WorkingFileList &list, FolderId top)
{
    FolderOpener folders(list.folders);
    std::unordered_map<FolderId, ItemStatus> walked;
    // A second mount can show a folder inside itself. Its own inode among those above it ends that branch.
    const auto leadsBack = [&](FolderId folder, const ItemStatus &status) {
        for (FolderId outer = folder; outer != top;) {
            outer = list.folders.placeOf(outer).folder;
            if (isSameItem(walked.at(outer), status))
                return true;
        }
        return false;
    };

    for (std::vector<FolderId> waiting = {top}; !waiting.empty();) {
        const FolderId folder = waiting.back();
        waiting.pop_back();
        const auto descriptor = folders.open(folder);
        const Expected<ItemStatus> status = descriptor ? statusOf({".", *descriptor}) : descriptor.error();
        std::error_code error = status.error();
        if (status) {
            if (leadsBack(folder, *status))
                continue;
            walked.emplace(folder, *status);
            const auto subfolders = takeEntries(list, folder, true, {".", *descriptor});
            if (subfolders) {
                std::ranges::copy(*subfolders, std::back_inserter(waiting));
                continue;
            }
            error = subfolders.error();
        }
        // The dropped folder is a given item, which is listed or told.
        const Path path = list.folders.path(folder);
        if (auto unread = folder == top ? unreadItem(path, error) : unreadFolder(path, error))
            return unread;
    }
    return {};
}

/// Adds the item at \a path, unless that fails.
std::error_code addDroppedItem(WorkingFileList &list, Path path, std::map<Path, FolderId> &knownFolders,
                               FolderOpener &folders)
{
    const std::string_view lastStep = fileName(path);
    if (lastStep.empty() || lastStep == "." || lastStep == "..") {
        auto tidied = itemPath(path);
        if (!tidied)
            return tidied.error();
        if (*tidied == "/")
            return {};
        path = std::move(*tidied);
    }
    auto status = statusOf({path});
    // An item whose path the system does not take is looked at from its folder, opened as the search opens those.
    const bool isTooLong = status.error() == std::errc::filename_too_long;
    if (!status && !isTooLong)
        return status.error();

    const Path parent = parentPath(path);
    auto folder = knownFolders.find(parent);
    if (folder == knownFolders.end()) {
        const auto canonical = canonicalPath(parent);
        if (!canonical)
            return canonical.error();
        folder = knownFolders.emplace(parent, list.folders.add(*canonical)).first;
    }
    std::string name(fileName(path));
    if (isTooLong) {
        const auto descriptor = folders.open(folder->second);
        status = descriptor ? statusOf({name, *descriptor}) : Expected<ItemStatus>(descriptor.error());
        if (!status)
            return status.error();
    }
    list.items.append({{folder->second, std::move(name)}, S_ISDIR(status->st_mode)});
    return {};
}

} // namespace

bool namesAnyItem(const DropBuffer &dropped)
{
    return std::ranges::any_of(dropped, [](const Path &path) {
        const auto status = statusOf({path});
        return status || !isGone(status.error());
    });
}

bool standsForContents(const DropBuffer &dropped, IntakeSource source)
{
    if (dropped.size() != 1)
        return false;
    const auto path = itemPath(dropped.front());
    if (!path || (source == IntakeSource::Drop && isBundle(*path)))
        return false;
    const auto target = canonicalPath(*path);
    return target && isFolderAtAnyDepth(*target);
}

std::optional<UnreadItem> DragDropFiles(WorkingFileList &list, const DropBuffer &dropped)
{
    // Resolving a folder costs a call for each step of its path, and most drops come from one folder.
    std::map<Path, FolderId> knownFolders;
    FolderOpener folders(list.folders);
    for (const Path &path : dropped) {
        if (auto unread = unreadItem(path, addDroppedItem(list, path, knownFolders, folders)))
            return unread;
    }
    return {};
}

std::optional<UnreadItem> DragDropFolders(WorkingFileList &list, const Path &folder, bool searchSubfolders)
{
    const auto canonical = canonicalPath(folder);
    if (!canonical)
        return unreadItem(folder, canonical.error());
    const FolderId top = list.folders.add(*canonical);
    if (searchSubfolders)
        return SubfolderLoop(list, top);
    // From folder to folder, as the search goes, so that no path is too long.
    FolderOpener folders(list.folders);
    const auto descriptor = folders.open(top);
    if (!descriptor)
        return unreadItem(*canonical, descriptor.error());
    const auto entries = takeEntries(list, top, false, {".", *descriptor});
    return unreadItem(*canonical, entries.error());
}

void refreshFolderFlags(WorkingFileList &list)
{
    for (ListedItem &item : list.items)
        item.isFolder = item.isFolder && isFolderAtAnyDepth(list.folders.path(item.place));
}

void sortByName(WorkingFileList &list)
{
    Paths folderPaths;
    folderPaths.reserve(list.folders.size());
    for (FolderId folder = 0; folder < list.folders.size(); ++folder)
        folderPaths.push_back(list.folders.path(folder));

    struct SortEntry
    {
        std::string key;
        ListedItem *item;
    };
    std::vector<SortEntry> order;
    order.reserve(list.size());
    for (ListedItem &item : list.items)
        order.push_back({naturalOrderKey(item.place.name), &item});

    std::ranges::sort(order, [&](const SortEntry &left, const SortEntry &right) {
        if (const int byKey = left.key.compare(right.key))
            return byKey < 0;
        const Place &one = left.item->place;
        const Place &other = right.item->place;
        if (one.name != other.name)
            return one.name < other.name;
        return childPath(folderPaths[one.folder], one.name) < childPath(folderPaths[other.folder], other.name);
    });

    QList<ListedItem> sorted;
    sorted.reserve(list.size());
    for (const SortEntry &entry : order)
        sorted.append(std::move(*entry.item));
    list.items = std::move(sorted);
}
