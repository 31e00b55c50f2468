// The editor's help: one HTML page per help context (a menu command's id, a
// dialog's number, the game window's two modes), a table of contents and a
// page on using the help window.
#include "datakit.h"

namespace datakit {

namespace {

// Turns one table of help topics into a set of linked HTML pages. WriteHelp goes through the table
// once, escapes each title and text, wraps them with Page and saves the result under the context
// number, while it collects the list of links that becomes index.html. HelpContexts gives callers
// the same numbers, so both views of the help come from the table and a new topic needs just a new
// row. Nothing is changed or kept between calls.
struct Topic {
    int context;
    const char* title;
    const char* text;
};

// The order of the rows is the order of the contents page; it is not sorted by number. A context
// must appear once only, because it names the file: 151 becomes help\151.html, and a second row
// with 151 would use the same name and be listed twice. Titles and texts are plain text, not HTML,
// as WriteHelp escapes them; a tag typed here would show up as written.
const Topic Topics[] = {
    {24331, "New", "Clears the map and starts a new one called UNTITLED. A changed map is offered for saving first."},
    {24332, "Open", "Reads a map file (.MAP) from the maps folder. When the file cannot be read the map you had stays as it was."},
    {24339, "Close", "Closes the document window."},
    {24333, "Save", "Writes the map to its file. An UNTITLED map asks for a name first. The old file is replaced only once the new one is complete."},
    {24334, "Save As", "Writes the map under a new name, which becomes the map's name."},
    {151, "Run Game", "Plays a game list (.GAM): its maps one after another, each ending when its mission is done. Health, armour and weapons carry over to the next map."},
    {24310, "Exit", "Ends the editor, offering to save a changed map."},
    {101, "Game Window", "Plays the map. Press SPACE on the start screen to begin. Arrow keys move, SPACE opens doors and switches, P pauses, W switches full screen on and off, ESC ends the level."},
    {119, "Game Edit Window", "Shows the map in 3-D without playing it. Click a wall, room or thing to edit it in the edit panel: left button the part under the pointer, Shift for its room, right button for more."},
    {104, "Map Window", "The plan of the map, where walls, rooms and things are drawn."},
    {105, "Map Info", "The song the map plays. Type its name relative to the program's folder or choose it with Edit."},
    {102, "Game Palette", "Shows the 256 colours of the game palette."},
    {147, "Check Map", "Checks every sub-map for errors and lists what it found."},
    {148, "Check Sub-map", "Checks the current sub-map for errors."},
    {149, "Clean Map", "Repairs what can be repaired without asking in every sub-map: missing pictures, rooms without sides, unused pictures."},
    {150, "Clean Sub-map", "Cleans the current sub-map."},
    {145, "Compile Map", "Builds the BSP tree, the block map and the sound maps of every sub-map that needs it. A map must be compiled before it can be played."},
    {146, "Compile Sub-map", "Compiles the current sub-map."},
    {144, "View BSP tree", "Not available in this version."},
    {112, "Convert Bitmap", "Turns a BMP picture into a game picture."},
    {154, "Convert Midi", "Turns a MIDI file into the game's music format (.mus), next to the MIDI file."},
    {120, "Sound Config", "Chooses the WAV file each sound event plays and whether it plays at all."},
    {140, "Select None", "Empties the selection."},
    {24322, "Cut", "Moves the selection to the clipboard."},
    {24323, "Copy", "Copies the selection to the clipboard."},
    {24324, "Paste", "Inserts the clipboard's objects."},
    {24329, "Move", "Moves the clipboard's objects."},
    {24325, "Delete", "Deletes the selection."},
    {116, "Rotate 90 cw", "Turns the selection a quarter turn clockwise."},
    {117, "Rotate 90 ccw", "Turns the selection a quarter turn counter-clockwise."},
    {114, "Zoom in", "Click in the map window to zoom in."},
    {124, "Zoom out", "Click in the map window to zoom out."},
    {125, "Wall tool", "Draws walls."},
    {134, "Room tool", "Makes rooms from the walls around a point."},
    {135, "Thing tool", "Places things."},
    {136, "Select tool", "Selects objects."},
    {155, "Event tool", "Connects objects by event hooks."},
    {137, "Player tool", "Places the player's start."},
    {106, "Edit Wall tool", "Edits the wall you click."},
    {107, "Edit Room tool", "Edits the room you click."},
    {108, "Edit Thing tool", "Edits the thing you click."},
    {10608, "Sub-map 0", "Shows and edits sub-map 0 in the map window."},
    {10609, "Sub-map 1", "Shows and edits sub-map 1 in the map window."},
    {10610, "Sub-map 2", "Shows and edits sub-map 2 in the map window."},
    {10611, "Sub-map 3", "Shows and edits sub-map 3 in the map window."},
    {10612, "Sub-map 4", "Sub-maps 4 to 7 cannot be chosen from the menu."},
    {10613, "Sub-map 5", "Sub-maps 4 to 7 cannot be chosen from the menu."},
    {10614, "Sub-map 6", "Sub-maps 4 to 7 cannot be chosen from the menu."},
    {10615, "Sub-map 7", "Sub-maps 4 to 7 cannot be chosen from the menu."},
    {109, "Pause", "Pauses the game and goes on again (key P)."},
    {103, "Original size", "Shows the game at 320 x 240."},
    {118, "Double size", "Shows the game at 640 x 480."},
    {121, "Quarter screen", "Makes the game window a quarter of the screen."},
    {122, "Half screen", "Makes the game window half of the screen."},
    {123, "Full screen", "Shows the game on the whole screen (key W)."},
    {153, "Sound settings", "Switches sound effects and music on and off and sets their volumes."},
    {126, "Grid", "Sets the map window's grid."},
    {24361, "Cascade", "Puts the windows one over the other."},
    {24362, "Tile", "Puts the windows side by side."},
    {24364, "Arrange Icons", "Lines up minimised windows."},
    {24365, "Close All", "Closes every window."},
    {2001, "Contents", "The table of contents of this help."},
    {2002, "Using help", "How to use this help window."},
    {2003, "Order", "How to get Wendrovik."},
    {2009, "About", "The program's name and version."},
    {2010, "Intro", "Shows the start-up picture again."},
    {999, "Ordering Wendrovik", "Wendrovik is free to use and share with its data set."},
    {4, "Map check", "The list of problems the map check found. Choose one to see the object in the map window."},
    {23, "Map Info dialog", "Edit 10 holds the song's file name; Edit chooses a file in the music folder."},
    {16, "Sound settings dialog", "Sound and Music switch effects and music; the bars set their volumes at once. Cancel puts the volumes back."},
    {10970, "Set Sounds dialog", "Choose an event on the left and its WAV file on the right; Play listens to it, Default gives every event its default file."},
    {25000, "Edit panel", "Changes the picked wall, room or thing while the game window shows it."},
};

// Replaces the three characters that HTML would read as markup and copies everything else byte by
// byte, so UTF-8 passes through. Working in one pass matters: the ampersand of an inserted entity
// is never looked at again and so not escaped twice. Quotes are left alone, which suits text
// between tags but not attribute values. An empty text gives an empty string; the pointer must not
// be null.
std::string Escape(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += *p;
        }
    }
    return out;
}

