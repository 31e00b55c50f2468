/*
 * Turns mouse buttons in the map view into edits. A press either acts at once on the object under
 * the pointer or starts one of the shapes kept by Shapes(), which then gets the mouse moves until
 * the button-up ends it. Ctrl and Delete, read from the host at the press, choose inspecting or
 * deleting instead. The tools share the global Selection, the current map and the host, and the
 * small helpers do nothing, or answer false, zero or null, when the host or map is absent.
 */
#include "editcore/edittools.h"

#include <cstdio>

#include "editcore/dragshape.h"
#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editcore/roomtrace.h"
#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "platform/prompt.h"

namespace {
SubMap* CurrentSub() { return CurrentMap ? CurrentMap->CurrentSubMap() : nullptr; }
void MarkModified() {
    if (SubMap* s = CurrentSub()) s->SetModified(true);
}
void MarkNotCompiled() {
    if (SubMap* s = CurrentSub()) s->SetCompiled(false);
}
bool Held(MapViewHost::Key k) { return BaseTool::Host() && BaseTool::Host()->IsHeld(k); }
int32_t Zoom() { return BaseTool::Host() ? BaseTool::Host()->View().Zoom() : 0; }
void Repaint() {
    if (BaseTool::Host()) BaseTool::Host()->Repaint();
}
// Runs the object's inspector modally with the selection showing it.
void Inspect(GameObj* object) {
    // Painted before the modal run, so the picked object shows as selected while its inspector is
    // open.
    Repaint();
    ModalInspector = 1;
    if (BaseTool::Host()) BaseTool::Host()->RunModalInspector(object);
    ModalInspector = 0;
    // The selection is dropped only once the inspector has returned, and the second repaint then
    // removes the highlight.
    Selection.Clear();
    Repaint();
}
}  // namespace

// The shape belongs to Shapes(), so it is ended and forgotten, not deleted. A button-up without a
// drag returns early, and once shape is null further mouse moves are ignored.
void DragTool::EndShape() {
    if (!shape) return;
    shape->End();
    shape = nullptr;
    Repaint();
}

void WallTool::LButtonDown(int32_t x, int32_t z) {
    if (Held(MapViewHost::Key::Ctrl)) {
        Selection.Clear();
        if (Wall* w = Selection.PickWall(x, z)) {
            MarkModified();
            if (Host()) Selection.Draw(Host()->Canvas());
            Inspect(w);
        }
    } else if (Held(MapViewHost::Key::Delete)) {
        // The pick is kept in w before the selection is emptied, so nothing is selected any more
        // when the wall is deleted.
        Wall* w = Selection.PickWall(x, z);
        Selection.Clear();
        if (w && CurrentMap) {
            DeleteObject(*CurrentMap, w);
            Repaint();
        }
    } else {
        MarkNotCompiled();
        shape = &Shapes().wallDraw;
        shape->Begin(SnapPoint(x, z, Held(MapViewHost::Key::Shift), Zoom()));
    }
}

void WallTool::RButtonDown(int32_t x, int32_t z) {
    MarkNotCompiled();
    shape = &Shapes().vertexMove;
    shape->Begin(SnapPoint(x, z, Held(MapViewHost::Key::Shift), Zoom()));
}

void WallTool::MouseMove(int32_t x, int32_t z) {
    // SHIFT is read again on each move, so the user can change the kind of snapping in mid-drag.
    if (shape) shape->Move(SnapPoint(x, z, Held(MapViewHost::Key::Shift), Zoom()));
}

void RoomTool::LButtonDown(int32_t x, int32_t z) {
    MarkNotCompiled();
    Selection.Clear();
    if (Held(MapViewHost::Key::Ctrl)) {
        if (Room* r = FindRoomAt(x, z)) Inspect(r);
        return;
    }
    // The loop found here stays selected, ready for the right button's MakeRoom.
    FindRoomWalls(x, z);
    Repaint();
}

void RoomTool::RButtonDown(int32_t, int32_t) { MakeRoom(Held(MapViewHost::Key::Delete)); }

void MakeRoom(bool deleteHeld) {
    if (Selection.Count() == 0) return;
    Selection.CollectRooms();
    Room* room = ARooms.Count() > 0 ? ARooms[0] : nullptr;
    // Settled before any wall changes, because it decides two branches: a room that other walls
    // still border must not be deleted, and must not be shared with the selection either.
    const bool elsewhere = room && Selection.RoomUsedElsewhere(room);
    if (!room) {
        NewRoom(0, 128);
    } else if (deleteHeld) {
        Selection.SetWallRooms(nullptr);
        if (!elsewhere && CurrentMap) DeleteObject(*CurrentMap, room);
    } else if (elsewhere) {
        ShowUnownedPrompt("Room is duplicated \nCreating a new room", "Info", PromptButtons::Ok,
                          PromptIcon::Information);
        // The walls outside the selection keep the original room, and the selected ones get the
        // clone.
        InsertRoom(static_cast<Room*>(room->Clone(0x22)));
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "Found %u rooms", unsigned(ARooms.Count()));
        ShowPrompt(text, "Info", PromptButtons::Ok, PromptIcon::Information);
        // The first collected room wins: with three rooms found, ARooms[0] goes on all the
        // selected walls.
        Selection.SetWallRooms(room);
    }
    // The list only borrows its rooms. NoDelete keeps the live ones alive and avoids a second
    // delete of one removed above.
    ARooms.Flush(myShouldDelete::NoDelete);
    Selection.Clear();
    Repaint();
}

void ThingTool::LButtonDown(int32_t x, int32_t z) {
    MarkModified();
    if (Held(MapViewHost::Key::Ctrl)) {
        Selection.Clear();
        if (Thing* t = Selection.PickThing(x, z)) Inspect(t);
    } else if (Held(MapViewHost::Key::Delete)) {
        if (Thing* t = Selection.PickThing(x, z)) {
            Selection.Clear();
            if (CurrentMap) DeleteObject(*CurrentMap, t);
        }
        Repaint();
    } else if (Thing* t = NewThing(x, z)) {
        // Draws just the new thing on the canvas instead of repainting the whole view.
        if (Host()) t->DrawInMap(Host()->Canvas(), 0);
    }
}

void ThingTool::RButtonDown(int32_t x, int32_t z) {
    MarkModified();
    shape = &Shapes().thingMove;
    shape->Begin({x, z});
}

void ThingTool::MouseMove(int32_t x, int32_t z) {
    if (shape) shape->Move({x, z});
}

void SelectTool::Deactivate() { Selection.Clear(); }

void SelectTool::LButtonDown(int32_t x, int32_t z) {
    shape = &Shapes().selectAdd;
    shape->Begin({x, z});
}

// Called for its effect on the selection, so the returned room is ignored. Nothing is cleared
// first, so the walls join those already selected.
void SelectTool::RButtonDown(int32_t x, int32_t z) { FindRoomAt(x, z); }

void SelectTool::MouseMove(int32_t x, int32_t z) {
    if (shape) shape->Move({x, z});
}

void MoveTool::LButtonDown(int32_t x, int32_t z) {
    // Moving marks the sub-map that holds the floating objects (ClipBrd::MoveBy).
    shape = &Shapes().moveSelect;
    // The start and the later points both go through SnapToGrid, so the distance moved keeps to
    // grid steps.
    shape->Begin(SnapToGrid(x, z));
}

void MoveTool::MouseMove(int32_t x, int32_t z) {
    if (shape) shape->Move(SnapToGrid(x, z));
}
