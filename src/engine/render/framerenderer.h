// The frame renderer: turns the current state of the map into one frame.
//
// It draws the eye's own sub-map through its BSP tree into the main draw
// table and every other sub-map seen through a portal into a portal view of
// its own, then sweeps all columns once. One static FrameRenderer exists.
#pragma once

#include <cstdint>

#include "engine/game/framesteps.h"
#include "engine/render/bspwalk.h"
#include "engine/render/drawobj.h"

// A portal code names up to two sub-maps: bit 0x100 with bits 0..3, bit
// 0x200 with bits 4..7.
namespace PortalCode {
inline constexpr uint32_t First = 0x100;
inline constexpr uint32_t Second = 0x200;
inline constexpr uint32_t Make(int first, int second) {
    return (first >= 0 ? First | uint32_t(first & 15) : 0) | (second >= 0 ? Second | (uint32_t(second & 15) << 4) : 0);
}
}  // namespace PortalCode

class FrameRenderer {
public:
    static constexpr int32_t MaxRecords = 8;
    static constexpr int32_t MaxSubMapViews = 8;

    struct PortalView {
        int32_t minColumn, endColumn;
        int32_t nearestDepth;  // 16.16
        int32_t subMap;
    };

    // Makes the main table current and installs the renderer's routines.
    FrameRenderer();

    // No portal records; the near plane at 16.0; the main table current.
    void Reset();
    // A visible run first..end-1 of a portal record of the given depth.
    void AddPortalRun(int32_t first, int32_t end, uint32_t code, int32_t depth);
    // Makes sub-map n current (-1: the eye's own), sets up the view cone and
    // walks its BSP tree into the current draw table.
    void DrawSubMap(int32_t n);

    // One frame of the running game.
    void GameFrame();
    // The same drawing without the input step, the frame time and the end of
    // the frame; Draw is another name for it.
    void DrawFrame();
    void Draw() { DrawFrame(); }
    // Draws like Draw and copies the record under (x, y) for pick mode 1..3;
    // the copy's object is none when nothing was found.
    void DrawAndPick(DrawObj& out, int32_t x, int32_t y, int mode);

    // The portal view record of sub-map n this frame, or -1.
    int32_t ViewOf(int32_t subMap) const {
        return subMap >= 0 && subMap < MaxSubMapViews ? viewOfSubMap[subMap] : -1;
    }
    // The sub-map whose tree is being walked now.
    int32_t DrawingSubMap() const;

    PortalView records[MaxRecords] = {};
    int32_t count = 0;
    int32_t viewOfSubMap[MaxSubMapViews] = {};

private:
    BSPWalk walk_;

    void DrawSequence(bool gameTick, DrawObj* pick, int32_t x, int32_t y, int mode);
};

extern FrameRenderer TheFrameRenderer;

// Points the walls', rooms' and decorations' BuildTable slots and the
// pictures' portal routines at the renderer's. Run by the frame renderer's
// construction; calling it again is harmless.
void InstallRenderer();
