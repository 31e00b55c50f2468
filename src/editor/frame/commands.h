// The editor's commands: one table gives every menu item of menu 100 its id,
// place, text, status-bar hint, accelerators and owner, and the router sends
// a command to the first window that handles it.
//
// Routing follows the window order: the active MDI child, then the MDI
// client, the main frame and the application. A command is enabled when the
// first target with an enabler for it says so, else when some target handles
// it; a command nobody handles is disabled (it cannot run).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace Cmd {
enum : int {
    FileNew = 24331, FileOpen = 24332, FileClose = 24339, FileSave = 24333, FileSaveAs = 24334,
    RunGame = 151, Exit = 24310,
    GameWindow = 101, GameEditWin = 119, MapWindow = 104, MapInfo = 105, GamePalette = 102,
    CheckMap = 147, CheckSubMap = 148, CleanMap = 149, CleanSubMap = 150, CompileMap = 145,
    CompileSubMap = 146, ViewBspTree = 144, ConvertBitmap = 112, ConvertMidi = 154, SoundConfig = 120,
    SelectNone = 140, Cut = 24322, Copy = 24323, Paste = 24324, Move = 24329, Delete = 24325,
    Rotate90Cw = 116, Rotate90Ccw = 117,
    ZoomIn = 114, ZoomOut = 124, WallTool = 125, RoomTool = 134, ThingTool = 135, SelectTool = 136,
    EventTool = 155, PlayerTool = 137, EditWallTool = 106, EditRoomTool = 107, EditThingTool = 108,
    SubMap0 = 10608, SubMap7 = 10615,
    PauseToggle = 109, OriginalSize = 103, DoubleSize = 118, QuarterScreen = 121, HalfScreen = 122,
    FullScreen = 123, SoundSettings = 153, Grid = 126,
    Cascade = 24361, Tile = 24362, ArrangeIcons = 24364, CloseAll = 24365,
    HelpContents = 2001, HelpUsing = 2002, HelpOrder = 2003, About = 2009, Intro = 2010,
    ViewMode = 10602,
    // Accelerators of the table without a handler.
    ClearSelection = 24326, Undo = 24321, FindNext = 24353,
    // The game window's own commands (sent by the in-game edit panel).
    GameStart = 12004, GamePause = 12003, GameRedraw = 12002,
    // The room inspector's Elevator button, on the selected room.
    Elevator = 9000,
};
}  // namespace Cmd

// Who handles a command in the editor.
enum class CommandOwner { None, App, Frame, Client, MapWindow, GameWindow };

struct CommandInfo {
    int id;
    const char* popup;  // the menu path, "/" between levels; empty: accelerator only
    const char* text;   // the item's text with its mnemonic; "\t" then the key shown
    const char* hint;   // the status-bar text, or empty
    const char* keys;   // accelerators, ";" between them (QKeySequence text), or empty
    CommandOwner owner;
    bool startsGrey;    // disabled in the menu resource until its enabler runs
    bool checkable;
};

// Menu 100 in menu order, then the accelerator-only commands.
std::span<const CommandInfo> CommandTable();
const CommandInfo* FindCommand(int id);

struct CommandState {
    bool enabled = true;
    bool checked = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when this target has a handler for the command.
    virtual bool HandlesCommand(int id) const = 0;
    virtual void RunCommand(int id) = 0;
    // The enabler's answer, or none when this target has no enabler for it.
    virtual std::optional<CommandState> CommandEnabler(int id) const { return std::nullopt; }
};

class CommandRouter {
public:
    // The targets in routing order, asked each time (the active child changes).
    using Chain = std::function<std::vector<CommandTarget*>()>;
    void SetChain(Chain chain) { chain_ = std::move(chain); }

    // Runs before every command; true means it took the command instead
    // (context help).
    using Filter = std::function<bool(int id)>;
    void SetFilter(Filter filter) { filter_ = std::move(filter); }
    // Reports an exception a command raised; false ends the program.
    using Reporter = std::function<bool(const char* text)>;
    void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }

    CommandState State(int id) const;
    // Runs the command on the first target that handles it; false when
    // nobody does or it is disabled. The filter sees every command, also
    // disabled ones, so their help can be asked for.
    bool Run(int id);

private:
    Chain chain_;
    Filter filter_;
    Reporter reporter_;
};
