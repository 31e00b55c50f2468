#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/paths.h"
#include "platform/replacefile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct FileData {
    bool exists = false;  // a regular file is there (possibly too large)
    bool usable = false;  // exists and within the size limit; text holds it
    mode_t mode = 0644;
    std::string text;
};

// Reads a regular file of at most MaxProfileSize bytes. Opening without
// blocking and checking the type after opening keeps FIFOs, devices and
// growing files from hanging or flooding the reader.
FileData ReadFile(const std::string& path) {
    FileData d;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a name that is really not there counts as missing; a file we
        // may not read must not be replaced by a write either.
        d.exists = errno != ENOENT && errno != ENOTDIR;
        return d;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        d.exists = true;  // something is there, but not a file we may read or replace
        ::close(fd);
        return d;
    }
    d.exists = true;
    d.mode = st.st_mode & 07777;
    if (static_cast<unsigned long long>(st.st_size) > Profile::MaxProfileSize) {
        ::close(fd);
        return d;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file may have grown since fstat; accept it only while it
            // stays within the limit.
            if (text.size() >= Profile::MaxProfileSize) {
                char probe;
                ssize_t n = ::read(fd, &probe, 1);
                if (n > 0) {
                    ::close(fd);
                    return d;
                }
                break;
            }
            text.resize(std::min(Profile::MaxProfileSize, text.size() + 4096));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return d;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    d.text = std::move(text);
    d.usable = true;
    return d;
}

