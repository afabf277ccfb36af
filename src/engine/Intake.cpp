#include "engine/Intake.h"

#include "engine/FolderOpener.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <unordered_map>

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

/// The folder, if \a error ends the search. A folder that may not be read, or is no longer there, is passed over, as
/// the user expects nothing of it to be listed. Any other failure would leave the list short of items thought to be
/// in it.
std::optional<UnreadFolder> unreadFolder(const Path &folder, std::error_code error)
{
    if (!error || error == std::errc::permission_denied || error == std::errc::operation_not_permitted
        || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return {};
    return UnreadFolder{folder, error};
}

/// Walks a tree depth first. Each folder is read from the one that holds it, so that no path limits the depth.
std::optional<UnreadFolder> SubfolderLoop(WorkingFileList &list, FolderId top)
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
        if (auto unread = unreadFolder(list.folders.path(folder), error))
            return unread;
    }
    return {};
}

} // namespace

bool namesAnyItem(const DropBuffer &dropped)
{
    return std::ranges::any_of(dropped, [](const Path &path) { return bool(statusOf({path})); });
}

bool standsForContents(const DropBuffer &dropped, IntakeSource source)
{
    if (dropped.size() != 1)
        return false;
    const auto path = itemPath(dropped.front());
    return path && isFolder(*path) && !(source == IntakeSource::Drop && isBundle(*path));
}

void DragDropFiles(WorkingFileList &list, const DropBuffer &dropped)
{
    // Resolving a folder costs a call for each step of its path, and most drops come from one folder.
    std::map<Path, FolderId> knownFolders;
    for (Path path : dropped) {
        const std::string_view lastStep = fileName(path);
        if (lastStep.empty() || lastStep == "." || lastStep == "..") {
            const auto tidied = itemPath(path);
            if (!tidied || *tidied == "/")
                continue;
            path = *tidied;
        }
        const auto status = statusOf({path});
        if (!status)
            continue;

        const Path parent = parentPath(path);
        auto folder = knownFolders.find(parent);
        if (folder == knownFolders.end()) {
            const auto canonical = canonicalPath(parent);
            if (!canonical)
                continue;
            folder = knownFolders.emplace(parent, list.folders.add(*canonical)).first;
        }
        list.items.append({{folder->second, std::string(fileName(path))}, S_ISDIR(status->st_mode)});
    }
}

std::optional<UnreadFolder> DragDropFolders(WorkingFileList &list, const Path &folder, bool searchSubfolders)
{
    const auto canonical = canonicalPath(folder);
    if (!canonical)
        return unreadFolder(folder, canonical.error());
    const FolderId top = list.folders.add(*canonical);
    if (searchSubfolders)
        return SubfolderLoop(list, top);
    const auto entries = takeEntries(list, top, false, {*canonical});
    return unreadFolder(*canonical, entries.error());
}

void refreshFolderFlags(WorkingFileList &list)
{
    for (ListedItem &item : list.items)
        item.isFolder = item.isFolder && isFolder(list.folders.path(item.place));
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
