/*
 * Holds the walls of a map, with their end points, textures, adjoining rooms and effect chain, and
 * draws them in the map view. Read leaves textures and rooms as stored indices, and Link has to
 * turn these into pointers before the wall is used; Write handles both states. Normalize orders
 * the ends and derives the angle from which the side ticks are drawn. Starting, ticking and
 * stopping the effects are all skipped when GameMode is 2.
 */
#include "engine/objects/wall.h"

#include <cmath>
#include <numbers>

#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/objects/mapdraw.h"
#include "engine/objects/maplinks.h"
#include "engine/objects/room.h"
#include "engine/objects/walleffect.h"
#include "engine/pictures/texture.h"

WR_STREAMABLE_ABSTRACT_IMPL(Wall, 0);
WR_STREAMABLE_IMPL(StdWall, 1);
StreamableClass WallFile::Class("WallFile", nullptr, 0);

// ---------------------------------------------------------------- Wall

namespace {

void AbstractWallBuildTable(GameObj*, void*) { throw xmsg("Call of abstract Wall::BuildTable"); }
int AbstractWallHandleMessage(GameObj*, uint32_t, MsgParam1, MsgParam2) { return 0; }
// The 3-D drawing of walls belongs to the renderer, which installs it.
void StdWallBuildTableUnset(GameObj*, void*) {}

}  // namespace

// These tables are not const, so their entries can be replaced at run time.
GameObjBehaviour Wall::Behaviour = {&AbstractWallBuildTable, &AbstractWallHandleMessage};
GameObjBehaviour StdWall::Behaviour = {&StdWallBuildTableUnset, &StdWall::HandleMessage};

Wall::Wall(const GameObjBehaviour& behaviour) : GameObj(behaviour) {}

void Wall::ReadWallPart(ibstream& is) {
    // The part version is read only to step over it, since the fields are the same for each
    // version.
    ReadPartVersion(is);
    x1 = is.ReadS16();
    z1 = is.ReadS16();
    x2 = is.ReadS16();
    z2 = is.ReadS16();
    light = is.ReadS16();
    flags = is.ReadU32();
    angle = is.ReadS16();
}

void Wall::WriteWallPart(obstream& os) const {
    WritePartVersion(os, Wall::Class);
    os.WriteS16Checked(x1, "a wall end point");
    os.WriteS16Checked(z1, "a wall end point");
    os.WriteS16Checked(x2, "a wall end point");
    os.WriteS16Checked(z2, "a wall end point");
    os.WriteS16Checked(light, "a wall light");
    os.WriteU32(flags);
    os.WriteS16Checked(angle, "a wall angle");
}

void Wall::Read(ibstream& is, uint8_t) { ReadWallPart(is); }
void Wall::Write(obstream& os) { WriteWallPart(os); }

// Each part includes the one before: 1 copies the ends and angle, 2 adds the light and 3 the
// flags. A null source or one that is not a Wall copies nothing.
void Wall::CopyFrom(const GameObj* source, int part) {
    const Wall* w = dynamic_cast<const Wall*>(source);
    if (!w || part < 1 || part > 3) return;
    x1 = w->x1;
    z1 = w->z1;
    x2 = w->x2;
    z2 = w->z2;
    angle = w->angle;
    if (part >= 2) light = w->light;
    if (part >= 3) flags = w->flags;
}

// Bit 1 selects the first end, bit 2 the second, and bit 4 makes dx and dz offsets instead of new
// coordinates. The angle and the order of the ends are not updated here, so Normalize has to
// follow if they are to hold.
void Wall::Move(int32_t dx, int32_t dz, uint32_t moveFlags) {
    const bool relative = moveFlags & 4;
    if (moveFlags & 1) {
        x1 = relative ? x1 + dx : dx;
        z1 = relative ? z1 + dz : dz;
    }
    if (moveFlags & 2) {
        x2 = relative ? x2 + dx : dx;
        z2 = relative ? z2 + dz : dz;
    }
}

Room* Wall::GetRoom(Side) const { throw xmsg("Call of abstract Wall::GetRoom"); }
void Wall::SetRoom(Side, Room*) { throw xmsg("Call of abstract Wall::SetRoom"); }

