/*
 * Turns names written with backslashes and in any letter case into paths spelled as the disk has
 * them. Resolve splits a name and matches it one directory at a time, each match deciding where
 * the next is sought. ResolveUnder adds a gate: it checks the name alone, joins it to the base,
 * resolves the result and accepts only a regular file.
 */
#include "platform/paths.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            // Skips empty parts: "/a//b/" gives a and b, so Resolve must remember the outer
            // slashes itself.
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Finds the entry of dir named like comp, exact match first, then any case.
std::optional<std::string> MatchEntry(const fs::path& dir, const std::string& comp) {
    std::error_code ec;
    if (comp == "." || comp == "..") return comp;
    if (fs::exists(dir / comp, ec)) return comp;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    if (ec) return std::nullopt;
    std::optional<std::string> found;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string n = it->path().filename().string();
        // Directory order is unspecified, so the smallest name wins: of "DATA" and "Data", "DATA".
        if (SameNoCase(n, comp) && (!found || n < *found)) found = n;
    }
    return found;
}

}  // namespace

namespace Paths {

std::string Slashes(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string Resolve(std::string_view name) {
    std::string s = Slashes(name);
    bool absolute = !s.empty() && s[0] == '/';
    bool trailing = !s.empty() && s.back() == '/';
    fs::path cur = absolute ? fs::path("/") : fs::path();
    bool matching = true;
    for (const std::string& comp : Components(s)) {
        if (matching) {
            auto m = MatchEntry(cur, comp);
            if (m) {
                cur /= *m;
                continue;
            }
            // Nothing below a missing entry can match, so the rest is kept as given:
            // "Data\New\A.txt" becomes "data/New/A.txt" when only "data" exists.
            matching = false;
        }
        cur /= comp;
    }
    std::string out = cur.string();
    if (out.empty()) return std::string(absolute ? "/" : ".");
    if (trailing && out.back() != '/') out.push_back('/');
    return out;
}

bool IsConfined(std::string_view name) {
    std::string s = Slashes(name);
    if (s.empty()) return false;
    if (s[0] == '/') return false;
    if (s.size() >= 2 && s[1] == ':') return false;  // a drive letter
    // Compares whole parts, so "a..b" passes while "a/../b" is refused although it stays inside.
    for (const std::string& comp : Components(s))
        if (comp == "..") return false;
    return true;
}

std::optional<std::string> ResolveUnder(std::string_view base, std::string_view name) {
    if (!IsConfined(name)) return std::nullopt;
    std::string path = Resolve(Join(base, name));
    std::error_code ec;
    // The error_code overload turns a failed lookup into a refusal instead of an exception.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

std::string Join(std::string_view dir, std::string_view name) {
    std::string d = Slashes(dir);
    std::string n = Slashes(name);
    // A slash after an empty dir would make a relative name absolute.
    if (d.empty()) return n;
    if (d.back() != '/') d += '/';
    return d + n;
}

}  // namespace Paths
