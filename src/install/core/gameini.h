// The program's settings file that the installer writes into the
// installation directory: every file and directory it names lies below that
// directory, the rest are the first-run settings.
#pragma once

#include <string>

// The name the program opens (matched without regard to case, so an existing
// file of any case is the one written).
inline constexpr const char* GameIniName = "WRovik.ini";

// The file's text for an installation directory that ends in a separator;
// lines end in CR LF, sections are separated by one empty line and the text
// ends with a line end.
std::string GameIniText(const std::string& directory);
