/*
 * Keeps the path of the one open map and runs the commands that replace, save, play and convert
 * it. The router reaches it through HandlesCommand, CommandEnabler and RunCommand, where
 * plugged-in handlers come before the built-in ones. Replacing the map follows a fixed order: the
 * game's tick stops, the game lists are emptied, the map changes, the watchers are told, and only
 * then are the windows reset. When a level ends, a posted message reaches EvNextMap, which
 * restarts it, loads the list's next map or closes the game window.
 */
#include "editor/frame/editclient.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <filesystem>

#include "editcore/objwatch.h"
#include "editcore/mapcheck.h"
#include "editcore/mapedit.h"
#include "editcore/objwatch.h"
#include "editor/app/gamedata.h"
#include "engine/game/gameini.h"
#include "editor/dialogs/aboutdlg.h"
#include "editor/dialogs/dialogkit.h"
#include "editor/dialogs/mapinfodlg.h"
#include "editor/dialogs/sounddlgs.h"
#include "editor/frame/logownd.h"
#include "editor/game/editdlg.h"
#include "editor/game/gamewindow.h"
#include "editor/game/viewpalette.h"
#include "editor/mapview/mapwindow.h"
#include "engine/audio/gameaudio.h"
#include "engine/game/session.h"
#include "engine/audio/midiconv.h"
#include "engine/game/gamestate.h"
#include "engine/map/gamefile.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "foundation/except.h"
#include "foundation/stream.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/qt/qtpost.h"

namespace fs = std::filesystem;

// Only decides and changes nothing; EvNextMap carries the answer out. Result 2 with a list at its
// last map gives CloseGame, and so does result 2 without a list. A result outside 0 to 2 gives
// Nothing.
NextMapAction DecideNextMap(int result, bool haveList, bool hasNext) {
    switch (result) {
    case 0: return NextMapAction::CloseGame;
    case 1: return NextMapAction::Restart;
    case 2: return haveList && hasNext ? NextMapAction::OpenNext : NextMapAction::CloseGame;
    default: return NextMapAction::Nothing;
    }
}

namespace {
// Shows the wait cursor for the length of a command.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Doing it in the
    // destructor keeps the pair matched when a command returns early or throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Returns to the start-up directory when a file dialog is done, because the
// engine opens its folders relative to it.
class DirectoryGuard {
public:
    explicit DirectoryGuard(const std::string& dir) : dir_(dir) {}
    ~DirectoryGuard() {
        std::error_code ec;
        // The error_code form does not throw for a folder that is gone, which matters in a
        // destructor that may run while an exception unwinds.
        fs::current_path(dir_, ec);
    }

private:
    std::string dir_;
};

std::string MapsDirectoryForDialogs() { return Paths::Slashes(MapsDirectory); }
}  // namespace

EditClient::EditClient(QWidget* parent) : QMdiArea(parent) {
    // Taken before any file dialog can change the current directory; DirectoryGuard returns here.
    startDir_ = fs::current_path().string();
    setBackground(QColor(0xC0, 0xC0, 0xC0));
    post_ = std::make_unique<QtPostTarget>(this, [this](const PostedMessage& m) { OnPosted(m); });
    auto* logo = new LogoWnd(this->window());
    logo_ = logo;
}

// post_ is destroyed only after this body. The game window and the mixer both hold a pointer to
// it, so the window is closed and the mixer detached first.
EditClient::~EditClient() {
    CloseGameWindow();
    SetAudioWindow(nullptr);
    DeleteLogo();
}

void EditClient::SetupWindow() {
    // Finished wave buffers and the music library's notices come back to
    // the client, which lives as long as the program, so the mixer keeps
    // one window whatever windows open and close.
    SetAudioWindow(post_.get());
    // Picks in game mode 2 open the in-game edit panel.
    EditDlg::Install(TheGameMap());
    if (logo_) {
        logo_->SetupWindow();
        logo_->show();
    }
    // New sets the caption, so the caption sink must be in place before SetupWindow for the main
    // frame to show it.
    New();
}

void EditClient::SetCaption(const std::string& text) {
    const QString q = QString::fromStdString(text);
    if (caption_)
        caption_(q);
    else
        setWindowTitle(q);
}