// Afterwards x1 is below x2, or the two are equal and z1 is not above z2. Swapping the ends turns
// the wall's direction round, so the rooms are swapped too and each stays on its own side.
void Wall::Normalize() {
    int32_t dx = x2 - x1, dz = z2 - z1;
    if (dx < 0 || (dx == 0 && dz < 0)) {
        std::swap(x1, x2);
        std::swap(z1, z2);
        dx = -dx;
        dz = -dz;
        Room* f = GetRoom(FrontSide);
        SetRoom(FrontSide, GetRoom(BackSide));
        SetRoom(BackSide, f);
    }
    // A vertical wall is a quarter turn and would divide by zero below; a wall of no length also
    // gets 256. For (0,10) to (10,0) the arc tangent gives -128, which the mask turns into 896.
    if (dx == 0)
        angle = 256;
    else
        angle = static_cast<int32_t>(std::atan(double(dz) / double(dx)) * 512.0 / std::numbers::pi) & 1023;
}

void Wall::SetPoints(int32_t ax, int32_t az, int32_t bx, int32_t bz) {
    x1 = ax;
    z1 = az;
    x2 = bx;
    z2 = bz;
    Normalize();
}

// If both ends lie on the same point, the answer is 1.
int Wall::WhichEnd(int32_t x, int32_t z) const {
    if (x == x1 && z == z1) return 1;
    if (x == x2 && z == z2) return 2;
    return 0;
}

bool Wall::SharesEnd(const Wall& o) const { return o.WhichEnd(x1, z1) != 0 || o.WhichEnd(x2, z2) != 0; }

// ---------------------------------------------------------------- StdWall

StdWall::StdWall() : Wall(Behaviour) {}

StdWall::~StdWall() { DeleteEffects(); }

void StdWall::Read(ibstream& is, uint8_t version) {
    // Reading into a wall that already has effects would otherwise append to the old chain.
    DeleteEffects();
    ReadWallPart(is);
    offsetX = is.ReadS16();
    offsetY = is.ReadS16();
    stored_.middle = is.ReadU16();
    stored_.lower = is.ReadU16();
    stored_.upper = is.ReadU16();
    stored_.front = is.ReadU16();
    stored_.back = is.ReadU16();
    upper = middle = lower = nullptr;
    front = back = nullptr;
    // From here until Link runs, the stored_ indices are what counts and the pointers are null.
    pendingLink_ = true;
    // Version 0 records end before the effect count. AddEffect appends, so the chain keeps its
    // stored order.
    if (version >= 1) {
        uint8_t n = is.ReadU8();
        for (uint8_t i = 0; i < n; ++i) AddEffect(WallEffect::ReadPtr(is));
    }
}

void StdWall::Write(obstream& os) {
    WriteWallPart(os);
    os.WriteS16Checked(offsetX, "a wall texture offset");
    os.WriteS16Checked(offsetY, "a wall texture offset");
    // Writing the null pointers of an unlinked wall would lose its textures and rooms. Both
    // branches keep the order that Read expects: middle, lower, upper, front, back.
    if (pendingLink_) {
        // Read and not linked yet: the indices stand as read.
        for (uint16_t v : {stored_.middle, stored_.lower, stored_.upper, stored_.front, stored_.back}) os.WriteU16(v);
    } else {
        os.WriteU16(TextureIndex(middle));
        os.WriteU16(TextureIndex(lower));
        os.WriteU16(TextureIndex(upper));
        os.WriteU16(RoomIndex(front));
        os.WriteU16(RoomIndex(back));
    }
    os.WriteU8Checked(ChainCount(effects), "the effect count of a wall (at most 255)");
    for (WallEffect* e = effects; e; e = e->next) WallEffect::WritePtr(os, e);
}

// The indices are resolved only once after a Read, while the portal check and the effects' Link
// run on each call. Portal flags cleared here are gone from the next Write as well.
void StdWall::Link() {
    if (pendingLink_) {
        middle = LinkTexture(stored_.middle);
        lower = LinkTexture(stored_.lower);
        upper = LinkTexture(stored_.upper);
        front = LinkRoom(stored_.front);
        back = LinkRoom(stored_.back);
        pendingLink_ = false;
    }
    // A portal to a sub-map the map does not have shows nothing.
    if ((flags & PortalParts) && PortalTarget() >= SubMapCount()) flags &= ~PortalParts;
    if (effects) effects->Link();
}

