// Reading and writing the game's settings in ini files.
//
// File names are the system's own (backslashes, any case); they reach the
// file through the platform's path resolution. A missing file is no error
// here: reads give their defaults. Whether a settings file must exist is for
// the caller to decide (with FindFile).
#pragma once

#include <string>

#include "foundation/except.h"

// Raised when a section, key, value or buffer is missing: "Profile ERROR".
extern const xmsg ProfileError;

// The path of an ini file: with the directory flag, the current directory
// followed by "\"; then the name, or "profile.ini" when none is given.
std::string ProfilePath(const char* name, bool withDirectory);

// 0 when at least one file (anything but a directory) matches path, -1
// otherwise. The last component may hold the wildcards '*' and '?'.
int FindFile(const char* path);

// Reads key of section into buffer (at most size - 1 characters, always
// terminated), or the default (an empty text when none) when the key is
// absent. Returns 1. Raises ProfileError when section, key or buffer is
// missing.
int ProfileGetString(const char* file, const char* section, const char* key, const char* def,
                     char* buffer, int size);

// Reads key of section as an integer: C-style decimal, 0x hexadecimal or
// 0-prefixed octal ("%i"); a number too large for an int saturates. A text
// without a number gives the default, except ON, TRUE and YES (1) and OFF,
// FALSE and NO (0), in any case. The result is then clamped: below min to
// min, then above max to max.
int ProfileGetInt(const char* file, const char* section, const char* key, int def, int min, int max);

// Writes value as key of section; returns nonzero on success. Raises
// ProfileError when section, key or value is missing.
int ProfileWriteString(const char* file, const char* section, const char* key, const char* value);

// Writes value as text in radix (2..36; other radices write decimal): with
// radix 10 a negative value gets a minus sign, other radices write the value's
// 32-bit pattern unsigned, in lower-case digits.
int ProfileWriteLong(const char* file, const char* section, const char* key, long value, int radix);
