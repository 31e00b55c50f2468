/*
 * Switches the map view's tools and turns mouse clicks into zooming, object picking and calls to
 * an inspector or the chain editor. ToolSet owns the tools and pairs Deactivate of the old one
 * with Activate of the new one. All tools reach the view through one shared host pointer, so
 * SetView must run before they can show anything; without a host, tools can still be switched.
 */
#include "editcore/basetool.h"

#include "editcore/dragshape.h"
#include "editcore/edittools.h"
#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/gameobj.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

MapViewHost* BaseTool::host_ = nullptr;
int ModalInspector = 0;

// The canvas follows the host, null included, before the drag shapes are made anew, so no canvas
// of a former view stays set.
void BaseTool::SetView(MapViewHost* host) {
    host_ = host;
    MapTool::SetCanvas(host ? &host->Canvas() : nullptr);
    CreateDragShapes();
}

void BaseTool::Activate() {
    Selection.Clear();
    if (!host_) return;
    host_->ShowStatus(name);
    host_->Repaint();
    if (!(flags & OnToolBar)) host_->ReleaseToolButtons();
}

void ZoomTool::Activate() {
    BaseTool::Activate();
    if (Host()) Host()->SetCursor(step_ > 0 ? MapViewHost::Cursor::ZoomIn : MapViewHost::Cursor::ZoomOut);
}

// ToolSet deactivates the old tool before activating the new one, so going from ZoomIn to ZoomOut
// sets the arrow first and the zoom cursor last.
void ZoomTool::Deactivate() {
    if (Host()) Host()->SetCursor(MapViewHost::Cursor::Arrow);
}

void ZoomTool::LButtonDown(int32_t x, int32_t z) {
    if (!Host()) return;
    Host()->View().SetZoom(step_, false);
    // The point is in map units, so it names the same place after the zoom; this call centres on
    // it and repaints once for both changes.
    RButtonDown(x, z);
}

void ZoomTool::RButtonDown(int32_t x, int32_t z) {
    if (!Host()) return;
    Host()->View().CentreOn(x, z);
    Host()->Repaint();
}

void InspectTool::LButtonDown(int32_t x, int32_t z) {
    if (!inspector) return;
    Selection.Clear();
    GameObj* found = nullptr;
    switch (kind) {
    case 1: found = Selection.PickWall(x, z); break;
    case 2:
        if (Room* r = FindRoomAt(x, z)) {
            // The heights are copied before SetObject, so the inspector receives the room with its
            // new values. The cast gives null when no room is shown, and the heights then stay.
            if (Host() && Host()->IsHeld(MapViewHost::Key::Ctrl))
                if (auto* shown = dynamic_cast<Room*>(inspector->GetObject())) {
                    r->floorHeight = shown->floorHeight;
                    r->ceilingHeight = shown->ceilingHeight;
                }
            found = r;
        }
        break;
    case 3: found = Selection.PickThing(x, z); break;
    default: break;
    }
    if (!found) return;
    inspector->SetObject(found);
    if (Host()) Host()->Repaint();
}

void PlayerEditTool::LButtonDown(int32_t x, int32_t z) {
    if (!CurrentMap) return;
    Player& start = CurrentMap->StartPlayer();
    int32_t record[4] = {x, start.y >> 16, z, start.heading};
    if (Host()) Host()->RunPlayerPosDialog(record);
    if (SubMap* s = CurrentMap->CurrentSubMap()) s->SetModified(true);
    if (Host()) Host()->Repaint();
}

void EventTool::Pick(int32_t x, int32_t z, bool target) {
    if (!editor) return;
    Selection.Clear();
    Wall* wall = Selection.PickWall(x, z);
    Selection.Clear();
    Thing* thing = Selection.PickThing(x, z);
    Selection.Clear();
    Room* room = FindRoomAt(x, z);
    Selection.Clear();
    // A wall and a thing without a room give 1 | 4 = 5. The dialog narrows the mask in place, say
    // to 4 for the thing; a mask still holding several bits matches no case, so the hook is left
    // alone.
    int mask = (wall ? 1 : 0) | (room ? 2 : 0) | (thing ? 4 : 0);
    if (mask != 0 && Host()) Host()->RunSelObjDialog(mask);
    GameObj* chosen = nullptr;
    switch (mask) {
    case 1: chosen = wall; break;
    case 2: chosen = room; break;
    case 4: chosen = thing; break;
    default: break;  // nothing found, or the question was dismissed
    }
    if (chosen) {
        if (target)
            editor->SetChainTarget(chosen);
        else
            editor->SetChainSource(chosen);
    }
    if (Host()) Host()->Repaint();
}

// Every slot must be filled, because ByCommand and Tool dereference them unchecked.
ToolSet::ToolSet() {
    tools_[ZoomIn] = std::make_unique<ZoomTool>("ZoomIn Tool", 114, 1);
    tools_[ZoomOut] = std::make_unique<ZoomTool>("ZoomOut Tool", 124, -1);
    tools_[Wall] = std::make_unique<WallTool>();
    tools_[Room] = std::make_unique<RoomTool>();
    tools_[Thing] = std::make_unique<ThingTool>();
    tools_[Select] = std::make_unique<SelectTool>();
    tools_[Move] = std::make_unique<MoveTool>();
    tools_[WallEdit] = std::make_unique<InspectTool>("WallEdit Tool", 106, 1);
    tools_[RoomEdit] = std::make_unique<InspectTool>("RoomEdit Tool", 107, 2);
    tools_[ThingEdit] = std::make_unique<InspectTool>("ThingEdit Tool", 108, 3);
    tools_[PlayerEdit] = std::make_unique<PlayerEditTool>();
    tools_[Event] = std::make_unique<EventTool>();
    current_ = previous_ = tools_[Wall].get();
}

BaseTool* ToolSet::ByCommand(int32_t commandId) {
    if (commandId == 0) return nullptr;
    for (auto& t : tools_)
        if (t->commandId == commandId) return t.get();
    return nullptr;
}

void ToolSet::SetTool(BaseTool& tool) {
    if (&tool == current_) return;
    current_->Deactivate();
    // Going from Wall to WallEdit to RoomEdit keeps previous_ at Wall, so RestoreTool leads back
    // to a drawing tool, not to another inspector.
    if (!IsInspectorTool(current_)) previous_ = current_;
    current_ = &tool;
    current_->Activate();
}

void ToolSet::RestoreTool() {
    current_->Deactivate();
    current_ = previous_;
    current_->Activate();
}
