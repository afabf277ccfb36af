#pragma once

#include "engine/WorkingFileList.h"
#include "naming/RenameSettings.h"

/// All that a job needs, as values of its own.
struct JobOrder
{
    enum Handling { InPlace, Copy, Move };

    /// \a settings must name a mode and, if they copy or move, a default folder that isUsableTarget().
    JobOrder(WorkingFileList list, RenameSettings settings, Path workFolder);

    /// The folder in which row \a row gets its new name.
    FolderId folderFor(int row) const { return handling == InPlace ? list.place(row).folder : defaultFolder; }

    WorkingFileList list;
    RenameSettings settings;
    Path workFolder; ///< where copies are built; emptied after every job
    RenameMode mode;
    Handling handling;
    FolderId defaultFolder = 0;
};

/// True when \a folder is one, and nothing that is put there will be emptied out with \a workFolder.
bool isUsableTarget(const Path &folder, const Path &workFolder);