void StdWall::AddToMap() { CurrentWalls->Add(this); }

void StdWall::RemoveFromMap() { CurrentWalls->Detach(this); }

void StdWall::CopyFrom(const GameObj* source, int part) {
    Wall::CopyFrom(source, part);
    const StdWall* w = dynamic_cast<const StdWall*>(source);
    // Part 1 brings only geometry, so the textures fall back to the default, as they do for a null
    // source. Parts 2 and 3 take the textures and offsets, and part 3 also the rooms; effects are
    // not copied here.
    if (!source || part == 1) {
        upper = middle = lower = DefaultTexturePicture();
        return;
    }
    if (!w || part < 2 || part > 3) return;
    upper = w->upper;
    middle = w->middle;
    lower = w->lower;
    offsetX = w->offsetX;
    offsetY = w->offsetY;
    if (part == 3) {
        front = w->front;
        back = w->back;
    }
}

GameObj* StdWall::Clone(uint32_t cloneFlags) const { return CloneInto(new StdWall(), cloneFlags); }

bool StdWall::Uses(const Texture* resource) const {
    // A texture also counts if it is built on the resource, which its own Uses tells.
    for (const Texture* t : {middle, upper, lower})
        if (t && (t == resource || t->Uses(resource))) return true;
    return effects && effects->Uses(resource);
}

void StdWall::Prepare() {
    Texture* def = DefaultTexturePicture();
    if (!lower) lower = def;
    if (!upper) upper = def;
    // For a wall whose middle was already set, DrawMiddle follows from the rooms. With a room on
    // one side at most, the middle is drawn whatever its texture; between two rooms it is drawn
    // only if it differs from the default.
    if (!middle) {
        middle = def;
        flags &= ~DrawMiddle;
    } else if (!(front && back) || middle != def) {
        flags |= DrawMiddle;
    } else {
        flags &= ~DrawMiddle;
    }
    // The default texture also fills gaps in the adjoining rooms, so preparing a wall can change
    // its rooms.
    for (Room* r : {front, back}) {
        if (!r) continue;
        if (!r->floorTexture) r->floorTexture = def;
        if (!r->ceilingTexture) r->ceilingTexture = def;
    }
}

// The bits are tested in order and only the first match is handled: a message with both Open and
// Hit acts as Open. The result is 1 even if nothing was done.
int StdWall::HandleMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2) {
    StdWall* wall = static_cast<StdWall*>(obj);
    if (message & Open) {
        if (wall->effects) wall->effects->HandleMessage(Open, 0);
    } else if (message & Hit) {
        if (wall->effects) wall->effects->HandleMessage(Hit, p1);
    } else if (message & MapStart) {
        if (wall->effects && GameMode != 2) wall->effects->Start(*wall);
    } else if (message & MapEnd) {
        if (wall->effects && GameMode != 2) wall->effects->Stop(*wall);
    }
    return 1;
}

void StdWall::TickEffects() {
    // A wall reached several times in one frame advances its effects only once.
    if (GameMode == 2 || lastTick == FrameCounter) return;
    lastTick = FrameCounter;
    for (WallEffect* e = effects; e;) e = e->Tick(*this);
}

void StdWall::AddEffect(WallEffect* effect) {
    if (!effect) return;
    // Clearing next keeps the effect from bringing along the tail of a chain it was in. The wall
    // owns the effect from here on and deletes it in its destructor.
    effect->next = nullptr;
    ChainAppend(effects, effect);
}

void StdWall::DeleteEffects() { ChainDelete(effects); }

// ---------------------------------------------------------------- map view

namespace {

// The length of a side tick at the map view's zoom: about three or four
// pixels whatever the zoom.
int32_t TickLength(int zoom) {
    // The result is in map units: zoom -2 gives 3 << 2 = 12, and zoom 1 gives 4 >> 1 = 2. From
    // zoom 3 on the shift would give 0, so the length is held at 1.
    if (zoom < 0) return 3 << -zoom;
    return std::max(1, 4 >> zoom);
}

}  // namespace

