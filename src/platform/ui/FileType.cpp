#include "platform/ui/FileType.h"

#include "platform/Text.h"

#include <algorithm>

bool FileType::matches(const Path &path) const
{
    if (kind != File)
        return kind == AnyItem || isFolder(path);
    const QString name = decodeName(path);
    const auto ends = [&](const QString &extension) { return name.endsWith(extension, Qt::CaseInsensitive); };
    return std::ranges::any_of(extensions, ends) && !isFolder(path);
}
