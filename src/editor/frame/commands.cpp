/*
 * Lists the editor's commands as fixed data and routes a command id to the object that carries it
 * out. The table and the router are independent: the router never reads a row, and asks the
 * targets delivered by its chain function instead. State() works out whether a command is
 * available, and Run() relies on it before handing the command to the first target that handles
 * it. Chain order therefore decides who gets a command when several targets could take it.
 */
#include "editor/frame/commands.h"

#include <exception>

namespace {

using O = CommandOwner;

// A slash in the menu path opens a submenu, so "&Tools/C&heck" is a menu inside Tools, and "&"
// marks the mnemonic letter. Text after a tab in a caption is display only; the accelerators stand
// in their own field, separated by semicolons. Cut shows "Ctrl+X" but also lists "Shift+Del",
// while Pause shows "P" and lists no accelerator here. Adding a row does not make a command work:
// some target in the router's chain must also handle its id.
constexpr CommandInfo Table[] = {
    {Cmd::FileNew, "&File", "&New", "Creates a new document", "", O::Client, false, false},
    {Cmd::FileOpen, "&File", "&Open...", "Opens an existing document", "", O::Client, false, false},
    {Cmd::FileClose, "&File", "&Close", "Close this document", "", O::None, false, false},
    {Cmd::FileSave, "&File", "&Save", "Saves this document", "", O::Client, true, false},
    {Cmd::FileSaveAs, "&File", "Save &As...", "Saves this document with a new name", "", O::Client, true, false},
    {Cmd::RunGame, "&File", "&Run Game...", "Run a Game", "", O::Client, false, false},
    {Cmd::Exit, "&File", "E&xit\tAlt+F4", "Quits EditApp and prompts to save the documents", "Alt+F4", O::Frame,
     false, false},
    {Cmd::GameWindow, "&View", "&Game Window", "Play map in Game Window", "", O::Client, false, false},
    {Cmd::GameEditWin, "&View", "Game &Edit Win", "Edit map in gamemode", "", O::Client, false, false},
    {Cmd::MapWindow, "&View", "&Map Window", "Edit map", "", O::Client, false, false},
    {Cmd::MapInfo, "&View", "Map &Info", "Map Info", "", O::Client, false, false},
    {Cmd::GamePalette, "&View", "Game &Palette", "View current palette", "", O::Client, false, false},
    {Cmd::CheckMap, "&Tools/C&heck", "&Map", "Check all submaps for errors", "", O::Client, false, false},
    {Cmd::CheckSubMap, "&Tools/C&heck", "&SubMap", "Check current submap for errors", "", O::MapWindow, false,
     false},
    {Cmd::CleanMap, "&Tools/C&lean", "&Map", "Clean all submaps", "", O::Client, false, false},
    {Cmd::CleanSubMap, "&Tools/C&lean", "&Submap", "", "", O::MapWindow, false, false},
    {Cmd::CompileMap, "&Tools/&Compile", "&Map", "Compile all invalid submaps", "", O::Client, false, false},
    {Cmd::CompileSubMap, "&Tools/&Compile", "&SubMap", "Compile current submap", "", O::MapWindow, false, false},
    {Cmd::ViewBspTree, "&Tools", "&View BSPTree", "View BSPTree", "", O::None, false, false},
    {Cmd::ConvertBitmap, "&Tools", "Convert &Bitmap", "Convert from Bmp to gametextures", "", O::Client, false,
     false},
    {Cmd::ConvertMidi, "&Tools", "Convert &Midi", "Convert Midi-file to Music-file", "", O::Client, false, false},
    {Cmd::SoundConfig, "&Tools", "S&ound Config", "Setup sounds", "", O::Client, false, false},
    {Cmd::SelectNone, "&Edit", "&Select None", "Empty Clipboard", "", O::MapWindow, true, false},
    {Cmd::Cut, "&Edit", "Cu&t\tCtrl+X", "Cuts the selection and puts it on the Clipboard", "Ctrl+X;Shift+Del",
     O::MapWindow, true, false},
    {Cmd::Copy, "&Edit", "&Copy\tCtrl+C", "Copies the selection and puts it on the Clipboard", "Ctrl+C;Ctrl+Ins",
     O::MapWindow, true, false},
    {Cmd::Paste, "&Edit", "&Paste\tCtrl+V", "Inserts the clipboard contents at the insertion point",
     "Ctrl+V;Shift+Ins", O::MapWindow, true, false},
    {Cmd::Move, "&Edit", "&Move", "Move Clipboard contens", "", O::MapWindow, true, false},
    {Cmd::Delete, "&Edit", "&Delete\tDel", "Deletes the selection", "Del;Tab", O::MapWindow, true, false},
    {Cmd::Rotate90Cw, "&Edit/R&otate", "90 cw", "", "", O::MapWindow, false, false},
    {Cmd::Rotate90Ccw, "&Edit/R&otate", "90 ccw", "", "", O::MapWindow, false, false},
    {Cmd::ZoomIn, "&DrawTools", "Zoom &In", "Zoom in Tool", "", O::MapWindow, false, true},
    {Cmd::ZoomOut, "&DrawTools", "Zoom &Out", "Zoom out Tool", "", O::MapWindow, false, true},
    {Cmd::WallTool, "&DrawTools", "&Wall", "Wall Tool", "", O::MapWindow, false, true},
    {Cmd::RoomTool, "&DrawTools", "&Room", "Room Tool", "", O::MapWindow, false, true},
    {Cmd::ThingTool, "&DrawTools", "&Thing", "Thing Tool", "", O::MapWindow, false, true},
    {Cmd::SelectTool, "&DrawTools", "&Select", "Select Tool", "", O::MapWindow, false, true},
    {Cmd::EventTool, "&DrawTools", "&Event", "Event edit tool", "", O::MapWindow, false, false},
    {Cmd::PlayerTool, "&DrawTools", "&Player", "Player Tool", "", O::MapWindow, false, false},
    {Cmd::EditWallTool, "&DrawTools", "Edit Wall", "Edit Wall Tool", "", O::MapWindow, false, false},
    {Cmd::EditRoomTool, "&DrawTools", "Edit Room", "Edit Room Tool", "", O::MapWindow, false, false},
    {Cmd::EditThingTool, "&DrawTools", "Edit Thing", "Edit Thing Tool", "", O::MapWindow, false, false},
    {10608, "&Options/&Sub Map", "Map &0", "", "", O::MapWindow, false, true},
    {10609, "&Options/&Sub Map", "Map &1", "", "", O::MapWindow, false, true},
    {10610, "&Options/&Sub Map", "Map &2", "", "", O::MapWindow, false, true},
    {10611, "&Options/&Sub Map", "Map &3", "", "", O::MapWindow, false, true},
    {10612, "&Options/&Sub Map", "Map &4", "", "", O::None, false, false},
    {10613, "&Options/&Sub Map", "Map &5", "", "", O::None, false, false},
    {10614, "&Options/&Sub Map", "Map &6", "", "", O::None, false, false},
    {10615, "&Options/&Sub Map", "Map &7", "", "", O::None, false, false},
    {Cmd::PauseToggle, "&Options/&GameWindow", "&Pause On/Off\tP", "Pause game on/off", "", O::GameWindow, false,
     true},
    {Cmd::OriginalSize, "&Options/&GameWindow", "&Original size", "Make Game Window original size", "",
     O::GameWindow, false, true},
    {Cmd::DoubleSize, "&Options/&GameWindow", "&Double size", "Make game window double size", "", O::GameWindow,
     false, true},
    {Cmd::QuarterScreen, "&Options/&GameWindow", "1:&4 Screen size", "Make game window 1/4 of screen", "",
     O::GameWindow, false, true},
    {Cmd::HalfScreen, "&Options/&GameWindow", "1:&2 Screen size", "Make game window 1/2 of screen", "",
     O::GameWindow, false, true},
    {Cmd::FullScreen, "&Options/&GameWindow", "&Full Screen On/Off\tW", "Toggle full screen on/off", "",
     O::GameWindow, false, false},
    {Cmd::SoundSettings, "&Options/&GameWindow", "&Sound settings", "Change sound settings", "", O::Client, false,
     false},
    {Cmd::Grid, "&Options", "G&rid", "Set mapgrid", "", O::MapWindow, false, false},
    {Cmd::Cascade, "&Window", "&Cascade", "Cascades open windows", "", O::Client, false, false},
    {Cmd::Tile, "&Window", "&Tile", "Tiles open windows", "", O::Client, false, false},
    {Cmd::ArrangeIcons, "&Window", "Arrange &Icons", "Arranges iconic windows along bottom", "", O::Client, false,
     false},
    {Cmd::CloseAll, "&Window", "C&lose All", "Closes all open windows", "", O::Client, false, false},
    {Cmd::HelpContents, "&Help", "&Contents", "Help table of contents", "", O::App, false, false},
    {Cmd::HelpUsing, "&Help", "&Using help", "Help on using online Help", "", O::App, false, false},
    {Cmd::HelpOrder, "&Help", "&Order", "How too order Wendrovik", "", O::App, false, false},
    {Cmd::About, "&Help", "&About...", "About the Wendrovik application", "", O::App, false, false},
    {Cmd::Intro, "&Help", "&Intro", "Intro picture", "", O::Client, false, false},
    // Not in the menu: the control bar's view-mode button and the
    // accelerators that no window handles.
    {Cmd::ViewMode, "", "View mode", "", "", O::MapWindow, false, false},
    {Cmd::ClearSelection, "", "", "", "Ctrl+Del", O::None, false, false},
    {Cmd::Undo, "", "", "", "Alt+Backspace", O::None, false, false},
    {Cmd::FindNext, "", "", "", "F3", O::None, false, false},
};

}  // namespace

