// BuildTable of walls: one draw record per visible wall piece, carrying the
// near room's floor and ceiling spans, the lower and upper steps to the far
// room and the middle picture; and the portal variant.
#include <algorithm>

#include "engine/map/bsptree.h"
#include "engine/objects/aianim.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/render/bspwalk.h"
#include "engine/render/build.h"
#include "engine/render/camera.h"
#include "engine/render/columns.h"
#include "engine/render/drawtable.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "engine/render/view.h"
#include "foundation/frame.h"

namespace {

int32_t DetailLevel() { return std::clamp(Detail, int32_t(0), int32_t(3)); }

// A wall piece in view space and on screen.
struct Piece {
    ViewSegment raw;      // unclipped ends, in the node's order
    ViewSegment clipped;  // clipped, left end first
    int32_t px1 = 0, px2 = 0;
    int32_t first = 0, last = 0;  // drawn columns within the view window
};

bool ProjectPiece(const BSPNode& n, int32_t angle, Piece& p) {
    ViewTransformSegment(p.raw, n.x1, n.x2, n.z1, n.z2, angle);
    if (!ClipSegmentToView(p.clipped, p.raw)) return false;
    ProjectSegmentX(p.px1, p.px2, p.clipped);
    const int32_t first = static_cast<int32_t>((int64_t(p.px1) + 0xFFFF) >> 16);
    const int32_t last = static_cast<int32_t>((int64_t(p.px2) - 1) >> 16);
    if (first > last || last < ViewWindow.left || first > ViewWindow.right) return false;
    p.first = std::max(first, ViewWindow.left);
    p.last = std::min(last, ViewWindow.right);
    return true;
}

// The column of the map point (x, z), rounded down; false when it is not
// ahead of the near plane.
bool PointColumn(int32_t x, int32_t z, int32_t& column) {
    int32_t X, Z;
    if (!ViewTransformPoint(X, Z, x, z) || Z <= 0) return false;
    column = Saturate32(int64_t(160) * 65536 + (int64_t(X) * (int64_t(1) << 24)) / Z) >> 16;
    return true;
}

// The columns where the ray may meet a part of the node's segment that lies
// beyond a splitter above it (BSPNode::overhangEnds), one column wider on
// either side, in increasing order; answers how many runs.
int OverhangColumns(const BSPNode& n, const Piece& p, int32_t (*runs)[2]) {
    int count = 0;
    auto add = [&](int32_t ex, int32_t ez, int32_t ox, int32_t oz) {
        int32_t c1, c2;
        if (!PointColumn(ex, ez, c1) || !PointColumn(ox, oz, c2)) {
            c1 = p.first;  // part of it behind the eye: all of the piece
            c2 = p.last;
        }
        runs[count][0] = std::min(c1, c2) - 1;
        runs[count][1] = std::max(c1, c2) + 1;
        ++count;
    };
    if (n.overhangEnds & 1) add(n.x1, n.z1, n.overX1, n.overZ1);
    if (n.overhangEnds & 2) add(n.x2, n.z2, n.overX2, n.overZ2);
    if (count == 2) {
        if (runs[1][0] < runs[0][0]) std::swap(runs[0], runs[1]);
        if (runs[1][0] <= runs[0][1] + 1) {
            runs[0][1] = std::max(runs[0][1], runs[1][1]);
            count = 1;
        }
    }
    for (int i = 0; i < count; ++i) {
        runs[i][0] = std::max(runs[i][0], p.first);
        runs[i][1] = std::min(runs[i][1], p.last);
    }
    return count;
}

// The row of height h at the piece's first column and its step per column;
// the answer of ProjectHeights (-1 below the window, 1 above, else 0).
int HeightRow(const Piece& p, int32_t h, int32_t& row, int32_t& step) {
    int32_t r1, r2;
    const int where = ProjectHeights(r1, r2, step, p.clipped, p.px2 - p.px1, h);
    if (step == NarrowStep) {
        row = r1;
        step = 0;  // a piece this narrow covers one column at most
    } else {
        row = Saturate32(r1 + (((int64_t(p.first) << 16) - p.px1) * step >> 16));
    }
    return where;
}

struct Heights {
    int32_t nearFloor, nearCeiling, farFloor, farCeiling;
    bool twoSided;
};

// The room the eye looks from and the room beyond the wall (none for a
// one-sided wall).
struct RoomsSeen {
    Room* nearRoom = nullptr;
    Room* farRoom = nullptr;
};

// Stage 1: the rooms on either side as the eye sees them; no near room when
// a one-sided wall is seen from its empty side.
RoomsSeen SeenRooms(const StdWall& w, bool eyeFront) {
    Room* front = w.front;
    Room* back = w.back;
    if (front && !back && !eyeFront) return {};
    if (back && !front && eyeFront) return {};
    if (front && back) return eyeFront ? RoomsSeen{front, back} : RoomsSeen{back, front};
    return {front ? front : back, nullptr};
}

// Stage 2: the record's place on screen and in view space, its texture
// origin and its lights.
void FillGeometry(DrawObj& d, StdWall& w, const BSPVisit& visit, const Piece& p, const Heights& h, Room& nearRoom) {
    d.object = &w;
    d.room = &nearRoom;
    d.texBase = visit.textureOffset + w.offsetX;
    d.relAngle = p.raw.relAngle;
    d.floorHeight = h.nearFloor;
    d.ceilingHeight = h.nearCeiling;
    d.firstColumn = d.column = p.first;
    d.lastColumn = p.last;
    d.X1 = p.raw.X1;
    d.Z1 = p.raw.Z1;
    d.X2 = p.raw.X2;
    d.Z2 = p.raw.Z2;
    d.invSlope = p.raw.invSlope;
    d.lineConst = p.raw.lineConst;
    d.depth = d.Z1 == d.Z2 ? d.Z1 : DepthAtColumn(d, p.first);
    d.depth8 = d.depth >> 8;
    d.light = nearRoom.light + w.light;
    d.floorLight = nearRoom.light + nearRoom.floorLight;
    d.ceilingLight = nearRoom.light + nearRoom.ceilingLight;
}

// Stage 3: the parts the piece draws (middle, lower and upper steps, floor,
// ceiling) with their pictures and rows; returns the record's flags, with
// Closes when nothing behind the piece can show.
uint32_t ChooseParts(DrawObj& d, const StdWall& w, const Piece& p, const Heights& h, const Room& nearRoom,
                     uint32_t flags) {
    const int32_t eyeY = TheCamera.eyeY;
    bool solid = false;
    if ((w.flags & Wall::DrawMiddle) && w.middle) {
        flags |= DrawFlag::Middle;
        d.middle = {w.offsetY, w.middle, WallRoutine(*w.middle)};
        solid = w.middle->IsOpaque();
    }
    if (h.nearFloor == h.nearCeiling) solid = true;  // a closed door

    const bool lower = h.twoSided && h.farFloor > h.nearFloor && w.lower;
    const bool upper = h.twoSided && h.farCeiling < h.nearCeiling && w.upper;
    const int32_t bandBottom = lower ? std::min(h.farFloor, h.nearCeiling) : h.nearFloor;
    const int32_t bandTop = upper ? std::max(h.farCeiling, bandBottom) : std::max(h.nearCeiling, bandBottom);
    const int floorWhere = HeightRow(p, h.nearFloor, d.rows[LowerBottom], d.rowSteps[LowerBottom]);
    const int ceilingWhere = HeightRow(p, h.nearCeiling, d.rows[UpperTop], d.rowSteps[UpperTop]);
    // The band's edges are mostly the floor and the ceiling themselves
    // (no step to the far room): their rows are the same.
    const auto bandEdge = [&](int32_t height, DrawRow row) {
        if (height == h.nearFloor) {
            d.rows[row] = d.rows[LowerBottom];
            d.rowSteps[row] = d.rowSteps[LowerBottom];
        } else if (height == h.nearCeiling) {
            d.rows[row] = d.rows[UpperTop];
            d.rowSteps[row] = d.rowSteps[UpperTop];
        } else {
            HeightRow(p, height, d.rows[row], d.rowSteps[row]);
        }
    };
    bandEdge(bandBottom, MiddleBottom);
    bandEdge(bandTop, MiddleTop);
    const bool peg = w.flags & Wall::Peg;
    if (lower) {
        flags |= DrawFlag::Lower;
        d.lower = {peg ? w.offsetY - (h.farFloor - h.nearFloor) : w.offsetY, w.lower, WallRoutine(*w.lower)};
    }
    if (upper) {
        flags |= DrawFlag::Upper;
        d.upper = {peg ? w.offsetY : (h.farCeiling - h.nearFloor) + w.offsetY, w.upper, WallRoutine(*w.upper)};
    }
    if (h.nearCeiling >= eyeY && ceilingWhere != 1 && nearRoom.ceilingTexture) {
        flags |= DrawFlag::Ceiling;
        d.ceiling = {0, nearRoom.ceilingTexture, FloorRoutine(*nearRoom.ceilingTexture)};
    }
    if (h.nearFloor <= eyeY && floorWhere != -1 && nearRoom.floorTexture) {
        flags |= DrawFlag::Floor;
        d.floor = {0, nearRoom.floorTexture, FloorRoutine(*nearRoom.floorTexture)};
    }
    if (h.nearFloor > eyeY) flags |= DrawFlag::OpenBelow;
    if (h.nearCeiling < eyeY) flags |= DrawFlag::OpenAbove;
    if (solid) flags |= DrawFlag::Closes;
    return flags;
}

// Stage 4 for a portal piece: which part shows which sub-map, the insertion
// as a portal record, and the parts' routines. A part showing the sub-map
// drawn now is dropped; one whose sub-map got a portal view draws it;
// without a view the picture itself shows. Returns what the insertion did.
int InsertPortalPiece(DrawObj& d, const StdWall& w, const Piece& p, const Room& nearRoom, int32_t drawing) {
    DrawPart* part = nullptr;
    uint32_t partBit = 0;
    int32_t wallTarget = -1, floorTarget = -1, ceilingTarget = -1;
    if (w.flags & Wall::PortalParts) {
        if (w.flags & Wall::PortalMiddle) part = &d.middle, partBit = DrawFlag::Middle;
        else if (w.flags & Wall::PortalUpper) part = &d.upper, partBit = DrawFlag::Upper;
        else part = &d.lower, partBit = DrawFlag::Lower;
        if (d.flags & partBit) wallTarget = w.PortalTarget();
    } else {
        if (nearRoom.FloorPortal() && !(nearRoom.flags & Room::FloorVisible) && (d.flags & DrawFlag::Floor))
            floorTarget = nearRoom.FloorPortal() - 1;
        if (nearRoom.CeilingPortal() && !(nearRoom.flags & Room::CeilingVisible) && (d.flags & DrawFlag::Ceiling))
            ceilingTarget = nearRoom.CeilingPortal() - 1;
    }
    const uint32_t code = wallTarget >= 0 ? PortalCode::Make(wallTarget, -1)
                                          : PortalCode::Make(floorTarget, ceilingTarget);
    const int inserted = CurrentDrawTable->InsertPortal(&d, std::min(p.clipped.Z1, p.clipped.Z2), code);
    auto route = [&](DrawPart& dp, uint32_t bit, int32_t target) {
        if (target < 0 || !dp.picture) return;
        if (target == drawing) {
            d.flags &= ~bit;
            return;
        }
        const int32_t k = TheFrameRenderer.ViewOf(target);
        if (k >= 0 && k < PortalViews) dp.routine = dp.picture->portalTable->entry[k];
    };
    if (part) route(*part, partBit, wallTarget);
    route(d.floor, DrawFlag::Floor, floorTarget);
    route(d.ceiling, DrawFlag::Ceiling, ceilingTarget);
    return inserted;
}

// Whether every wall part the record draws paints one colour, so that its
// texture column is never read.
bool FlatParts(const DrawObj& d) {
    const auto flat = [](const DrawPart& p) {
        const TextureDrawEntry r = p.routine;
        return !p.picture || r == DrawNothing || r == Columns::ImageWallFlat || r == Columns::PolyWallShaded ||
               r == Columns::PolyWallEdged || r == Columns::Sky;
    };
    return (!(d.flags & DrawFlag::Lower) || flat(d.lower)) && (!(d.flags & DrawFlag::Middle) || flat(d.middle)) &&
           (!(d.flags & DrawFlag::Upper) || flat(d.upper));
}

}  // namespace