// A tick from the midpoint of length TickLength toward the direction
// `towards` (1024 units a turn).
void StdWall::DrawTick(MapDraw& dc, int32_t towards) const {
    const int32_t len = TickLength(dc.Zoom());
    // The mask brings angles below zero back into the turn, so that angle 0 minus 256 becomes 768.
    const double a = double(towards & 1023) * (2.0 * std::numbers::pi / 1024.0);
    const int32_t mx = (x1 + x2) / 2, mz = (z1 + z2) / 2;
    const int32_t dx = static_cast<int32_t>(std::lround(len * std::cos(a)));
    const int32_t dz = static_cast<int32_t>(std::lround(len * std::sin(a)));
    dc.Line(mx, mz, mx + dx, mz + dz);
}

// One face of the oblique side view: bottom edge in blue, the rest in black.
void StdWall::DrawFace(MapDraw& dc, int32_t bottom, int32_t top) const {
    // The oblique view shifts x by 9/16 of z, so z = 32 moves a point 18 to the right. Heights are
    // added to z for the second coordinate.
    auto px = [](int32_t x, int32_t z) { return x + ((z * 9) >> 4); };
    const int32_t ax = px(x1, z1), bx = px(x2, z2);
    {
        MapPenGuard blue(dc, MapPen{MapBlue, 1});
        dc.Line(ax, z1 + bottom, bx, z2 + bottom);
    }
    MapPenGuard black(dc, MapPen{MapBlack, 1});
    dc.Line(bx, z2 + bottom, bx, z2 + top);
    dc.Line(bx, z2 + top, ax, z1 + top);
    dc.Line(ax, z1 + top, ax, z1 + bottom);
}

void StdWall::DrawInMap(MapDraw& dc, int mode) const {
    const int zoom = dc.Zoom();
    // Only the low four bits choose the drawing; 0x10 and 0x20 are switches that mode 5 reads.
    switch (mode & 15) {
    case 1:
        dc.Line(x1, z1, x2, z2);
        // The end squares are left out from zoom -5 downward. Above that, s grows as the zoom
        // falls, so at zoom -2 it is 4 and a square spans 12 units.
        if (zoom > -5) {
            const int32_t s = zoom < 0 ? 1 << -zoom : 1;
            dc.Rectangle(x1 - s, z1 - s, x1 + 2 * s, z1 + 2 * s);
            dc.Rectangle(x2 - s, z2 - s, x2 + 2 * s, z2 + 2 * s);
        }
        break;
    case 2:
        dc.Line(x1, z1, x2, z2);
        // The front side lies a quarter turn, 256 units, above the wall's angle and the back side
        // as far below it.
        if (front) DrawTick(dc, angle + 256);
        if (back) DrawTick(dc, angle - 256);
        break;
    case 3: {
        const int rooms = (front ? 1 : 0) + (back ? 1 : 0);
        MapPenGuard pen(dc, MapPen{rooms == 0 ? MapRed : rooms == 1 ? MapBlack : MapBlue, 1});
        dc.Line(x1, z1, x2, z2);
        break;
    }
    case 4:
        // Between two rooms the faces show the steps from floor to floor and from ceiling to
        // ceiling. With a single room the face runs from its floor to its ceiling, and without one
        // only the slanted base line is left.
        if (front && back) {
            DrawFace(dc, front->floorHeight, back->floorHeight);
            DrawFace(dc, front->ceilingHeight, back->ceilingHeight);
        } else if (Room* r = front ? front : back) {
            DrawFace(dc, r->floorHeight, r->ceilingHeight);
        } else {
            dc.Line(x1 + ((z1 * 9) >> 4), z1, x2 + ((z2 * 9) >> 4), z2);
        }
        break;
    case 5:
        dc.Line(x1, z1, x2, z2);
        // Here the mode bits choose the ticks, whether or not the wall has rooms on those sides.
        if (mode & 0x10) DrawTick(dc, angle + 256);
        if (mode & 0x20) DrawTick(dc, angle - 256);
        break;
    default:
        dc.Line(x1, z1, x2, z2);
        break;
    }
}

// ---------------------------------------------------------------- WallFile

void WallFile::PrepareAll() {
    ForEach([](Wall& w) { w.Prepare(); });
}

void WallFile::StartGame() {
    ForEach([](Wall& w) { w.StartGame(); });
}
