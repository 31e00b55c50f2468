// The few file operations the install steps use, each answering with the
// reason of a failure instead of throwing: the steps show it to the user.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace DiskIo {

// Makes one directory. Returns 0 or the errno of the failure (EEXIST when
// something of that name is there already).
int MakeDirectory(const std::string& path);

bool IsDirectory(const std::string& path);
bool Exists(const std::string& path);  // anything at all, a dangling link too

// Reads a whole regular file. Returns an empty text, or the reason.
std::string ReadFile(const std::string& path, std::vector<uint8_t>& bytes, mode_t* mode = nullptr);

// Writes bytes to a temporary file beside path and renames it over path, so
// a failure leaves what was there. Returns an empty text, or the reason.
std::string WriteFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode);
std::string WriteFile(const std::string& path, const std::string& text, mode_t mode);

}  // namespace DiskIo
