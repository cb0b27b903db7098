/*
 * Each error carries a fixed message; the file errors append the path as the caller gave it.
 */
#include "fileproc/errors.h"

namespace quorvane {

// No path is named, since the failure comes from the content read rather than from opening or
// writing a file.
ECipherException::ECipherException() : std::runtime_error("Invalid file format") {}

FileOpenError::FileOpenError(const std::string& path)
    : std::runtime_error("Cannot open file " + path) {}

FileCreateError::FileCreateError(const std::string& path)
    : std::runtime_error("Cannot create file " + path) {}

FileWriteError::FileWriteError(const std::string& path)
    : std::runtime_error("Cannot write file " + path) {}

}  // namespace quorvane