TextureDrawEntry WallRoutine(const Texture& t) { return t.drawTable->entry[DetailLevel()]; }
TextureDrawEntry FloorRoutine(const Texture& t) { return t.drawTable->entry[4 + DetailLevel()]; }

void BuildWallTable(GameObj* obj, void* context) {
    auto* w = static_cast<StdWall*>(obj);
    const auto* visit = static_cast<const BSPVisit*>(context);
    if (!w || !visit || !visit->node) return;
    const bool eyeFront = visit->node->WallSideOf(static_cast<int>(visit->viewerSide)) == Wall::FrontSide;
    const RoomsSeen rooms = SeenRooms(*w, eyeFront);
    Room* nearRoom = rooms.nearRoom;
    Room* farRoom = rooms.farRoom;
    if (!nearRoom) return;  // no room on the eye's side: nothing to draw from

    w->TickEffects();

    const bool portal = (w->flags & Wall::PortalAny) != 0;
    const int32_t drawing = TheFrameRenderer.DrawingSubMap();
    if (portal && (w->flags & Wall::PortalParts) && farRoom && w->PortalTarget() == drawing) return;

    Piece p;
    if (!ProjectPiece(*visit->node, w->angle, p)) return;
    // A part of the segment beyond a splitter above it may be nearer than
    // walls the walk gave before it, or farther than walls it gives after:
    // in its columns it neither needs them open nor closes them.
    int32_t loose[2][2];
    const int looseRuns = portal || !visit->node->overhangEnds ? 0 : OverhangColumns(*visit->node, p, loose);
    bool anyLoose = false;
    for (int i = 0; i < looseRuns; ++i) anyLoose |= loose[i][0] <= loose[i][1];
    if (!anyLoose && !CurrentDrawTable->RangeOpen(p.first, p.last)) return;

    // The near room's effects and things, once per frame; they may move its
    // floor or ceiling or change its light, so they run before it is read.
    nearRoom->BuildTable(nullptr);

    DrawObj* d = TheObjPool.Take();
    if (!d) return;
    const Heights h{nearRoom->floorHeight, nearRoom->ceilingHeight, farRoom ? farRoom->floorHeight : 0,
                    farRoom ? farRoom->ceilingHeight : 0, farRoom != nullptr};
    FillGeometry(*d, *w, *visit, p, h, *nearRoom);

    uint32_t flags = DrawFlag::WallPiece;
    if (eyeFront) flags |= DrawFlag::FrontSide;
    if (w->flags & Wall::Mirror) flags |= DrawFlag::Mirrored;
    d->flags = ChooseParts(*d, *w, p, h, *nearRoom, flags);

    int inserted;
    if (anyLoose)
        inserted = CurrentDrawTable->InsertLoose(d, loose, looseRuns);
    else if (!portal)
        inserted = (d->flags & DrawFlag::Closes) ? CurrentDrawTable->InsertSolid(d)
                                                 : CurrentDrawTable->InsertTransparent(d);
    else
        inserted = InsertPortalPiece(*d, *w, p, *nearRoom, drawing);
    if (!inserted) {
        TheObjPool.GiveBack(d);
        return;
    }
    d->drawRoutine = PartRoutine(d->flags);
    d->flatParts = FlatParts(*d);
}

void BuildRoomTable(GameObj* obj, void*) {
    if (obj) static_cast<Room*>(obj)->RunOncePerFrame();
}

void InstallBuilders() {
    StdWall::Behaviour.BuildTable = BuildWallTable;
    Room::Behaviour.BuildTable = BuildRoomTable;
    Decoration::Behaviour.BuildTable = BuildDecorationTable;
    AiAnim::Table.BuildTable = BuildActorTable;
}
