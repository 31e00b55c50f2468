/*
 * Carries out the installation in small pieces, driven by a timer. Each tick enters EvTimer, which
 * runs the one step that state_ names; a step moves on by setting state_, or leaves it alone to
 * run again on the next tick. The entries read from the settings become a sorted file list and a
 * list of folders, which the later steps work through with cursors kept between ticks. The view
 * shows status and asks questions, and the parent hears about abort, failure and completion.
 * Making the installation directory has to come before copying, because it puts
 * settings_.directory into the form that later steps append names to.
 */
#include "install/core/progress.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "install/core/diskio.h"
#include "install/core/gameini.h"
#include "install/core/lz.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr int TickMs = 10;
constexpr int SlowTickMs = 40;  // after a declined Cancel
// The logo the settings file names; the menu entries show it as their icon.
constexpr const char* IconFile = "WRovik.bmp";

// Both kinds count, because destinations keep the separators they were parsed with.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Compares byte by byte. The casts matter: tolower is undefined for a negative char, which bytes
// above 127 can be.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Parent, view and settings are held by reference and must outlive this object. The settings are
// also written to: MakeInstallDirectory changes the directory in them.
InstallProgress::InstallProgress(InstallParent& parent, ProgressView& view, InstallData& settings, MenuPlace menu)
    : parent_(parent), view_(view), settings_(settings), menu_(std::move(menu)) {}

void InstallProgress::SetupWindow() {
    view_.SetGauge(0);
    SetRange(0, 100);
    view_.StartTimer(TickMs);
}

void InstallProgress::SetRange(int32_t min, int32_t max) {
    min_ = min;
    max_ = max;
}

// Turns a position in the current range into a percentage, rounded down: position 3 in the range 0
// to 7 gives 300 / 7 = 42. The arithmetic is done in 64 bits so that the multiplication by 100
// cannot overflow.
void InstallProgress::SetPosition(int32_t position) {
    position_ = position;
    // An empty range has nothing left to do.
    gauge_ = max_ > min_ ? static_cast<int>(int64_t(position_ - min_) * 100 / (int64_t(max_) - min_)) : 100;
    view_.SetGauge(gauge_);
}

void InstallProgress::EvTimer() {
    switch (state_) {
    case -1: return;
    case 0: ReadKeys(); break;
    case 1: ParseEntries(); break;
    case 2: MakeInstallDirectory(); break;
    case 3: MakeSubDirectory(); break;
    case 4: CopyFile(); break;
    case 5: WriteGameIni(); break;
    case 6: SetupMenu(); break;
    case 7: CreateGroup(); break;
    default: Finish(); break;
    }
}

// The timer stops before the question, so no step runs while the box is open. After a confirmed
// abort it stays stopped.
void InstallProgress::CmCancel() {
    view_.StopTimer();
    if (parent_.EvInstallAbort() == 0) view_.StartTimer(SlowTickMs);
}

// The state is set to -1 before the box opens, so a tick that still arrives does nothing. Callers
// must return right after this call and leave state_ alone.
void InstallProgress::Fail(const std::string& message) {
    view_.StopTimer();
    state_ = -1;
    view_.ShowFailure(message + "\n\nInstall will be aborted !");
    parent_.EvInstallFail();
}

// A section that was read but has no entries passes here and fails in ParseEntries with "No files
// to install".
void InstallProgress::ReadKeys() {
    view_.SetStatus("Processing Install.ini");
    // The whole section is read once; the entries are then parsed from it.
    std::optional<std::vector<Profile::Entry>> entries = Profile::Entries(settings_.IniPath().c_str(), "FILES");
    if (!entries) {
        Fail("Can't read " + settings_.IniPath());
        return;
    }
    entries_ = std::move(*entries);
    keyOffset_ = 0;
    SetRange(0, static_cast<int32_t>(entries_.size()));
    SetPosition(0);
    state_ = 1;
}

void InstallProgress::ParseEntries() {
    // The end is tested before each entry, so an odd count works: with 5 entries the third tick
    // parses the fifth, finds the end on its second pass and moves to state 2.
    for (int k = 0; k < 2; ++k) {
        if (keyOffset_ == entries_.size()) {
            if (files_.empty())
                Fail("No files to install");
            else
                state_ = 2;
            return;
        }
        const auto& [key, value] = entries_[keyOffset_++];
        std::string why;
        std::optional<LZFile> f = ParseFileEntry(key, value, why);
        if (!f) {
            Fail(why);
            return;
        }
        // Inserting at the upper bound keeps the list sorted at all times, and entries that
        // compare equal stay in the order they were read.
        files_.insert(std::upper_bound(files_.begin(), files_.end(), *f), *f);
        // The folder is what precedes the last separator: "data\maps\a.dat" gives "data\maps". A
        // destination without a separator adds no folder, and a folder already listed in the same
        // spelling is not added twice.
        const std::size_t last = f->destination.find_last_of("\\/");
        if (last != std::string::npos) {
            std::string dir = f->destination.substr(0, last);
            if (std::find(directories_.begin(), directories_.end(), dir) == directories_.end())
                directories_.push_back(std::move(dir));
        }
        if (k == 1) AdvanceBy(2);
    }
}

