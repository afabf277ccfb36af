#pragma once

#include <QtGlobal>

#include <functional>
#include <string_view>

/// While it lives, the program's system calls fail, or behave as on another kind of file system.
///
/// Each hook is given the call's name and its last path, if it has one, and returns the errno to fail it with, or 0.
/// A call that a hook makes itself, or that the seam makes on its own account, is never led through a hook.
struct Faults
{
    using Hook = std::function<int(std::string_view call, std::string_view path)>;

    /// Runs before each call that changes something.
    Hook before;
    /// Runs before every call, those that only look or read included, and before \a before.
    Hook beforeAny;

    bool lacksRenameFlags = false;
    bool lacksHardLinks = false;
    bool ignoresCase = false;
    /// Acts as a file system whose listings do not say which entries are folders, as an ext4 made without file types
    /// and some network and FUSE file systems do.
    bool lacksEntryTypes = false;
    /// Acts as a file system that keeps attributes for a while, as FUSE and NFS do: after a rename, it reports the
    /// item's change time as its cache stamped it, a little before the disk did, until expireAttributes() or a
    /// statx() with AT_STATX_FORCE_SYNC asks the disk.
    bool reportsChangeTimeLate = false;

    Faults();
    ~Faults();
    Q_DISABLE_COPY_MOVE(Faults)

    /// Fails every call of the function \a call with \a error.
    void fail(std::string_view call, int error);
    /// What the file system had kept of the attributes times out, as it does about a second after a rename.
    void expireAttributes();
};
