/*
 * Turns a list and a preset into an order that holds its own values, and judges whether a folder
 * can serve as a target.
 */
#include "engine/JobOrder.h"

Expected<JobOrder> JobOrder::make(WorkingFileList items, const RenameSettings &preset, Path stagingPlace)
{
    JobOrder order(std::move(items), preset, std::move(stagingPlace));
    if (order.handling == InPlace)
        return order;
    const Path folder = lookUpPath(preset.DefaultTargetFolder);
    if (folder.empty())
        return make_error_code(std::errc::no_such_file_or_directory);
    // A folder whose canonical path can't be had still goes in, under the path as it was looked
    // up.
    const auto canonical = canonicalPath(folder);
    order.defaultFolder = order.list.folders.add(canonical ? *canonical : folder);
    return order;
}

// Copying wins if the preset asks for both copying and moving.
JobOrder::JobOrder(WorkingFileList items, const RenameSettings &preset, Path stagingPlace)
    : list(std::move(items))
    , settings(preset)
    , workFolder(std::move(stagingPlace))
    , mode(preset.mode().value())
    , handling(preset.UseCopyFile   ? Copy
               : preset.UseMoveFile ? Move
                                    : InPlace)
{
}

bool isUsableTarget(const Path &folder, const Path &workFolder)
{
    // A work folder whose path can't be had rules out no target.
    const auto target = canonicalPath(folder);
    const auto work = itemPath(workFolder);
    return target && isFolder(*target) && !(work && isWithin(*target, *work));
}
