/*
 * Finds settings files and reads and writes their values through Profile, adding defaults, number
 * parsing and clamping. ProfileGetInt fetches its text with ProfileGetString and ProfileWriteLong
 * stores its text with ProfileWriteString, so the checks for missing arguments sit in those two.
 * FindFile tests a plain path directly and scans a directory only when the last component holds a
 * wildcard.
 */
#include "foundation/ini.h"

#include <strings.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/paths.h"
#include "platform/profile.h"

namespace fs = std::filesystem;

const xmsg ProfileError("Profile ERROR");

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches name against a pattern of '*' (any run) and '?' (any one
// character) without regard to case. A pattern ending in ".*" also matches
// names without an extension, as "*.*" matches every file.
bool WildMatch(std::string_view pat, std::string_view name) {
    // Retries without the ".*" tail when the name has no dot: "save.*" accepts "save" through the
    // inner call. A name with a dot goes on to the ordinary match below.
    if (pat.size() >= 2 && pat.substr(pat.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos && WildMatch(pat.substr(0, pat.size() - 2), name))
        return true;
    // Iterative matching with one back-track point: linear in practice,
    // never exponential.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || Lower(pat[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // Lets the last '*' take one more character and tries again from there. With "*ab" and
            // "aab", the first try fails at the second a, mark moves to 1, and "ab" then matches.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

bool IsFileEntry(const fs::path& p) {
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    // A status query that fails counts as no file.
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

}  // namespace

std::string ProfilePath(const char* name, bool withDirectory) {
    std::string out;
    if (withDirectory) {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        if (!ec) out = cwd.string();
        out += '\\';
    }
    out += name ? name : "profile.ini";
    return out;
}

int FindFile(const char* path) {
    if (!path || !*path) return -1;
    std::string s = Paths::Slashes(path);
    std::size_t slash = s.rfind('/');
    std::string last = slash == std::string::npos ? s : s.substr(slash + 1);
    if (last.find_first_of("*?") == std::string::npos) return IsFileEntry(Paths::Resolve(s)) ? 0 : -1;

    std::string dir = slash == std::string::npos ? "." : Paths::Resolve(s.substr(0, slash + 1));
    std::error_code ec;
    // A directory that can't be opened, or a step that fails, sets ec and ends the loop, so the
    // result is -1 and not an exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (WildMatch(last, it->path().filename().string()) && IsFileEntry(it->path())) return 0;
    return -1;
}

int ProfileGetString(const char* file, const char* section, const char* key, const char* def,
                     char* buffer, int size) {
    if (!section || !key || !buffer) throw ProfileError;
    // Without room for even the terminator, the buffer is left untouched.
    if (size <= 0) return 1;
    Profile::GetString(file, section, key, def ? def : "", buffer, static_cast<std::size_t>(size));
    return 1;
}

int ProfileGetInt(const char* file, const char* section, const char* key, int def, int min, int max) {
    // The default travels as text, so an absent key parses back to def.
    std::string defText = std::to_string(def);
    char text[256];
    ProfileGetString(file, section, key, defText.c_str(), text, sizeof text);

    int value = def;
    char* end = nullptr;
    long long n = std::strtoll(text, &end, 0);  // the rules of "%i"
    // strtoll moves end past what it parsed, so "12abc" counts as 12, and the words are tried only
    // when the text doesn't start with a number.
    if (end != text) {
        if (n > INT_MAX) n = INT_MAX;
        if (n < INT_MIN) n = INT_MIN;
        value = static_cast<int>(n);
    } else {
        for (const char* word : {"ON", "TRUE", "YES"})
            if (::strcasecmp(text, word) == 0) value = 1;
        for (const char* word : {"OFF", "FALSE", "NO"})
            if (::strcasecmp(text, word) == 0) value = 0;
    }
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

int ProfileWriteString(const char* file, const char* section, const char* key, const char* value) {
    if (!section || !key || !value) throw ProfileError;
    return Profile::WriteString(file, section, key, value) ? 1 : 0;
}

int ProfileWriteLong(const char* file, const char* section, const char* key, long value, int radix) {
    if (radix < 2 || radix > 36) radix = 10;
    std::string text;
    if (radix == 10) {
        text = std::to_string(value);
    } else {
        static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        uint32_t u = static_cast<uint32_t>(value);
        // Digits come out lowest first, hence the insertion at the front. Testing u at the end
        // makes 0 give "0" and not an empty text; in radix 16, -1 gives "ffffffff".
        do {
            text.insert(text.begin(), digits[u % static_cast<uint32_t>(radix)]);
            u /= static_cast<uint32_t>(radix);
        } while (u);
    }
    return ProfileWriteString(file, section, key, text.c_str());
}
