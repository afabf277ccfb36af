#include "engine/JobOrder.h"

JobOrder::JobOrder(WorkingFileList items, const RenameSettings &preset, Path stagingPlace)
    : list(std::move(items))
    , settings(preset)
    , workFolder(std::move(stagingPlace))
    , mode(preset.mode().value())
{
    if (!preset.UseCopyFile && !preset.UseMoveFile)
        return;
    handling = preset.UseCopyFile ? Copy : Move;
    const Path folder = lookUpPath(preset.DefaultTargetFolder);
    const auto canonical = canonicalPath(folder);
    defaultFolder = list.folders.add(canonical ? *canonical : folder);
}

bool isUsableTarget(const Path &folder, const Path &workFolder)
{
    const auto target = canonicalPath(folder);
    const auto work = itemPath(workFolder);
    return target && isFolder(*target) && !(work && isWithin(*target, *work));
}