// EEXIST and EACCES count as success so that a walk down a path can pass folders that are already
// there. A true result therefore does not prove that the directory exists.
bool InstallProgress::MakeDir(const std::string& path) {
    const int e = DiskIo::MakeDirectory(Paths::Resolve(path));
    if (e == 0 || e == EEXIST || e == EACCES) return true;
    Fail("Can't make directory\n" + path + "\n" + std::strerror(e));
    return false;
}

void InstallProgress::MakeInstallDirectory() {
    view_.SetStatus("Making Directories");
    SetRange(0, static_cast<int32_t>(directories_.size()));
    SetPosition(0);
    // The root is never made; every folder on the way is, then the directory.
    std::string d = Paths::Slashes(settings_.directory);
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (d.empty()) {
        Fail("Can't make directory\n(no directory was given)");
        return;
    }
    // Makes the parents from the top down: for "/opt/games/x" this loop makes "/opt" and
    // "/opt/games", and the call after it makes the whole path. Starting at 1 skips the root, and
    // the look at the previous character skips doubled slashes.
    for (std::size_t i = 1; i < d.size(); ++i)
        if (d[i] == '/' && d[i - 1] != '/' && !MakeDir(d.substr(0, i))) return;
    if (!MakeDir(d)) return;
    // MakeDir also accepts a plain file of that name, so the result is checked here.
    if (!DiskIo::IsDirectory(Paths::Resolve(d))) {
        Fail("Can't make directory\n" + d + "\nsomething that is no directory has that name");
        return;
    }
    // From here on the directory ends in a slash, and the later steps append relative names to it
    // directly. The root already does, so it gets no second one.
    settings_.directory = d == "/" ? d : d + "/";
    fileCursor_ = directoryCursor_ = 0;
    state_ = 3;
}

// The tick after the last folder makes nothing; it only sets the gauge range for the files and
// changes the state.
void InstallProgress::MakeSubDirectory() {
    if (directoryCursor_ >= directories_.size()) {
        SetRange(0, static_cast<int32_t>(files_.size()));
        SetPosition(0);
        state_ = 4;
        return;
    }
    const std::string& s = directories_[directoryCursor_];
    // Parents come first here too: "data\maps" makes "data" in the loop and the full path after
    // it. A leading or doubled separator makes no extra call.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (IsSeparator(s[i]) && i > 0 && !IsSeparator(s[i - 1]) && !MakeDir(settings_.directory + s.substr(0, i)))
            return;
    if (!s.empty() && !MakeDir(settings_.directory + s)) return;
    ++directoryCursor_;
    Advance();
}

// Yes to all is remembered in replaceAll_ and covers the settings file and the menu files as well
// as the copied ones. Keeping the old file still returns true, with skip set, so the caller moves
// on to its next item.
bool InstallProgress::MayReplace(const std::string& path, bool& skip) {
    skip = false;
    if (replaceAll_ || !DiskIo::Exists(path)) return true;
    view_.StopTimer();
    switch (view_.AskOverwrite(path)) {
    case Overwrite::YesToAll: replaceAll_ = true; [[fallthrough]];
    case Overwrite::Yes: break;
    case Overwrite::No: skip = true; break;
    case Overwrite::Cancel:
        // The same question comes again on the next tick unless the user
        // confirms the abort.
        if (parent_.EvInstallAbort() == 0) view_.StartTimer(SlowTickMs);
        return false;
    }
    view_.StartTimer(TickMs);
    return true;
}

bool InstallProgress::Write(const std::string& path, const std::string& text) {
    std::string why = DiskIo::WriteFile(path, text, 0644);
    if (why.empty()) return true;
    Fail("Can't create " + path + "\n" + why);
    return false;
}

