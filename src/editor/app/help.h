// The program's help: HTML pages, one per context number, in the folder
// "help" of the directory the program started in, shown in a help window of
// the program. Pages are opened by their absolute path only.
#pragma once

#include <functional>
#include <string>

namespace Help {

inline constexpr int ContentsContext = -1;   // the table of contents
inline constexpr int UsingHelpContext = -2;  // how to use the help window
inline constexpr int OrderContext = 999;

// The directory of the pages (absolute); set at start-up.
void SetDirectory(const std::string& dir);
const std::string& Directory();
// The page of a context: "<dir>/<context>.html", "index.html" or "usinghelp.html".
std::string PagePath(int context);

// Shows the context's page in the help window (made on first use); a
// missing page shows a short notice instead. Returns true when a page was found.
bool Show(int context);
// Closes the help window, if open.
void Quit();

// Tests watch which context was asked for (none: stop watching).
void SetObserver(std::function<void(int context)> observer);

}  // namespace Help