// Both arguments go in as they are, so they must already be valid HTML: the body has to carry its
// own tags, and a title from the table is escaped by the caller. The title is used twice, for the
// browser's title and the heading. The link to index.html is relative, so every page must be in
// the same folder as the contents.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body>\n<h2>" +
           title + "</h2>\n" + body + "\n<p><a href=\"index.html\">Contents</a></p>\n</body></html>\n";
}

}  // namespace

// Returns a new vector in table order, which is not numeric order, so a caller that wants to
// search by halves has to sort it first.
std::vector<int> HelpContexts() {
    std::vector<int> v;
    for (const Topic& t : Topics) v.push_back(t.context);
    return v;
}

void WriteHelp(const Output& out) {
    std::string index = "<ul>\n";
    for (const Topic& t : Topics) {
        // Numeric names cannot clash with index.html and usinghelp.html, which are saved below.
        const std::string name = std::to_string(t.context) + ".html";
        // The folder is added for saving only; the link uses the bare name, because index.html
        // lies beside the pages. Escaping happens before the paragraph tags are added, or they
        // would be escaped too.
        out.Save("help\\" + name, Page(Escape(t.title), "<p>" + Escape(t.text) + "</p>"));
        index += "<li><a href=\"" + name + "\">" + Escape(t.title) + "</a></li>\n";
    }
    index += "</ul>";
    // Saved after the loop, since the list is complete only then. It goes through Page like the
    // others, so the contents page also ends with a link to itself.
    out.Save("help\\index.html", Page("3D Game Editor Help", index));
    // This body is written as HTML because it contains a link, so it must not pass through Escape.
    // Its file has a fixed name and is separate from the page of context 2002, which has the same
    // title.
    out.Save("help\\usinghelp.html",
             Page("Using help", "<p>Press F1 in a window or dialog for its page. Press F8 and then choose a menu command "
                                "to read about the command instead of running it. Links lead to other pages; "
                                "<a href=\"index.html\">Contents</a> lists them all.</p>"));
}

}  // namespace datakit
