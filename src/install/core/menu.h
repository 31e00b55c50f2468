// The program group as freedesktop menu entries.
//
// A group with one item is three files: a desktop entry for the item under
// <data home>/applications/, a directory entry that names the group under
// <data home>/desktop-directories/, and a menu file under
// <config home>/menus/applications-merged/ that puts the item into a sub-menu
// of the applications menu shown with the directory entry. The file names
// are made from the group and the title (letters and digits only), so any
// group name gives a safe file name.
#pragma once

#include <string>
#include <string_view>

struct MenuPlace {
    std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config

    static MenuPlace FromEnvironment();
    std::string ApplicationsDir() const;
    std::string DirectoriesDir() const;
    std::string MergedMenusDir() const;
};

struct MenuFiles {
    std::string desktopPath, desktopText;
    std::string directoryPath, directoryText;
    std::string menuPath, menuText;
    std::string why;  // set when the entries cannot be written (then the rest is empty)
};

// The files for a group with one item: the item called title starts program
// (relative to the installation directory, which ends in a separator) in the
// installation directory, with icon (relative to it too) as its icon.
MenuFiles ProgramGroupFiles(const MenuPlace& place, const std::string& group, const std::string& title,
                            const std::string& directory, const std::string& program, const std::string& icon);

// A text as the value of a string key of a desktop entry: one line (control
// characters become blanks), backslashes escaped, bytes that are not UTF-8
// replaced by '?'.
std::string DesktopString(std::string_view text);

// A program path as the Exec key's value: quoted, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled so it is no field code.
std::string DesktopExec(std::string_view path);

// Letters and digits of text in lower case, every other run of characters one
// '-', at most 48 characters; "group" when nothing is left.
std::string SafeFileName(std::string_view text);
