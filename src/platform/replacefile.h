// Replacing a file's contents without a moment in which it is half written:
// the bytes go to a temporary file in the same folder, which is renamed over
// the file only once it is complete and on disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes size bytes as the new contents of path with the given permissions.
// Returns an empty text, or the reason of the failure (then the old file, if
// any, is as it was and no temporary file is left).
std::string ReplaceFileContents(const std::string& path, const void* data, std::size_t size, mode_t mode);
