#pragma once

#include "engine/RowResult.h"
#include "engine/WorkingFileList.h"
#include "platform/FileSystem.h"

#include <optional>

/// Stands for the path of a row that failed. It is not absolute, and so names nothing.
inline constexpr std::string_view FailedRenameMarker = "::::::";

/// What a job did, complete enough to reverse it whatever settings are loaded by then.
struct UndoJournal
{
    /// One item was handled. The members of a ring follow one another, and the last one tells how many they are.
    struct Step
    {
        int row = 0;
        int ringSize = 0;
    };

    /// A copy and its source as they were when the copy was made.
    struct CopyState
    {
        Fingerprint source = 0;
        std::optional<Fingerprint> copy; ///< none if the copy could not be read once it was made
    };

    WorkingFileList sources; ///< with its folders where the job left them
    std::vector<Step> steps; ///< in the order in which they were done

    // By row
    std::vector<RowResult> results;
    std::vector<std::optional<timespec>> formerDates; ///< empty unless the job set dates
    std::vector<CopyState> copies;                    ///< empty unless the job copied

    /// The number of rows up to and including the last one that was handled.
    int rowsReached = 0;
};
