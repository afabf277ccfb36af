#include "engine/JobOrder.h"

JobOrder::JobOrder(WorkingFileList list, RenameSettings settings, Path workFolder)
    : list(std::move(list))
    , settings(std::move(settings))
    , workFolder(std::move(workFolder))
    , mode(this->settings.mode().value())
    , handling(this->settings.UseCopyFile   ? Copy
               : this->settings.UseMoveFile ? Move
                                            : InPlace)
{
    if (handling != InPlace) {
        const Path folder = lookUpPath(this->settings.DefaultTargetFolder);
        const auto canonical = canonicalPath(folder);
        defaultFolder = this->list.folders.add(canonical ? *canonical : folder);
    }
}

bool isUsableTarget(const Path &folder, const Path &workFolder)
{
    const auto target = canonicalPath(folder);
    const auto work = itemPath(workFolder);
    return target && isFolder(*target) && !(work && isWithin(*target, *work));
}
