/*
 * Stores each folder once, as a node that knows its name and the id of the folder above, and
 * builds paths by climbing to the root. Ids are indexes into the node list and stay valid, since
 * nodes are never removed. A moved folder therefore needs a change in one node, and the paths of
 * all below follow.
 */
#include "engine/FolderTree.h"

#include <algorithm>

// Adds the folders that are still unknown on the way down. Empty names are skipped, so "/a//b" and
// "a/b/" both lead to b in a, and "/" gives Root.
FolderId FolderTree::add(std::string_view canonicalPath)
{
    FolderId folder = Root;
    while (!canonicalPath.empty()) {
        const std::string_view name = canonicalPath.substr(0, canonicalPath.find('/'));
        if (!name.empty())
            folder = add(Place{folder, std::string(name)});
        canonicalPath.remove_prefix(std::min(name.size() + 1, canonicalPath.size()));
    }
    return folder;
}

FolderId FolderTree::add(const Place &place)
{
    // The current size is the index that a new node will get. For a known name nothing is inserted
    // and the old id comes back.
    const auto [child, isNew] = m_nodes[place.folder].children.try_emplace(place.name, size());
    const FolderId folder = child->second;
    if (isNew)
        m_nodes.push_back({place, {}});
    return folder;
}

Path FolderTree::path(FolderId folder) const
{
    Path path;
    for (; folder != Root; folder = m_nodes[folder].place.folder)
        path.insert(0, '/' + m_nodes[folder].place.name);
    return path.empty() ? "/" : path;
}

bool FolderTree::isWithin(FolderId folder, const Place &place) const
{
    for (; folder != Root; folder = m_nodes[folder].place.folder) {
        if (m_nodes[folder].place == place)
            return true;
    }
    return false;
}

// The folder keeps its id under the new name, so the items and folders that refer to it need no
// update. A plain file is not found here and changes nothing.
bool FolderTree::follow(const Place &from, const Place &to)
{
    const auto child = m_nodes[from.folder].children.extract(from.name);
    if (!child)
        return false;
    m_nodes[child.mapped()].place = to;
    m_nodes[to.folder].children[to.name] = child.mapped();
    return true;
}
