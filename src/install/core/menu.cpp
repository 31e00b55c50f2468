/*
 * Composes the three files that put the program into a freedesktop menu: a desktop entry, a
 * directory entry for the group and a menu file that ties them together. MenuPlace supplies the
 * base directories, and ProgramGroupFiles returns paths and texts without writing anything. It
 * first refuses paths that an entry cannot hold, then derives the file names through SafeFileName
 * and escapes each value for the format it goes into. The menu file refers to the other two by
 * name, so names and paths must change together.
 */
#include "install/core/menu.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"

namespace {

std::string HomeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// An XDG base directory: the variable when it holds an absolute path,
// otherwise the fallback under the home directory.
std::string BaseDir(const char* variable, const char* fallback) {
    // An unset, empty or relative value falls through to the fallback.
    if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
    return Paths::Join(HomeDir(), fallback);
}

// The length of the UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; a continuation byte or 0xF8 and above gives 0.
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Drops the length bits of the lead byte; each following byte then adds six bits. C3 A9 gives
    // 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (t & 0x3F);
    }
    // No over-long forms, no surrogates, nothing past U+10FFFF.
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach, and is refused.
    if (cp < least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

bool HasControl(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Enough for text between tags; quotes are left alone, so the result does not suit an attribute
// value.
std::string XmlText(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

MenuPlace MenuPlace::FromEnvironment() {
    return {BaseDir("XDG_DATA_HOME", ".local/share"), BaseDir("XDG_CONFIG_HOME", ".config")};
}

std::string MenuPlace::ApplicationsDir() const { return Paths::Join(dataHome, "applications"); }
std::string MenuPlace::DirectoriesDir() const { return Paths::Join(dataHome, "desktop-directories"); }
std::string MenuPlace::MergedMenusDir() const { return Paths::Join(configHome, "menus/applications-merged"); }

std::string DesktopString(std::string_view text) {
    // Whatever the input, the result is one line of valid UTF-8: stray bytes become "?", control
    // characters become blanks and backslashes are doubled.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += '?';
            // Only one byte is passed, so a valid character right after a stray byte is still
            // found.
            ++i;
        } else if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            if (c == '\\')
                out += "\\\\";
            else if (c < 0x20 || c == 0x7F)
                out += ' ';
            else
                out += static_cast<char>(c);
            ++i;
        }
    }
    // A value's leading blanks would be read as part of the separator.
    std::size_t lead = 0;
    while (lead < out.size() && out[lead] == ' ') ++lead;
    // Counted after the replacement, so a leading tab is included: a tab and "A" give "\sA".
    std::string spaces;
    for (std::size_t k = 0; k < lead; ++k) spaces += "\\s";
    return spaces + out.substr(lead);
}

std::string DesktopExec(std::string_view path) {
    std::string quoted = "\"";
    for (char c : path) {
        // This is the first of two rounds of escaping, the one for the quoted argument.
        // DesktopString then doubles each backslash, so "$" ends up as "\\$" and one backslash as
        // four.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A single "%" would start a field code in an Exec value, so "50%" is written "50%%".
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return DesktopString(quoted);
}

// Keeps ASCII letters, in lower case, and digits; each run of other characters between them
// becomes one dash. "My  Game!" gives "my-game". Different texts can give the same name, as "A B"
// and "a-b" do.
std::string SafeFileName(std::string_view text) {
    std::string out;
    bool dash = false;
    for (char ch : text) {
        char c = ch;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            // The dash is written only when a kept character follows, and not at the start, so
            // leading and trailing runs leave none.
            if (dash && !out.empty()) out += '-';
            dash = false;
            // Characters past 48 are dropped here, but dashes are still added above; the loop at
            // the end trims those, and a dash left last by the cut.
            if (out.size() < 48) out += c;
        } else {
            dash = true;
        }
    }
    while (out.size() > 48 || (!out.empty() && out.back() == '-')) out.pop_back();
    // A text without any ASCII letter or digit still needs a file name.
    return out.empty() ? "group" : out;
}

MenuFiles ProgramGroupFiles(const MenuPlace& place, const std::string& group, const std::string& title,
                            const std::string& directory, const std::string& program, const std::string& icon) {
    MenuFiles f;
    const std::string programPath = Paths::Join(directory, program);
    const std::string iconPath = Paths::Join(directory, icon);
    // Checked before anything is filled in, so a result with why set has no paths or texts.
    // DesktopString would replace such bytes, and the entry would then name a different file;
    // hence the refusal.
    for (const std::string* path : {&programPath, &iconPath}) {
        if (HasControl(*path) || !IsUtf8(*path)) {
            f.why = "The menu entry can't name " + *path + " (a path in a menu entry must be one line of UTF-8)";
            return f;
        }
    }
    std::string dir = Paths::Slashes(directory);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    // All three file names start with this: group "Program Group" and title "Program" give
    // "wendrovik-program-group-program.desktop".
    const std::string base = "wendrovik-" + SafeFileName(group);
    const std::string desktopName = base + "-" + SafeFileName(title) + ".desktop";
    const std::string directoryName = base + ".directory";
    f.desktopPath = Paths::Join(place.ApplicationsDir(), desktopName);
    f.directoryPath = Paths::Join(place.DirectoriesDir(), directoryName);
    f.menuPath = Paths::Join(place.MergedMenusDir(), base + ".menu");

    f.desktopText = "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Name=" + DesktopString(title) + "\n"
                    "Exec=" + DesktopExec(Paths::Slashes(programPath)) + "\n"
                    "Path=" + DesktopString(dir) + "\n"
                    "Icon=" + DesktopString(Paths::Slashes(iconPath)) + "\n"
                    "Categories=Game;\n"
                    "Terminal=false\n";
    f.directoryText = "[Desktop Entry]\n"
                      "Type=Directory\n"
                      "Name=" + DesktopString(group) + "\n"
                      "Icon=" + DesktopString(Paths::Slashes(iconPath)) + "\n";
    // Directory and Filename take bare file names, which must equal the last parts of
    // directoryPath and desktopPath, or the group loses its name or its entry.
    f.menuText = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                 "<Menu>\n"
                 "  <Name>Applications</Name>\n"
                 "  <Menu>\n"
                 "    <Name>" + XmlText(base) + "</Name>\n"
                 "    <Directory>" + XmlText(directoryName) + "</Directory>\n"
                 "    <Include>\n"
                 "      <Filename>" + XmlText(desktopName) + "</Filename>\n"
                 "    </Include>\n"
                 "  </Menu>\n"
                 "</Menu>\n";
    return f;
}
