#pragma once

#include "engine/WorkingFileList.h"
#include "naming/RenameSettings.h"

/// All that a job needs, as values of its own.
struct JobOrder
{
    enum Handling { InPlace, Copy, Move };

    /// \a preset must name a mode and, if it copies or moves, a default folder that isUsableTarget(). A default
    /// folder that is no absolute path, such as the notice that stands for a missing one, names no folder: the order
    /// then fails, where it would otherwise go to "/".
    static Expected<JobOrder> make(WorkingFileList items, const RenameSettings &preset, Path stagingPlace);

    /// The folder in which row \a row gets its new name.
    FolderId folderFor(int row) const { return handling == InPlace ? list.place(row).folder : defaultFolder; }

    WorkingFileList list;
    RenameSettings settings;
    Path workFolder; ///< where each job builds its copies, in a folder of its own that it deletes at its end
    RenameMode mode;
    Handling handling = InPlace;
    FolderId defaultFolder = 0;

private:
    JobOrder(WorkingFileList items, const RenameSettings &preset, Path stagingPlace);
};

/// True when \a folder is one, and nothing that is put there will be emptied out with \a workFolder.
bool isUsableTarget(const Path &folder, const Path &workFolder);
