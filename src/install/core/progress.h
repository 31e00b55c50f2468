// The install steps: a state machine that the progress dialog runs on a
// 10 ms timer, one bounded piece of work per tick (two [FILES] entries, one
// directory, one file, or one of the single steps), so the dialog and its
// Cancel button stay responsive in between.
//
//   0  read the [FILES] key names               -> 1
//   1  parse entries, two a tick                -> 2 at the end
//   2  make the installation directory          -> 3
//   3  make the sub-directories, one a tick     -> 4 at the end
//   4  copy the files, one a tick               -> 5 at the end
//   5  write the program's settings file        -> 6
//   6  make the menu directories                -> 7
//   7  write the program group's menu entries   -> 8
//   8  finish: the window is told it is done
//  -1  failed (shown to the user; ticks do nothing)
//
// Every failure goes through Fail, which names the file and the reason; files
// and directories already made stay. Nothing is replaced without asking.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "install/core/installdata.h"
#include "install/core/menu.h"

// The answers to "replace this file?".
enum class Overwrite { Yes, YesToAll, No, Cancel };

// The dialog side of the steps: its status line, gauge, timer and boxes.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetGauge(int percent) = 0;
    virtual void StartTimer(int periodMs) = 0;
    virtual void StopTimer() = 0;
    // "Insert Disk N" with OK and Cancel, captioned "Install"; true for OK.
    virtual bool AskDisk(const std::string& text) = 0;
    // An existing file is about to be replaced.
    virtual Overwrite AskOverwrite(const std::string& path) = 0;
    // A failure; the text ends in "Install will be aborted !".
    virtual void ShowFailure(const std::string& text) = 0;
};

// The window the dialog reports to; each call stands for one of its user
// messages and runs to its end before the steps go on.
class InstallParent {
public:
    virtual ~InstallParent() = default;
    // WM_INSTALL_ABORT: 1 when the user confirmed the abort (the program is
    // ending), else 0.
    virtual int EvInstallAbort() = 0;
    virtual int EvInstallDone() = 0;  // WM_INSTALL_DONE
    virtual int EvInstallFail() = 0;  // WM_INSTALL_FAIL
};

class InstallProgress {
public:
    InstallProgress(InstallParent& parent, ProgressView& view, InstallData& settings,
                    MenuPlace menu = MenuPlace::FromEnvironment());

    // Gauge 0, own range 0 to 100, timer 1 at 10 ms.
    void SetupWindow();
    void SetRange(int32_t min, int32_t max);
    void SetPosition(int32_t position);
    void Advance() { SetPosition(position_ + 1); }
    void AdvanceBy(int32_t n) { SetPosition(position_ + n); }
    // Timer 1: runs the step of the current state.
    void EvTimer();
    // The Cancel button: asks the window; a declined abort goes on at 40 ms.
    void CmCancel();
    void Fail(const std::string& message);

    int State() const { return state_; }
    int Gauge() const { return gauge_; }
    const std::vector<LZFile>& Files() const { return files_; }
    const std::vector<std::string>& Directories() const { return directories_; }
    // The installation directory as the steps use it (after step 2 it ends
    // in a separator).
    const std::string& Directory() const { return settings_.directory; }

private:
    void ReadKeys();
    void ParseEntries();
    void MakeInstallDirectory();
    void MakeSubDirectory();
    void CopyFile();
    void WriteGameIni();
    void SetupMenu();
    void CreateGroup();
    void Finish();

    // Makes a directory (existing parts matched without regard to case);
    // false after a failure has been shown.
    bool MakeDir(const std::string& path);
    // May path be written? Asks when something is there. Sets skip when the
    // user keeps the old file; false when the tick must end (the user
    // cancelled).
    bool MayReplace(const std::string& path, bool& skip);
    // Writes a file of the installation; false after a failure was shown.
    bool Write(const std::string& path, const std::string& text);

    InstallParent& parent_;
    ProgressView& view_;
    InstallData& settings_;
    MenuPlace menu_;
    int32_t min_ = 0, max_ = 0, position_ = 0;
    int gauge_ = 0;
    int state_ = 0;
    std::vector<std::pair<std::string, std::string>> entries_;  // [FILES] as read
    std::size_t keyOffset_ = 0;
    std::vector<LZFile> files_;
    std::vector<std::string> directories_;
    std::size_t fileCursor_ = 0, directoryCursor_ = 0;
    std::size_t menuCursor_ = 0;  // the menu files written so far
    bool replaceAll_ = false;
};
