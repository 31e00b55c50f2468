/*
 * Runs mouse drags on the map canvas and turns them into edits. Begin, Move and End of the base
 * class guard the single running drag, clamp the points and save and restore the canvas pen and
 * mode, while the shapes only fill in the On... hooks. Most feedback relies on invert drawing, so
 * a figure must be drawn again in exactly its old state before anything it depends on changes.
 */
#include "editcore/dragshape.h"

#include <algorithm>
#include <memory>

#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/objects/mapdraw.h"
#include "engine/objects/thing.h"

MapDraw* MapTool::dc_ = nullptr;
bool MapTool::inProgress_ = false;
MapTool* MapTool::running_ = nullptr;

namespace {
constexpr MapPen LightGray{{192, 192, 192}, 1};
// Pen and mode from before the drag; one pair is enough because Begin refuses to start a second
// drag.
MapPen savedPen;
MapDrawMode savedMode = MapDrawMode::Copy;

// The map file stores coordinates as 16-bit words: a drag never goes past them.
MapPoint Clamp16(MapPoint p) { return {std::clamp(p.x, -32768, 32767), std::clamp(p.z, -32768, 32767)}; }

std::unique_ptr<DragShapes> shapes;
}  // namespace

void MapTool::SetCanvas(MapDraw* dc) {
    dc_ = dc;
    inProgress_ = false;
    running_ = nullptr;
}

void MapTool::Cancel() {
    if (inProgress_ && dc_) {
        dc_->SetPen(savedPen);
        dc_->SetMode(savedMode);
    }
    inProgress_ = false;
    running_ = nullptr;
}

void MapTool::Begin(MapPoint p) {
    // Without a canvas no drag starts, so the hooks can use Dc() unchecked at the start.
    if (inProgress_ || !dc_) return;
    inProgress_ = true;
    running_ = this;
    savedPen = dc_->Pen();
    savedMode = dc_->Mode();
    start = last = Clamp16(p);
    OnBegin(start);
}

void MapTool::Move(MapPoint p) {
    if (!inProgress_ || running_ != this) return;
    p = Clamp16(p);
    OnMove(p);
    // Updated only after OnMove, because the shapes still need the old point there to erase their
    // figure.
    last = p;
}

void MapTool::End() {
    if (!inProgress_ || running_ != this) return;
    OnEnd();
    inProgress_ = false;
    running_ = nullptr;
    if (dc_) {
        dc_->SetPen(savedPen);
        dc_->SetMode(savedMode);
    }
}

void BoxTool::OnBegin(MapPoint p) {
    Dc()->SetMode(MapDrawMode::Invert);
    Draw(p);
}

void BoxTool::OnMove(MapPoint p) {
    // The first draw erases the old figure, the second shows the new one.
    Draw(last);
    Draw(p);
}

void BoxTool::OnEnd() {
    Draw(last);
    Dc()->SetMode(MapDrawMode::Copy);
    Draw(last);
}

void WallDraw::OnEnd() {
    BoxTool::OnEnd();
    NewWall(start.x, start.z, last.x, last.z);
}

void WallDraw::Draw(MapPoint p) { Dc()->Line(start.x, start.z, p.x, p.z); }

void VertexMove::OnBegin(MapPoint p) {
    active_ = false;
    const MapPen old = Dc()->Pen();
    Dc()->SetPen(LightGray);
    Selection.Clear();
    // Existing wall ends take precedence over splitting a wall. In both cases a gray picture of
    // the old position is drawn before the edit and stays visible during the drag.
    if (Selection.SelectWallEndsAt(p.x, p.z)) {
        Draw(p);
        active_ = true;
    } else if (Wall* w = Selection.PickWall(p.x, p.z)) {
        Draw(p);
        Selection.SplitWall(w, p.x, p.z);
        active_ = true;
    }
    if (active_) {
        Dc()->SetPen(old);
        Dc()->SetMode(MapDrawMode::Invert);
        Draw(p);
    }
}

void VertexMove::OnMove(MapPoint p) {
    // With nothing grabbed there is nothing to drag, and an unmoved point needs no redraw.
    if (!active_ || p == last) return;
    Draw(last);
    Selection.MoveBy(p.x, p.z);
    Draw(p);
}

void VertexMove::OnEnd() {
    BoxTool::OnEnd();
    if (CurrentMap) Selection.FinishVertexEdit(*CurrentMap);
    Selection.Clear();
    active_ = false;
}

void VertexMove::Draw(MapPoint) { Selection.Draw(*Dc()); }

void ThingMove::OnBegin(MapPoint p) {
    Selection.Clear();
    thing_ = Selection.PickThing(p.x, p.z);
    if (!thing_) return;
    {
        // The guard's scope ends before the invert drawing starts, so only the picture left at the
        // old place is gray.
        MapPenGuard gray(*Dc(), LightGray);
        Dc()->SetMode(MapDrawMode::Copy);
        thing_->DrawInMap(*Dc(), 0);
    }
    Dc()->SetMode(MapDrawMode::Invert);
    Draw(p);
}

void ThingMove::OnMove(MapPoint p) {
    if (!thing_) return;
    // Must come before the thing moves: it draws itself at its current position, so erasing
    // afterwards would hit the wrong spot.
    Draw(last);
    thing_->Move(p.x, p.z, 3);
    Draw(p);
}

void ThingMove::Draw(MapPoint) {
    if (thing_) thing_->DrawInMap(*Dc(), 0);
}

void SelectAdd::OnEnd() {
    Draw(last);
    Dc()->SetMode(MapDrawMode::Copy);
    if (last == start) {
        Selection.PickWall(start.x, start.z);
    } else {
        // A drag may run in either direction, so the corners are sorted: from (50, 10) to (20, 40)
        // gives l = 20, r = 50, t = 10, b = 40.
        const int32_t l = std::min(start.x, last.x), r = std::max(start.x, last.x);
        const int32_t t = std::min(start.z, last.z), b = std::max(start.z, last.z);
        Selection.SelectWallEndsInRect(l, t, r, b);
        Selection.SelectThingsInRect(l, t, r, b);
    }
    Selection.Draw(*Dc());
}

void SelectAdd::Draw(MapPoint p) { Dc()->Rectangle(start.x, start.z, p.x, p.z); }

void MoveSelect::OnMove(MapPoint p) {
    Draw(last);
    // Passes the step since the previous point: from x = 100 to x = 130 the clipboard moves by 30.
    Clipboard.MoveBy(p.x - last.x, p.z - last.z);
    Draw(p);
}

void MoveSelect::Draw(MapPoint) { Clipboard.Draw(*Dc()); }

void CreateDragShapes() {
    if (!shapes) shapes = std::make_unique<DragShapes>();
}

DragShapes& Shapes() {
    CreateDragShapes();
    return *shapes;
}