bool EditClient::AskSaveChanges() {
    if (!HaveGameMap() || !TheGameMap().IsModified()) return true;
    switch (ShowPrompt(ChangedText, mapPath_, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    // Yes counts only if the map was written: a cancelled Save As or a write error also gives
    // false and stops the caller.
    case PromptAnswer::Yes: return Save();
    case PromptAnswer::No: return true;
    default: return false;
    }
}

bool EditClient::CanClose() {
    for (QMdiSubWindow* sub : subWindowList())
        if (auto* gw = dynamic_cast<GameWindow*>(sub->widget())) gw->CanClose();
    return AskSaveChanges();
}

void EditClient::New() {
    if (!AskSaveChanges()) return;
    // The tick is stopped before the lists and the map are emptied, so no game step runs on a
    // half-cleared map.
    if (gameWindow_) gameWindow_->Tick().Stop();
    ResetGameLists();
    // This name also marks a map without a file: the next Save sees it and goes to Save As.
    mapPath_ = Untitled;
    GameMapFileName.clear();
    GameMap& map = TheGameMap();
    NotifyMapReset();
    map.Clear();
    map.MakeCurrent(-1);
    OnMapLoaded();
    NotifyMapReset();
    SetCaption("WENDROVIK - [UNTITLED]");
    if (gameWindow_) gameWindow_->Reset();
    if (MapWindow* w = MapWindow::Current()) w->ZoomToFit();
}

void EditClient::Open() {
    if (!AskSaveChanges()) return;
    FileRequest r;
    r.caption = "Open";
    r.filter = MapFilter;
    r.directory = MapsDirectoryForDialogs();
    r.defaultExtension = "map";
    std::optional<std::string> chosen;
    {
        // The inner block ends the guard before OpenMapFile runs, so the start-up directory is
        // current again when the map is read.
        DirectoryGuard back(startDir_);
        chosen = ChooseFile(this, r);
    }
    if (chosen) OpenMapFile(*chosen);
}

// Does not ask about unsaved changes; callers must do that first, as Open, RunGame and EvNextMap
// do.
void EditClient::OpenMapFile(const std::string& path) {
    WaitCursor wait;
    ibstream probe;
    // Tested before anything is touched: a file that cannot be opened raises the error while the
    // old map and its running game are still whole.
    if (!probe.Open(path)) throw panic("!in", "EDITCLNT", 174);
    if (gameWindow_) gameWindow_->Tick().Stop();
    // No shot, explosion or actor of the old map may outlive it.
    FlushGameLists();
    ResetGameLists();
    // Reading is all or nothing: a bad file leaves the map as it was.
    TheGameMap().LoadFile(path);
    NotifyMapReset();
    OnMapLoaded();
    NotifyMapReset();
    // Reached only after a successful load. If LoadFile throws, the path and the caption still
    // belong to the old map.
    mapPath_ = path;
    GameMapFileName = path;
    SetCaption("WENDROVIK - [" + path + "]");
    if (gameWindow_) gameWindow_->Reset();
    if (MapWindow* w = MapWindow::Current()) w->ZoomToFit();
}

bool EditClient::Save() {
    if (mapPath_ == Untitled) return SaveAs();
    return SaveMapFile(mapPath_);
}

bool EditClient::SaveAs() {
    FileRequest r;
    r.save = true;
    r.caption = "Save As";
    r.filter = MapFilter;
    r.directory = MapsDirectoryForDialogs();
    r.defaultExtension = "map";
    r.overwritePrompt = true;
    const size_t slash = mapPath_.find_last_of("/\\");
    // Offers the bare file name: "maps\one.map" gives "one.map", and "UNTITLED", which has no
    // slash, is offered as it is.
    r.fileName = slash == std::string::npos ? mapPath_ : mapPath_.substr(slash + 1);
    std::optional<std::string> chosen;
    {
        DirectoryGuard back(startDir_);
        chosen = ChooseFile(this, r);
    }
    if (!chosen) return false;
    return SaveMapFile(*chosen);
}

bool EditClient::SaveMapFile(const std::string& path) {
    WaitCursor wait;
    try {
        TheGameMap().SaveFile(path);
    } catch (const std::exception& e) {
        ShowPrompt(std::string("Can't save ") + path + "\n\n" + e.what(), "3D Game Editor", PromptButtons::Ok,
                   PromptIcon::Stop);
        return false;
    }
    mapPath_ = path;
    GameMapFileName = path;
    SetCaption("3D Game Editor - [" + path + "]");
    return true;
}

GameWindow* EditClient::GetGameWindow() const { return gameWindow_.data(); }
LogoWnd* EditClient::CurrentLogo() const { return logo_.data(); }

void EditClient::PlayGameWindow(int mode) {
    // A game that runs keeps its mode: the command only brings it forward.
    const bool running = gameWindow_ && gameWindow_->Tick().GameStarted();
    if (!running) {
        GameMode = mode;
        // The flag is true wherever a game starts or a level restarts; only the step to a list's
        // next map passes false.
        LivePlayer().CopyStart(TheGameMap().StartPlayer(), true);
    }
    OpenGameWindow();
}

void EditClient::OpenGameWindow() {
    if (!TheGameMap().IsReady()) {
        ShowPrompt("Can't run invalid MAP", "", PromptButtons::Ok);
        return;
    }
    // Closing the child deletes it and its game window, which clears both QPointers. A null
    // pointer here therefore means a new window is needed, otherwise the existing one is restored
    // and started again.
    if (!gameWindow_) {
        auto* gw = new GameWindow(nullptr, post_.get());
        QMdiSubWindow* sub = addSubWindow(gw);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle("Game Window");
        gameWindow_ = gw;
        gameChild_ = sub;
        sub->show();
        sub->adjustSize();
    } else if (gameChild_) {
        gameChild_->showNormal();
    }
    setActiveSubWindow(gameChild_);
    gameWindow_->setFocus();
    DamageOn = 1;
    gameWindow_->Start();
}

// Deletes the window at once, not through the event loop, so callers can replace the map straight
// afterwards. The pointer is cleared before the delete so that nothing called meanwhile finds a
// dying child. Without a game window it does nothing.
void EditClient::CloseGameWindow() {
    if (gameWindow_) gameWindow_->CanClose();
    if (gameChild_) {
        QMdiSubWindow* sub = gameChild_;
        gameChild_ = nullptr;
        removeSubWindow(sub);
        delete sub;
    }
    gameWindow_ = nullptr;
}

void EditClient::CloseMapWindow() {
    MapWindow* w = MapWindow::Current();
    if (!w) return;
    for (QMdiSubWindow* sub : subWindowList()) {
        if (sub->widget() != w) continue;
        removeSubWindow(sub);
        delete sub;
        return;
    }
}

void EditClient::RunGame() {
    FileRequest r;
    r.caption = "Run Game";
    r.filter = GameFilter;
    r.directory = MapsDirectoryForDialogs();
    std::optional<std::string> chosen;
    {
        DirectoryGuard back(startDir_);
        chosen = ChooseFile(this, r);
    }
    if (!chosen) return;
    // The list replaces the map: a changed map is offered for saving first.
    if (!AskSaveChanges()) return;
    // The game replaces the map: no plan of the old one stays open.
    CloseMapWindow();
    CloseGameWindow();
    GameFile& list = TheGameFile();
    list.Load(*chosen);
    // Made absolute so that the list's maps are still found after the current directory changes.
    gameDir_ = fs::absolute(fs::path(*chosen)).parent_path().string();
    if (!list.Current()) return;
    const std::optional<std::string> path = CurrentListMap();
    if (!path) throw panic("!in", "EDITCLNT", 174);
    // The map must be loaded before CopyStart, because the start player is read from it.
    OpenMapFile(*path);
    GameMode = 1;
    LivePlayer().CopyStart(TheGameMap().StartPlayer(), true);
    OpenGameWindow();
}

std::optional<std::string> EditClient::CurrentListMap() const {
    const GameFile& list = TheGameFile();
    const std::string* entry = list.Current();
    if (!entry) return std::nullopt;
    // A name of the list is looked for beside the list first, then in the
    // maps folder; it never leaves either.
    const std::string prefix = "maps\\";
    // rfind at position 0 tests for a leading prefix: "maps\one.map" gives "one.map". The
    // comparison is case-sensitive, so "MAPS\one.map" stays whole.
    const std::string name = entry->rfind(prefix, 0) == 0 ? entry->substr(prefix.size()) : *entry;
    std::optional<std::string> path = gameDir_.empty() ? std::nullopt : Paths::ResolveUnder(gameDir_, name);
    if (!path) path = list.CurrentPath();
    if (path) path = fs::absolute(*path).lexically_normal().string();
    return path;
}

void EditClient::OnPosted(const PostedMessage& m) {
    // The editor ends songs at once and has nothing to do with the music
    // library's notices.
    if (m.message == WM_NEXTMAP) EvNextMap(int(m.wParam));
    if (m.message == MM_WOM_DONE) RefillWaveBuffer(m.wParam, m.lParam);
}

void EditClient::PlugCommand(int id, std::function<void()> run, std::function<CommandState()> enabler) {
    // Plugging an id again replaces its earlier handler. Plugged commands are looked up before the
    // switch, so a built-in id can be taken over this way too.
    plugged_[id] = Plugged{std::move(run), std::move(enabler)};
}

void EditClient::DeliverPosted() { post_->DeliverNow(); }

void EditClient::EvNextMap(int result) {
    const bool haveList = HaveGameFile() && TheGameFile().Count() > 0;
    bool hasNext = false;
    // Next is called only for a finished mission with a list, because it moves the list on;
    // CurrentListMap then reads the new current entry.
    if (result == 2 && haveList) hasNext = TheGameFile().Next() != nullptr;
    switch (DecideNextMap(result, haveList, hasNext)) {
    case NextMapAction::Nothing: break;
    case NextMapAction::CloseGame: CloseGameWindow(); break;
    case NextMapAction::Restart:
        LivePlayer().CopyStart(TheGameMap().StartPlayer(), true);
        OpenGameWindow();
        GameAbort = 0;
        break;
    case NextMapAction::OpenNext: {
        // Asked before the next map replaces this one. Cancel ends the game and keeps the changed
        // map.
        if (!AskSaveChanges()) {
            CloseGameWindow();
            break;
        }
        const std::optional<std::string> path = CurrentListMap();
        if (!path) {
            // Closed before the error is raised, so the finished level's window does not stay
            // behind.
            CloseGameWindow();
            throw panic("!in", "EDITCLNT", 174);
        }
        OpenMapFile(*path);
        LivePlayer().CopyStart(TheGameMap().StartPlayer(), false);
        OpenGameWindow();
        break;
    }
    }
}

std::optional<std::string> EditClient::MidiTarget(const std::string& source) {
    const size_t slash = source.find_last_of("/\\");
    const size_t dot = source.find_last_of('.');
    // A dot before the last slash belongs to a folder: "music.old/song" gives none, while
    // "music/song.mid" gives "music/song.mus".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    return source.substr(0, dot + 1) + "mus";
}

void EditClient::ConvertMidi() {
    FileRequest r;
    r.caption = "Convert Midi";
    r.filter = "Midi (*.MID)|*.mid|";
    r.directory = "music";
    const std::optional<std::string> chosen = ChooseFile(this, r);
    if (!chosen) return;
    const std::optional<std::string> target = MidiTarget(*chosen);
    if (!target) return;
    std::error_code ec;
    // With the error_code form a failed check counts as "does not exist", so no question is asked.
    if (fs::exists(*target, ec) &&
        ShowPrompt(*target + " exists.\n\nReplace it?", "Midi To Mus", PromptButtons::YesNo, PromptIcon::Question) !=
            PromptAnswer::Yes)
        return;
    if (!ConvertMidiToMus(*chosen, *target)) {
        ShowPrompt("Error Convering", "", PromptButtons::Ok);
        return;
    }
    ShowPrompt("File converted", "Midi To Mus", PromptButtons::Ok);
    if (SubMap* sub = TheGameMap().CurrentSubMap()) sub->SetModified(true);
}

void EditClient::DeleteLogo() {
    if (logo_) {
        LogoWnd* l = logo_;
        // The pointer is cleared first, so repeated calls, one for every opened menu, do nothing.
        // deleteLater leaves the deletion to the event loop, after any event the logo is still
        // handling.
        logo_ = nullptr;
        l->hide();
        l->deleteLater();
    }
}

void EditClient::Intro() {
    DeleteLogo();
    auto* logo = new LogoWnd(window());
    logo_ = logo;
    logo->SetupWindow();
    logo->show();
}

// Must list the same ids as the switch in RunCommand. An id only here would look enabled yet do
// nothing; an id only there would not be routed to this window.
bool EditClient::HandlesCommand(int id) const {
    if (plugged_.count(id)) return true;
    switch (id) {
    case Cmd::FileNew:
    case Cmd::FileOpen:
    case Cmd::FileSave:
    case Cmd::FileSaveAs:
    case Cmd::GameWindow:
    case Cmd::GameEditWin:
    case Cmd::GamePalette:
    case Cmd::Intro:
    case Cmd::CheckMap:
    case Cmd::CleanMap:
    case Cmd::CompileMap:
    case Cmd::RunGame:
    case Cmd::ConvertMidi:
    case Cmd::MapInfo:
    case Cmd::SoundConfig:
    case Cmd::SoundSettings:
    case Cmd::Cascade:
    case Cmd::Tile:
    case Cmd::ArrangeIcons:
    case Cmd::CloseAll: return true;
    default: return false;
    }
}

void EditClient::RunCommand(int id) {
    if (auto it = plugged_.find(id); it != plugged_.end()) {
        if (it->second.run) it->second.run();
        return;
    }
    switch (id) {
    case Cmd::FileNew: New(); break;
    case Cmd::FileOpen: Open(); break;
    case Cmd::FileSave: Save(); break;
    case Cmd::FileSaveAs: SaveAs(); break;
    case Cmd::GameWindow: PlayGameWindow(1); break;
    case Cmd::GameEditWin: PlayGameWindow(2); break;
    case Cmd::GamePalette: {
        // Read before the new child is added, because showing that child can make it the active
        // one.
        const bool maximised = activeSubWindow() && activeSubWindow()->isMaximized();
        QMdiSubWindow* sub = addSubWindow(new ViewPalette);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle("Palette Window");
        sub->resize(sub->sizeHint());
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
        break;
    }
    case Cmd::Intro: Intro(); break;
    case Cmd::CheckMap: {
        WaitCursor wait;
        Check(TheGameMap());
        break;
    }
    case Cmd::CleanMap: {
        WaitCursor wait;
        Clean(TheGameMap());
        break;
    }
    case Cmd::CompileMap: {
        WaitCursor wait;
        Compile(TheGameMap());
        break;
    }
    case Cmd::RunGame: RunGame(); break;
    case Cmd::ConvertMidi: ConvertMidi(); break;
    case Cmd::MapInfo: {
        MapInfoDlg dlg(this);
        dlg.Execute();
        break;
    }
    case Cmd::SoundConfig: {
        SoundDialog dlg(this);
        dlg.Execute();
        break;
    }
    case Cmd::SoundSettings: {
        SoundSettingsDlg dlg(this);
        dlg.Execute();
        break;
    }
    case Cmd::Cascade: cascadeSubWindows(); break;
    case Cmd::Tile: tileSubWindows(); break;
    case Cmd::ArrangeIcons: tileSubWindows(); break;
    case Cmd::CloseAll: closeAllSubWindows(); break;
    default: break;
    }
}

std::optional<CommandState> EditClient::CommandEnabler(int id) const {
    // A command plugged in without an enabler falls through to the switch. For an id not listed
    // there the answer is none, and the router then enables it because it is handled.
    if (auto it = plugged_.find(id); it != plugged_.end() && it->second.enabler) return it->second.enabler();
    const bool haveMap = HaveGameMap();
    // With a game window open in mode 1, Save and Save As are grey; in mode 2, or with no game
    // window, they depend on the map alone.
    const bool gameBlocksSave = gameWindow_ && GameMode != 2;
    switch (id) {
    // haveMap is tested first so that TheGameMap is not asked for when there is no map.
    case Cmd::FileSave: return CommandState{haveMap && TheGameMap().IsModified() && !gameBlocksSave, false};
    case Cmd::FileSaveAs: return CommandState{haveMap && !TheGameMap().IsEmpty() && !gameBlocksSave, false};
    case Cmd::GameWindow:
    case Cmd::GameEditWin: return CommandState{haveMap && TheGameMap().IsReady() && !TheGameMap().IsEmpty(), false};
    default: return std::nullopt;
    }
}