// The cursor moves only at the end, once the file is written or skipped. A return after a declined
// cancel therefore brings the same file again on the next tick.
void InstallProgress::CopyFile() {
    if (fileCursor_ >= files_.size()) {
        state_ = 5;
        return;
    }
    const LZFile& f = files_[fileCursor_];
    char folder[16];
    // The disk number has at least two digits: 3 gives "Disk03" and 12 gives "Disk12".
    std::snprintf(folder, sizeof folder, "Disk%2.2u", unsigned(f.disk));
    std::error_code ec;
    std::string disk = Paths::Resolve(Paths::Join(settings_.source, folder));
    // The prompt names the file where the user can find it.
    if (fs::path abs = fs::absolute(disk, ec); !ec) disk = abs.lexically_normal().string();

    // A file that is not there brings the disk prompt until it is, or until
    // the user confirms the abort.
    std::optional<std::string> source;
    while (!(source = Paths::ResolveUnder(disk, f.name))) {
        view_.StopTimer();
        const bool ok = view_.AskDisk("Insert Disk " + std::to_string(f.disk) + "\n\nInstall is looking for\n" +
                                      Paths::Join(disk, Paths::Slashes(f.name)));
        // OK and a declined abort both go round the loop and look for the file again within this
        // tick. A confirmed abort leaves with the timer stopped.
        if (!ok && parent_.EvInstallAbort() == 1) return;
        view_.StartTimer(TickMs);
    }

    const std::string destination = Paths::Resolve(settings_.directory + f.destination);
    view_.SetStatus("Writing:\n" + destination);
    bool skip = false;
    if (!MayReplace(destination, skip)) return;
    if (!skip) {
        std::vector<uint8_t> bytes;
        mode_t mode = 0;
        if (std::string why = DiskIo::ReadFile(*source, bytes, &mode); !why.empty()) {
            Fail("Can't read " + *source + "\n" + why);
            return;
        }
        // The whole file is read and expanded in memory before the destination is written, so a
        // failure up to here leaves an existing file as it was.
        Lz::Expansion x = Lz::Expand(bytes);
        if (!x.ok) {
            Fail("Can't expand " + *source + "\n" + x.why);
            return;
        }
        // Programs keep their execute bit; the product's program gets it
        // whatever the disk kept.
        const bool program = SameNoCase(Paths::Slashes(f.destination), Paths::Slashes(settings_.program));
        // One execute bit of any kind is enough: a source mode of 0744 gives 0755, and 0640 gives
        // 0644 unless the file is the program.
        const mode_t newMode = (mode & 0111) || program ? 0755 : 0644;
        if (std::string why = DiskIo::WriteFile(destination, x.data, newMode); !why.empty()) {
            Fail("Can't create " + destination + "\n" + why);
            return;
        }
    }
    ++fileCursor_;
    Advance();
}

// When the user keeps the old settings file, the step still counts as done.
void InstallProgress::WriteGameIni() {
    view_.SetStatus("Making WRovik.Ini");
    const std::string path = Paths::Resolve(settings_.directory + GameIniName);
    bool skip = false;
    if (!MayReplace(path, skip)) return;
    if (!skip && !Write(path, GameIniText(settings_.directory))) return;
    state_ = 6;
}

// create_directories makes missing parents too and reports no error for a directory that exists,
// so a repeated installation passes.
void InstallProgress::SetupMenu() {
    view_.SetStatus("Creating Program Group");
    for (const std::string& dir : {menu_.ApplicationsDir(), menu_.DirectoriesDir(), menu_.MergedMenusDir()}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec || !DiskIo::IsDirectory(dir)) {
            Fail("Can't make directory\n" + dir + "\n" + (ec ? ec.message() : "something else has that name"));
            return;
        }
    }
    menuCursor_ = 0;
    state_ = 7;
}

void InstallProgress::CreateGroup() {
    view_.SetStatus("Creating Program Group");
    MenuFiles m = ProgramGroupFiles(menu_, settings_.group, settings_.title, settings_.directory,
                                    settings_.program, IconFile);
    if (!m.why.empty()) {
        Fail(m.why);
        return;
    }
    // The item first, then the group's name, then the menu that joins them.
    const std::pair<const std::string*, const std::string*> files[] = {
        {&m.desktopPath, &m.desktopText}, {&m.directoryPath, &m.directoryText}, {&m.menuPath, &m.menuText}};
    // menuCursor_ outlives the tick. If a cancel is declined at the second file, the next tick
    // resumes there and does not ask about the first again.
    for (; menuCursor_ < std::size(files); ++menuCursor_) {
        bool skip = false;
        if (!MayReplace(*files[menuCursor_].first, skip)) return;
        if (!skip && !Write(*files[menuCursor_].first, *files[menuCursor_].second)) return;
    }
    state_ = 8;
}

// The timer has to stop first: the state stays at 8, so a tick during the parent's closing message
// would run this step again.
void InstallProgress::Finish() {
    view_.StopTimer();
    view_.SetStatus("Done.");
    parent_.EvInstallDone();
}
