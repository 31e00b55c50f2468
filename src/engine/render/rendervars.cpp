#include "engine/render/rendervars.h"

#include "engine/render/camera.h"
#include "engine/render/drawtable.h"
#include "engine/render/framerenderer.h"
#include "engine/render/pools.h"
#include "engine/render/view.h"
#include "foundation/fixed.h"

// The renderer's program-wide state, all of it here. Within this file the
// definitions are made in order, so the frame renderer, whose construction
// points at the draw tables and installs the routines, comes last.
Camera TheCamera;
int32_t NearPlane = DefaultNearPlane;
ViewCone TheViewCone;

int32_t CurrentColumnOffset = 0;
FloorRowEntry FloorRowCache[FrameHeight];
FloorKeyTable FloorKeys;
uint16_t FloorRowKeys[FrameHeight + FloorRowKeyPad];

ObjPool TheObjPool;
ObjPtrPool TheObjPtrPool;
HolePool TheHolePool;

DrawTable DrawTables[1 + PortalViews];
DrawTable* CurrentDrawTable = &DrawTables[0];
int32_t PortalTablesUsed = 0;
PortalRunFn PortalRunSink = nullptr;
bool DrawingSurfacePart = false;

FrameRenderer TheFrameRenderer;

void ClearFloorRows(int32_t bottom, int32_t top) {
    if (bottom < 0) bottom = 0;
    if (top > FrameHeight - 1) top = FrameHeight - 1;
    // The numbers start again, so no row may keep an old one: the rows left
    // out keep their entries, which are asked instead.
    FloorKeys.Clear();
    for (int32_t r = 0; r < FrameHeight; ++r) {
        const bool emptied = r >= bottom && r <= top;
        if (emptied) FloorRowCache[r] = FloorRowEntry{};
        FloorRowKeys[r] = emptied ? FloorKeyTable::NoSurface : FloorKeyTable::Unnumbered;
    }
}
