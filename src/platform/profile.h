// Private-profile (ini) files, with the behaviour Windows programs expect.
//
// A file is lines of "[section]" headers and "key=value" entries. Sections
// and keys match without regard to case and the first match wins; names and
// values are trimmed of blanks, a value wrapped in matching quotes ('"' or
// '\'') loses them, lines starting with ';' are comments, lines end in CRLF or
// LF. A line without '=' inside a section is a key with an empty value.
//
// File names go through Paths::Resolve, so backslashes and any case reach the
// file. Ini files are outside input: a file larger than MaxProfileSize (or
// anything that is not a regular file) reads as missing and is never
// rewritten.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Profile {

// Files above this size are treated as missing.
inline constexpr std::size_t MaxProfileSize = 1 << 20;

// The trimmed, unquoted value of key in section, or nothing when the file,
// the section or the key is missing.
std::optional<std::string> Lookup(const char* file, const char* section, const char* key);

// The entries of section in file order, each key once with the value a
// lookup gives (a later key that matches an earlier one without regard to
// case is left out, as lookups find the first), or nothing when the file is
// missing or unreadable. A missing section gives an empty list. One read of
// the file for a whole section.
using Entry = std::pair<std::string, std::string>;
std::optional<std::vector<Entry>> Entries(const char* file, const char* section);

// Copies the value of key in section into buffer (at most size - 1
// characters, always terminated when size > 0) or, when the file, section or
// key is missing, the default (none is an empty text; trailing blanks are
// trimmed). Returns the number of characters copied.
std::size_t GetString(const char* file, const char* section, const char* key, const char* def,
                      char* buffer, std::size_t size);

// Sets key in section to value. An existing entry (the first match) is
// rewritten in place keeping its spelling and everything else in the file
// byte for byte; a missing key is added after the last entry of the section,
// a missing section at the end of the file, a missing file is created. The
// new contents replace the file atomically (a temporary file in the same
// folder, then rename). Returns false when nothing was written: a null
// argument, a name or value that cannot be stored on one line (CR or LF, a
// key with '=' or starting with '[' or ';', a section with ']'), a file too
// large to read, or an error of the file system.
bool WriteString(const char* file, const char* section, const char* key, const char* value);

}  // namespace Profile