// The span refers to a constant array that lasts as long as the program, so callers may keep it.
std::span<const CommandInfo> CommandTable() { return Table; }

// Searches from the top, so if an id were listed twice the first row would win. The pointer leads
// into the constant table and must not be freed; an unknown id gives null, which callers have to
// test.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : Table)
        if (c.id == id) return &c;
    return nullptr;
}

// A target's explicit answer takes precedence over the mere fact that some target handles the
// command. The first answer ends the search, even if it disables a command that an earlier target
// handles.
CommandState CommandRouter::State(int id) const {
    bool handled = false;
    // The chain is asked for anew on every call, so the result follows the targets present at that
    // moment. With no chain function, nothing handles the command and it is disabled.
    if (chain_)
        for (CommandTarget* t : chain_()) {
            // The chain may contain null entries, for example for a window that is not open, and
            // they are skipped.
            if (!t) continue;
            // An empty optional means the target has no opinion and the search goes on, which
            // differs from a returned state that says disabled.
            if (std::optional<CommandState> s = t->CommandEnabler(id)) return *s;
            handled = handled || t->HandlesCommand(id);
        }
    // With no explicit answer, the command is enabled exactly when at least one target handles it.
    // Two targets that both stay silent, one of them handling the id, give an enabled command.
    return CommandState{handled, false};
}

// Returns true when the filter consumed the command or a target ran it. False covers a disabled
// command, one without a handler, and one that ended in a reported exception.
bool CommandRouter::Run(int id) {
    try {
        // The filter comes before the state check, so it can take even a command that State()
        // would call disabled.
        if (filter_ && filter_(id)) return true;
        // Checked here as well as wherever the state is displayed, so that a disabled command
        // cannot be run by calling Run() directly.
        if (!State(id).enabled || !chain_) return false;
        // This search looks only at HandlesCommand(), so the target that runs the command need not
        // be the one whose enabler answered in State().
        for (CommandTarget* t : chain_())
            if (t && t->HandlesCommand(id)) {
                t->RunCommand(id);
                // Returning at once gives the command to one target only, and no further chain
                // entry is touched after a command that may have changed the windows.
                return true;
            }
    } catch (const std::exception& e) {
        // The try block spans the filter, the state check and the command, so a failure in any of
        // them arrives here. A reporter that returns true has dealt with the message and Run()
        // goes on to return false; one that returns false lets the same exception travel on to the
        // caller.
        if (reporter_ && !reporter_(e.what())) throw;
    }
    return false;
}
