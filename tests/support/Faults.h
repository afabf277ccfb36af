#pragma once

#include <QtGlobal>

#include <functional>
#include <string_view>

/// While it lives, the program's system calls fail, or behave as on another kind of file system.
struct Faults
{
    /// Runs before each call that changes something, and returns the errno to fail it with, or 0.
    /// \a path is the call's last path, if it has one.
    std::function<int(std::string_view call, std::string_view path)> before;

    bool lacksRenameFlags = false;
    bool lacksHardLinks = false;
    bool ignoresCase = false;

    Faults();
    ~Faults();
    Q_DISABLE_COPY_MOVE(Faults)

    /// Fails every call of the function \a call with \a error.
    void fail(std::string_view call, int error);
};
