#pragma once

#include "platform/FileSystem.h"

// Copying and moving items so that, whenever the process dies, each is complete at its source or at its target and
// no partial one has a final name.

struct TransferOptions
{
    bool replaceFile = false; ///< else a target that exists gives std::errc::file_exists
    Path stagingFolder;       ///< where a copy is built, on the target's file system; if empty, beside the target
};

struct Copied
{
    Fingerprint source = 0;         ///< of the source as it was copied
    std::error_code attributeError; ///< why some of the source's extended attributes or hard links did not go along
    std::error_code replacedFileError = {}; ///< why the file that the copy was to replace lives on
    /// Its name beside the copy, a visible one unless that could not be given; empty while it waits in the staging
    /// folder, which the job deletes.
    std::string replacedFileName = {};

    /// The copy as the outcome of the operation that made it.
    Outcome outcome() const
    {
        Outcome made = {true, {}, attributeError, replacedFileError, replacedFileName};
        made.replacedFileStaged = replacedFileError && replacedFileName.empty();
        return made;
    }
};

/// Copies an item with its permissions, dates and extended attributes: a folder whole, a link as a link, a pipe as a
/// pipe.
Expected<Copied> copyItem(const Location &from, const Location &to, const TransferOptions &options);

/// Moves an item by one rename or, across file systems, by a copy. It is done once the item has its new name;
/// the error then tells that the source, or some of it, could not be removed.
Outcome moveItem(const Location &from, const Location &to, const TransferOptions &options);