// One line of the file: [begin, end) is its text without the line break,
// next the offset of the following line.
struct Line {
    std::size_t begin, end, next;
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t next = nl == std::string::npos ? text.size() : nl + 1;
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        if (end > pos && text[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

// A section header's name, or nothing when the line is no header.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    std::size_t close = line.find(']');
    if (close != std::string_view::npos) line = line.substr(0, close);
    return Trim(line);
}

// The key of an entry line, or nothing for blank and comment lines.
std::optional<std::string_view> EntryKey(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    std::size_t eq = t.find('=');
    return Trim(t.substr(0, eq));
}

std::string_view EntryValue(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {};
    std::string_view v = Trim(line.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Where a key sits in a file: the header line of its section (or none), the
// entry line (or none) and the last entry line of the section (or none).
struct Place {
    std::optional<std::size_t> section, entry, lastEntry;
};

// Entries before the first header belong to no section.
Place Find(const std::string& text, const std::vector<Line>& lines, std::string_view section,
           std::string_view key) {
    Place p;
    bool inside = false;
    bool seen = false;  // only the first matching section counts
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line(text.data() + lines[i].begin, lines[i].end - lines[i].begin);
        if (auto name = SectionName(line)) {
            if (inside) break;
            if (!seen && SameNoCase(*name, section)) {
                inside = seen = true;
                p.section = i;
            }
            continue;
        }
        if (!inside) continue;
        if (auto k = EntryKey(line)) {
            p.lastEntry = i;
            if (!p.entry && SameNoCase(*k, key)) p.entry = i;
        }
    }
    return p;
}

bool HasBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool Storable(std::string_view section, std::string_view key, std::string_view value) {
    if (HasBreak(section) || HasBreak(key) || HasBreak(value)) return false;
    if (section.find(']') != std::string_view::npos) return false;
    std::string_view k = Trim(key);
    if (k.empty() || k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';')
        return false;
    return true;
}

// Writes text to a temporary file beside path and renames it over path.
bool ReplaceFile(const std::string& path, const std::string& text, mode_t mode) {
    return ReplaceFileContents(path, text.data(), text.size(), mode).empty();
}

}  // namespace

namespace Profile {

std::optional<std::string> Lookup(const char* file, const char* section, const char* key) {
    if (!file || !section || !key) return std::nullopt;
    FileData d = ReadFile(Paths::Resolve(file));
    if (!d.usable) return std::nullopt;
    std::vector<Line> lines = SplitLines(d.text);
    Place p = Find(d.text, lines, Trim(section), Trim(key));
    if (!p.entry) return std::nullopt;
    const Line& l = lines[*p.entry];
    return std::string(EntryValue(std::string_view(d.text.data() + l.begin, l.end - l.begin)));
}

std::optional<std::vector<Entry>> Entries(const char* file, const char* section) {
    if (!file || !section) return std::nullopt;
    FileData d = ReadFile(Paths::Resolve(file));
    if (!d.usable) return std::nullopt;
    std::vector<Entry> entries;
    std::unordered_set<std::string> known;  // the keys folded to lower case
    bool inside = false, seen = false;
    const std::string_view sec = Trim(section);
    for (const Line& l : SplitLines(d.text)) {
        std::string_view line(d.text.data() + l.begin, l.end - l.begin);
        if (auto name = SectionName(line)) {
            if (inside) break;
            if (!seen && SameNoCase(*name, sec)) inside = seen = true;
            continue;
        }
        if (!inside) continue;
        if (auto k = EntryKey(line)) {
            if (k->empty()) continue;
            std::string folded(*k);
            for (char& c : folded)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (known.insert(std::move(folded)).second) entries.emplace_back(*k, EntryValue(line));
        }
    }
    return entries;
}

std::size_t GetString(const char* file, const char* section, const char* key, const char* def,
                      char* buffer, std::size_t size) {
    if (!buffer || size == 0) return 0;
    std::optional<std::string> v = Lookup(file, section, key);
    std::string_view text;
    if (v) {
        text = *v;
    } else {
        text = def ? std::string_view(def) : std::string_view();
        while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    }
    std::size_t n = std::min(text.size(), size - 1);
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

bool WriteString(const char* file, const char* section, const char* key, const char* value) {
    if (!file || !section || !key || !value) return false;
    if (!Storable(section, key, value)) return false;
    std::string path = Paths::Resolve(file);
    FileData d = ReadFile(path);
    if (d.exists && !d.usable) return false;

    std::string& text = d.text;
    std::string_view sec = Trim(section), k = Trim(key);
    // New lines follow the file's own line ends; a new file gets CRLF.
    const std::size_t nl = text.find('\n');
    const bool lf = nl != std::string::npos && (nl == 0 || text[nl - 1] != '\r');
    const std::string_view eol = lf ? "\n" : "\r\n";

    std::vector<Line> lines = SplitLines(text);
    Place p = Find(text, lines, sec, k);
    std::string out;
    out.reserve(text.size() + sec.size() + k.size() + std::strlen(value) + 8);
    if (p.entry) {
        // Keep everything before the old value (indentation, the key's own
        // spelling, blanks around '='); replace only the value.
        const Line& l = lines[*p.entry];
        std::string_view line(text.data() + l.begin, l.end - l.begin);
        std::size_t eq = line.find('=');
        out.append(text, 0, l.begin);
        if (eq == std::string_view::npos) {
            std::string_view t = line;
            while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
            out.append(t).append("=");
        } else {
            std::size_t keep = eq + 1;
            while (keep < line.size() && (line[keep] == ' ' || line[keep] == '\t')) ++keep;
            out.append(line.substr(0, keep));
        }
        out.append(value);
        out.append(text, l.end, std::string::npos);
    } else {
        std::string entry = std::string(k) + "=" + value + std::string(eol);
        std::size_t at;
        if (p.section) {
            const Line& l = lines[p.lastEntry ? *p.lastEntry : *p.section];
            at = l.next;
            out.append(text, 0, at);
            if (text[at - 1] != '\n') out.append(eol);  // the line ended the file without a break
        } else {
            at = text.size();
            out.append(text);
            if (!text.empty() && text.back() != '\n') out.append(eol);
            out.append("[").append(sec).append("]").append(eol);
        }
        out.append(entry);
        out.append(text, at, std::string::npos);
    }
    return ReplaceFile(path, out, d.exists ? d.mode : 0644);
}

}  // namespace Profile
