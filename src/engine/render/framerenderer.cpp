/*
 * Builds a frame in two phases: BSP walks fill the draw tables, then one column sweep draws them.
 * During a walk, visible portal runs come back through PortalRunSink into AddPortalRun, which adds
 * or widens a record, and the loop in DrawSequence turns each non-empty record into a further walk
 * with its own table. The walks share CurrentDrawTable, NearPlane and the map's selected sub-map,
 * so these are set before each walk and restored before the sweep.
 */
#include "engine/render/framerenderer.h"

#include <algorithm>

#include "engine/game/gamestate.h"
#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/render/bspwalk.h"
#include "engine/render/build.h"
#include "engine/render/camera.h"
#include "engine/render/drawtable.h"
#include "engine/render/view.h"
#include "foundation/frame.h"

namespace {

// What the BSP walk asks of the frame being built.
class WalkView final : public BSPView {
public:
    bool AnyColumnOpen() const override { return CurrentDrawTable->AnyColumnOpen(); }
    bool BoxInViewCone(const Rect& box) const override { return ::BoxInViewCone(box) != 0; }
};

void PortalRun(int32_t first, int32_t end, uint32_t code, int32_t depth) {
    TheFrameRenderer.AddPortalRun(first, end, code, depth);
}

// However the walk ends (an empty tree throws), the main table is current
// again with the eye's near plane.
class MainTableAfter {
public:
    MainTableAfter() = default;
    MainTableAfter(const MainTableAfter&) = delete;
    MainTableAfter& operator=(const MainTableAfter&) = delete;
    ~MainTableAfter() {
        CurrentDrawTable = &DrawTables[0];
        NearPlane = DefaultNearPlane;
    }
};

}  // namespace

void InstallRenderer() {
    InstallPortalRoutines();
    PortalRunSink = PortalRun;
    InstallBuilders();
}

FrameRenderer::FrameRenderer() {
    Reset();
    InstallRenderer();
}

void FrameRenderer::Reset() {
    count = 0;
    std::fill(std::begin(viewOfSubMap), std::end(viewOfSubMap), -1);
    NearPlane = DefaultNearPlane;
    CurrentDrawTable = &DrawTables[0];
}

int32_t FrameRenderer::DrawingSubMap() const {
    return CurrentMap ? CurrentMap->IndexOf(CurrentMap->CurrentSubMap()) : -1;
}

void FrameRenderer::AddPortalRun(int32_t first, int32_t end, uint32_t code, int32_t depth) {
    // A code of 0x325 has both flag bits set and gives the names 5 and 2; a missing flag gives -1,
    // which the loop skips.
    const int32_t names[2] = {(code & PortalCode::First) ? int32_t(code & 15) : -1,
                              (code & PortalCode::Second) ? int32_t((code >> 4) & 15) : -1};
    const int32_t drawing = DrawingSubMap();
    const int32_t inUse = CurrentMap ? CurrentMap->Count() : 0;
    for (int32_t n : names) {
        // Names of sub-maps that do not exist, and the one drawn now, show nothing.
        if (n < 0 || n >= MaxSubMapViews || n >= inUse || n == drawing) continue;
        int32_t k = viewOfSubMap[n];
        if (k < 0) {
            if (count >= PortalViews) continue;  // every portal view is taken
            k = count++;
            viewOfSubMap[n] = k;
            // The bounds start inverted and the depth at 30000.0, so the first run replaces them.
            // A run with first 40 and end 60, then one with 100 and 120, leaves 40 and 120: the
            // gap between them is covered too.
            records[k] = {10000, -10000, 0x75300000, n};
        }
        PortalView& r = records[k];
        r.minColumn = std::min(r.minColumn, first);
        r.endColumn = std::max(r.endColumn, end);
        r.nearestDepth = std::min(r.nearestDepth, depth);
    }
}

void FrameRenderer::DrawSubMap(int32_t n) {
    if (!CurrentMap) return;
    CurrentMap->SelectSubMap(n);
    SetupViewCone();
    if (!CurrentBSPTree) return;
    WalkView view;
    walk_.BuildDrawTable(*CurrentBSPTree, view);
}

void FrameRenderer::DrawSequence(bool gameTick, DrawObj* pick, int32_t x, int32_t y, int mode) {
    Reset();
    // This also resets the record and link pools, which ClearPortal leaves alone, so it must come
    // once, before any walk: the records of all views stay in the pools until the sweep.
    DrawTables[0].Clear();
    if (gameTick && TheFrameSteps.UpdateFrameTime) TheFrameSteps.UpdateFrameTime();
    if (CurrentMap) {
        // The eye's own sub-map is selected again however the walk ends.
        CurrentMap->SelectSubMap(-1);
        SelectionGuard eye(*CurrentMap);
        MainTableAfter mainTable;
        DrawSubMap(-1);
        for (int32_t i = 0; i < count; ++i) {  // a portal view can add records
            const PortalView& r = records[i];
            if (r.minColumn >= r.endColumn) continue;
            NearPlane = r.nearestDepth;
            // Record i fills table i + 1, because table 0 holds the eye's view.
            CurrentDrawTable = &DrawTables[i + 1];
            CurrentDrawTable->ClearPortal(r.minColumn, r.endColumn);
            DrawSubMap(r.subMap);
        }
    }
    // Read after the loop because portal walks can still raise the count. Without a map it is 0,
    // and the sweep runs over an empty main table.
    PortalTablesUsed = count;
    if (pick)
        DrawTables[0].DrawColumnsAndPick(*pick, x, y, mode);
    else
        DrawTables[0].DrawColumns();
}

void FrameRenderer::GameFrame() {
    if (TheFrameSteps.InputHold && TheFrameSteps.InputHold()) return;
    // Or-ed in, so an abort requested earlier stays set; this frame is still drawn.
    if (TheFrameSteps.GameInputStep) GameAbort |= TheFrameSteps.GameInputStep();
    DrawSequence(true, nullptr, 0, 0, 0);
    if (TheFrameSteps.ResetSoundRequests) TheFrameSteps.ResetSoundRequests();
    DrawCrosshair(TheCamera.centreRow, TheFrameSteps.LockCandidate && TheFrameSteps.LockCandidate());
}

void FrameRenderer::DrawFrame() { DrawSequence(false, nullptr, 0, 0, 0); }

void FrameRenderer::DrawAndPick(DrawObj& out, int32_t x, int32_t y, int mode) {
    out = DrawObj{};
    DrawSequence(false, &out, x, y, mode);
}
