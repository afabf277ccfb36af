#pragma once

#include "platform/Paths.h"

#include <QByteArray>

// Small files that are read and written in one piece. Both follow links and refuse all but regular files.

/// Fails with std::errc::file_too_large, without reading on, for more than \a sizeLimit bytes.
Expected<QByteArray> readWholeFile(const Path &path, qsizetype sizeLimit);

/// Creates or replaces a file in one step, so that a full disk or a crash leaves the old one whole.
[[nodiscard]] std::error_code writeWholeFile(const Path &path, QByteArrayView content);
