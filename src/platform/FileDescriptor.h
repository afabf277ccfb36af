#pragma once

#include "platform/Errors.h"

#include <utility>

#include <unistd.h>

/// Owns an open file or folder.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    FileDescriptor(FileDescriptor &&other) noexcept
        : m_descriptor(other.release())
    {
    }

    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

    /// For a file that was written: a network file system may report a failed write only now.
    [[nodiscard]] std::error_code close() { return checked(::close(release())); }

private:
    int m_descriptor;
};
