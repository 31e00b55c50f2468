/*
 * Turns install.ini and the user's answers into the values the installation works with. The
 * InstallData constructor takes the proposals from [INSTALL], ParseFileEntry makes one LZFile of
 * each [FILES] entry it is given, and ApplyOptions later puts the confirmed directory and group in
 * place of the proposed ones. CheckInstallIni throws xmsg on a bad file, while ParseFileEntry and
 * ApplyOptions report through a text. The constructor does no such check itself and falls back on
 * defaults, so the check has to come first.
 */
#include "install/core/installdata.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <tuple>

#include "foundation/except.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

// The default stands in only when Lookup returns nothing; an empty text that it returns is kept.
std::string Value(const std::string& ini, const char* key, const char* def) {
    std::optional<std::string> v = Profile::Lookup(ini.c_str(), "INSTALL", key);
    return v ? *v : std::string(def);
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// An unsigned decimal of at most 16 bits at s[at], blanks before it skipped.
std::optional<uint16_t> Number(const std::string& s, std::size_t& at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
    // Set after the blanks, so that comparing with it later tells "no digits" from the number 0.
    std::size_t start = at;
    uint32_t n = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        n = n * 10 + uint32_t(s[at++] - '0');
        // Tested after each digit, so n is at most 65535 before the next one and 655359 after it,
        // which cannot overflow 32 bits. "65536" is refused at its last digit.
        if (n > 0xFFFF) return std::nullopt;
    }
    if (at == start) return std::nullopt;
    return static_cast<uint16_t>(n);
}

bool Comma(const std::string& s, std::size_t& at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
    if (at >= s.size() || s[at] != ',') return false;
    ++at;
    return true;
}

bool EndsInSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

// The bytes are taken as unsigned so that those of 0x80 and above, as in UTF-8 text, don't count
// as negative and pass.
bool HasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string Home() {
    // An empty HOME counts as unset; then the password entry is asked, and "/" is the last resort.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

const char* BuiltInReadMe =
    "Install program in specified directory and group.\r\n"
    "\r\n"
    "Choose the directory to install in and the name of the menu group,\r\n"
    "then press Install. Files already in the directory are not replaced\r\n"
    "without asking.\r\n";

}  // namespace

InstallData::InstallData(std::string sourceFolder) : source(std::move(sourceFolder)) {
    // IniPath joins onto source, which the initializer has already set.
    const std::string ini = IniPath();
    directory = ExpandHome(Value(ini, "DIRECTORY", "Application"));
    group = Value(ini, "GROUP", "Program Group");
    title = Value(ini, "TITLE", "Program");
    program = Value(ini, "PROGRAM", "program.exe");
}

std::string InstallData::IniPath() const { return Paths::Resolve(Paths::Join(source, InstallIniName)); }

uint32_t CheckInstallIni(const std::string& sourceFolder) {
    const std::string path = Paths::Resolve(Paths::Join(sourceFolder, InstallIniName));
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a part of the path is not a directory, so the file counts as missing
        // too.
        if (errno == ENOENT || errno == ENOTDIR) throw xmsg("Can't find INSTALL.INI");
        throw xmsg("Can't read INSTALL.INI\n" + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) throw xmsg("Can't read INSTALL.INI\n" + path + " is not a file");
    if (st.st_size == 0) throw xmsg("INSTALL.INI is empty\n" + path);
    if (static_cast<unsigned long long>(st.st_size) > Profile::MaxProfileSize)
        throw xmsg("INSTALL.INI is too large\n" + path);
    if (::access(path.c_str(), R_OK) != 0)
        throw xmsg("Can't read INSTALL.INI\n" + path + ": " + std::strerror(errno));
    return static_cast<uint32_t>(st.st_size);
}

bool operator<(const LZFile& a, const LZFile& b) {
    // Number and destination take no part: two entries with the same disk and name are equivalent,
    // and an ordered set would keep just one of them.
    return std::tie(a.disk, a.name) < std::tie(b.disk, b.name);
}

std::optional<LZFile> ParseFileEntry(const std::string& key, const std::string& value, std::string& why) {
    LZFile f;
    f.name = key;
    std::size_t at = 0;
    std::optional<uint16_t> disk = Number(value, at);
    std::optional<uint16_t> number;
    // Each step moves at past what it read and runs only if the one before succeeded; number stays
    // empty otherwise. For " 1, 12, Maps\a.gfl" this reads 1, the comma and 12, and the next test
    // takes the second comma.
    if (disk && Comma(value, at)) number = Number(value, at);
    if (!number || !Comma(value, at)) {
        why = "Bad entry in INSTALL.INI\n" + key + "=" + value;
        return std::nullopt;
    }
    while (at < value.size() && IsSpace(value[at])) ++at;
    std::size_t end = at;
    while (end < value.size() && !IsSpace(value[end])) ++end;
    // The destination ends at the first blank and the rest is ignored: "1,2,a.txt extra" gives
    // "a.txt".
    f.destination = value.substr(at, end - at);
    f.disk = *disk;
    f.number = *number;
    // Reached by a value such as "1,2,", which has both commas but nothing after them.
    if (f.destination.empty()) {
        why = "Bad entry in INSTALL.INI\n" + key + "=" + value;
        return std::nullopt;
    }
    // Key and destination both come from the file, so both are tested. A trailing separator would
    // leave no file name, so "Maps\" is refused as well.
    if (!Paths::IsConfined(f.name) || !Paths::IsConfined(f.destination) || EndsInSeparator(f.name) ||
        EndsInSeparator(f.destination) || HasControl(f.name) || HasControl(f.destination)) {
        why = "Refused entry in INSTALL.INI (a name must stay inside its folder)\n" + key + "=" + value;
        return std::nullopt;
    }
    return f;
}

std::string ReadMeText(const std::string& sourceFolder) {
    std::ifstream in(Paths::Resolve(Paths::Join(sourceFolder, "install.txt")), std::ios::binary);
    if (!in) return BuiltInReadMe;
    // The one byte beyond the limit tells a file of exactly MaxReadMeSize bytes, shown whole and
    // without the note, from a longer one.
    std::string text(MaxReadMeSize + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A short read sets the stream's fail state, but gcount still holds the number of bytes that
    // arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxReadMeSize) {
        text.resize(MaxReadMeSize);
        text += "\r\n\r\n(The rest of install.txt is not shown.)\r\n";
    }
    return text;
}

std::string ApplyOptions(InstallData& data, const std::string& directory, const std::string& group) {
    std::string dir = directory;
    // The size test keeps "/" whole; "/games/" becomes "/games".
    if (EndsInSeparator(dir) && dir.size() > 1) dir.pop_back();
    if (dir.empty()) return "Please give the directory to install the program in.";
    if (group.empty()) return "Please give the name of the program group.";
    if (dir.size() > MaxDirectoryLength)
        return "The directory name is too long (at most " + std::to_string(MaxDirectoryLength) + " characters).";
    if (group.size() > MaxGroupLength)
        return "The program group name is too long (at most " + std::to_string(MaxGroupLength) + " characters).";
    if (HasControl(dir) || HasControl(group)) return "The directory and the group name must be one line each.";
    // Assigned only after every check has passed, so refused options leave data as it was.
    data.directory = ExpandHome(dir);
    data.group = group;
    return {};
}

std::string ExpandHome(const std::string& path) {
    if (path == "~") return Home();
    // Only "~/" is expanded; a form such as "~name/x" is returned unchanged.
    if (path.rfind("~/", 0) == 0) return Paths::Join(Home(), path.substr(2));
    return path;
}
