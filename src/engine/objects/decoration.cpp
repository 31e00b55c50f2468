/*
 * Puts sprite things into a running game and takes them out again, keeping each in at most one
 * room list and one cell chain. Reading a record only stores a sprite index, which Link later
 * turns into a picture. At a game's start the room is found first, then the cell is joined and the
 * height fitted. The block map is looked up through subMap, so a thing has to leave its chain
 * before subMap changes. EndGame, removal, a hit and destruction undo both links, and the movable
 * kind also returns to its saved start.
 */
#include "engine/objects/decoration.h"

#include <algorithm>

#include "engine/blockmap/blockmap.h"
#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/objects/mapdraw.h"
#include "engine/objects/maplinks.h"
#include "engine/objects/room.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

WR_STREAMABLE_IMPL(Decoration, 2);
// A record of version 10 passes both version tests in Decoration::Read, so level and option2 are
// read for it.
WR_STREAMABLE_IMPL(MovableDecor, 10);

ThingExplosionFn ThingExplosion = nullptr;

namespace {
// Until the renderer installs its sprite drawing.
void DecorationBuildTableUnset(GameObj*, void*) {}
// Movable decorations draw as decorations, whatever the renderer installed.
void MovableDecorBuildTable(GameObj* obj, void* context) { Decoration::Behaviour.BuildTable(obj, context); }

// A cell of the grid from a whole-unit position, divisions truncating toward
// zero as the block map defines them.
int32_t CellOf(int32_t units, int32_t origin) { return static_cast<int32_t>((int64_t(units) - origin) / 256); }

// Keeps a height from wrapping: 40000 units times 65536 is above INT32_MAX and becomes INT32_MAX.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

GameObjBehaviour Decoration::Behaviour{&DecorationBuildTableUnset, &Decoration::HandleMessage};
// The forwarder looks up Decoration::Behaviour at each call, so drawing installed later reaches
// movable decorations although this table is const.
const GameObjBehaviour MovableDecor::Behaviour{&MovableDecorBuildTable, &MovableDecor::HandleMessage};

Decoration::Decoration(const GameObjBehaviour& behaviour) : Thing(behaviour) {}

Decoration::~Decoration() {
    UnlinkFromBlockMap();
    // Only a room that is still in its sub-map's list is touched: while a
    // map is taken down its rooms may already be gone.
    if (room) {
        RoomFile* rooms = ListsOfSubMap(subMap).rooms;
        if (rooms && rooms->Find(room) != NotFound) room->UnlinkThing(this);
        room = nullptr;
    }
}

// ---------------------------------------------------------------- record

void Decoration::Read(ibstream& is, uint8_t version) {
    ReadThingPart(is);
    ibstream::Reading r(is, ClassName());
    scale = static_cast<int32_t>(is.ReadU32());
    storedSprite_ = is.ReadU16();
    // Headings index tables: only 0..1023 is a heading.
    heading = version >= 1 ? (is.ReadS16() & 1023) : 0;
    if (version >= 2) {
        level = is.ReadU8();
        option2 = is.ReadU8();
    } else {
        level = option2 = 0;
    }
    sprite = nullptr;
    // Until Link runs, sprite is null and the stored index is the only record of the picture.
    pendingLink_ = true;
}

void Decoration::Write(obstream& os) {
    WriteThingPart(os);
    os.WriteU32(static_cast<uint32_t>(scale));
    // Saving before Link writes back the index that was read, since the null sprite could not
    // supply it.
    os.WriteU16(pendingLink_ ? storedSprite_ : TextureIndex(sprite));
    os.WriteS16(static_cast<int16_t>(heading & 1023));
    os.WriteU8(level);
    os.WriteU8(option2);
}

void Decoration::Link() {
    if (!pendingLink_) return;
    Texture* t = CurrentTextures ? CurrentTextures->At(storedSprite_) : nullptr;
    // A missing texture list, a null entry and a picture that is no sprite all end as null here,
    // and so as the default sprite.
    Sprite* s = dynamic_cast<Sprite*>(t);
    sprite = s ? s : DefaultSprite;
    pendingLink_ = false;
}

// ---------------------------------------------------------------- editing

void Decoration::AddToMap() {
    if (CurrentThings) CurrentThings->Add(this);
}

void Decoration::RemoveFromMap() {
    UnlinkFromRoom();
    UnlinkFromBlockMap();
    // NoDelete only takes the thing off the list; the object itself stays alive.
    if (CurrentThings) CurrentThings->Detach(this, myShouldDelete::NoDelete);
}

void Decoration::CopyFrom(const GameObj* source, int part) {
    Thing::CopyFrom(source, part);
    if (!source) {
        sprite = DefaultSprite;
        // Cleared so that a later Link does not replace the default sprite with the stored index.
        pendingLink_ = false;
        return;
    }
    const auto* d = dynamic_cast<const Decoration*>(source);
    if (!d || (part != 2 && part != 3)) return;
    sprite = d->sprite;
    scale = d->scale;
    // Index and pending flag travel together, so a copy of a decoration not yet linked resolves
    // its own sprite in Link.
    storedSprite_ = d->storedSprite_;
    pendingLink_ = d->pendingLink_;
}

GameObj* Decoration::Clone(uint32_t flags) const { return CloneInto(new Decoration(GameObj::Behaviour()), flags); }

bool Decoration::Uses(const Texture* resource) const {
    if (!dynamic_cast<const Sprite*>(resource) || !sprite) return false;
    return sprite == resource || sprite->Uses(resource);
}

void Decoration::DrawInMap(MapDraw& dc, int mode) const {
    const int cx = x >> 16;
    const int cz = z >> 16;
    // A box 34 units wide that would shrink to a pixel is drawn larger.
    const int zoom = dc.Zoom();
    // The shift is capped at 20 to stay valid. At zoom -4 the box is 34 >> 4 = 2 pixels and s is
    // 17; at -5 it is 1 pixel and s becomes 25.
    const int64_t pixels = zoom >= 0 ? int64_t(34) << std::min(zoom, 20) : int64_t(34) >> std::min(-zoom, 20);
    const int s = pixels <= 1 ? 25 : 17;
    if (!(role & Actor)) {
        dc.Line(cx - s, cz - s, cx + s, cz + s);
        dc.Line(cx - s, cz + s, cx + s, cz - s);
        return;
    }
    dc.Rectangle(cx - s, cz - s, cx + s, cz + s);
    if (mode) {
        // Cosine-like offsets for eighths of a turn; reading two entries back gives the sine.
        // Heading 256 gives h = 2, so the line runs from the centre to (cx + 0, cz + 30).
        static constexpr int T[8] = {30, 30, 0, -30, -30, -30, 0, 30};
        const int h = (heading >> 7) & 7;
        dc.Line(cx, cz, cx + T[h], cz + T[(h - 2) & 7]);
    }
}

// ---------------------------------------------------------------- game

int Decoration::HandleMessage(GameObj* obj, uint32_t message, MsgParam1, MsgParam2) {
    auto* d = static_cast<Decoration*>(obj);
    if (message == Hit) {
        d->UnlinkFromRoom();
        d->UnlinkFromBlockMap();
    }
    return 0;
}

void Decoration::StartGame(int32_t subMapIndex) {
    // A cell remembered from an earlier game is left without touching the
    // chains: the sub-map's start has emptied them.
    UnlinkFromBlockMap();
    // Set after the unlinking, which needs the old value to find the old block map; the steps
    // below use the new one.
    subMap = static_cast<uint8_t>(subMapIndex);
    // Without a room the thing joins no cell either, and its height stays as it was.
    if (!FindRoom()) return;
    LinkToBlockMap();
    FitHeight();
    animCounter = 0;
}

void Decoration::EndGame() {
    UnlinkFromRoom();
    UnlinkFromBlockMap();
}

// Leaves the cell chain alone: UpdateBlockMap has to follow a move within the sub-map, and a thing
// going to another sub-map must be unlinked from its cell beforehand.
void Decoration::Place(int32_t px, int32_t pz, int32_t py, int32_t subMapIndex) {
    x = px;
    z = pz;
    y = py;
    subMap = static_cast<uint8_t>(subMapIndex);
    FindRoom();
}

Room* Decoration::FindRoom() {
    BSPTree* tree = ListsOfSubMap(subMap).tree;
    if (!tree) tree = CurrentBSPTree;
    Room* found = tree ? tree->Locate(x >> 16, z >> 16) : nullptr;
    if (found)
        LinkToRoom(found);
    else
        UnlinkFromRoom();
    return found;
}

void Decoration::LinkToRoom(Room* r) {
    if (!r) return;
    if (room && room != r) room->UnlinkThing(this);
    room = r;
    r->LinkThing(this);  // a thing already in the list stays where it is
}

void Decoration::UnlinkFromRoom() {
    if (room) room->UnlinkThing(this);
    room = nullptr;
}

// Unlike LinkToRoom, a null room here leaves the thing in no room.
void Decoration::ChangeRoom(Room* r) {
    UnlinkFromRoom();
    LinkToRoom(r);
}

BlockMap* Decoration::OwnBlockMap() const {
    return ListsOfSubMap(subMap).blockMap;
}

void Decoration::LinkToBlockMap() { LinkToBlockMapAt(x, z); }

void Decoration::LinkToBlockMapAt(int32_t px, int32_t pz) {
    BlockMap* bm = OwnBlockMap();
    if (!bm) return;
    // Truncation puts positions up to 255 units below the origin in cell 0 too; 256 below gives
    // -1.
    const int32_t cx = CellOf(px >> 16, bm->x0);
    const int32_t cz = CellOf(pz >> 16, bm->z0);
    if (InBlockMap()) {
        // The remembered cell is not proof enough, because the chains may have been emptied since;
        // then the thing is linked afresh.
        if (cx == cellX && cz == cellZ && InCellChain(*bm)) return;
        UnlinkFromBlockMap();
    }
    // The old head must be read before SetThings overwrites it, as it becomes this thing's
    // successor.
    Decoration* head = static_cast<Decoration*>(bm->GetThings(cx, cz));
    if (!bm->SetThings(cx, cz, this)) return;  // outside the grid
    prevInCell = nullptr;
    nextInCell = head;
    if (head) head->prevInCell = this;
    cellX = cx;
    cellZ = cz;
}

bool Decoration::InCellChain(BlockMap& bm) const {
    // Starts at the cell's head and not at this thing's own links, which may be stale.
    for (auto* d = static_cast<const Decoration*>(bm.GetThings(cellX, cellZ)); d; d = d->nextInCell)
        if (d == this) return true;
    return false;
}

void Decoration::ForgetCell() {
    prevInCell = nextInCell = nullptr;
    // cellX alone marks the thing as unlinked, so cellZ can keep its old value.
    cellX = NotLinked;
}

void Decoration::UnlinkFromBlockMap() {
    if (!InBlockMap()) return;
    BlockMap* bm = OwnBlockMap();
    // Links into a chain that was emptied (a new game, a rebuilt block map)
    // are forgotten, not followed.
    if (bm && InCellChain(*bm)) {
        // With A, B, C in a chain, removing B joins A and C; removing A, which has no predecessor,
        // makes B the cell's head.
        if (prevInCell)
            prevInCell->nextInCell = nextInCell;
        else
            bm->SetThings(cellX, cellZ, nextInCell);
        if (nextInCell) nextInCell->prevInCell = prevInCell;
    }
    ForgetCell();
}

void Decoration::ReleaseCells(BlockMap& bm) {
    for (int32_t cz = 0; cz < bm.height; ++cz)
        for (int32_t cx = 0; cx < bm.width; ++cx)
            for (auto* d = static_cast<Decoration*>(bm.GetThings(cx, cz)); d;) {
                // Fetched first, because ForgetCell clears the link the walk needs.
                Decoration* next = d->nextInCell;
                d->ForgetCell();
                d = next;
            }
    bm.ClearThings();
}

void Decoration::UpdateBlockMap() {
    if (!InBlockMap()) return;
    BlockMap* bm = OwnBlockMap();
    if (!bm) return;
    // A move within the cell changes nothing. A move off the grid leaves the thing unlinked, and
    // this method then ignores it until LinkToBlockMap is called again.
    if (CellOf(x >> 16, bm->x0) != cellX || CellOf(z >> 16, bm->z0) != cellZ) LinkToBlockMap();
}

void Decoration::FitHeight() {
    if (!room || !sprite) return;
    // Rounded up, so a height of 65 gives 33. With floor 0 and ceiling 50, y is first raised to
    // 33, then lowered to 17: the ceiling test comes last and wins.
    const int64_t half = (int64_t(sprite->MaxHeight()) + 1) / 2;
    const int64_t lowest = (int64_t(room->floorHeight) + half) * 65536;
    const int64_t highest = (int64_t(room->ceilingHeight) - half) * 65536;
    if (y < lowest) y = ClampToInt32(lowest);
    if (y > highest) y = ClampToInt32(highest);
}

// ---------------------------------------------------------------- MovableDecor

int MovableDecor::HandleMessage(GameObj* obj, uint32_t message, MsgParam1, MsgParam2) {
    auto* m = static_cast<MovableDecor*>(obj);
    if (message & Hit) {
        // Called before the unlinking, so the explosion still finds the thing in its room and
        // cell.
        if (ThingExplosion) ThingExplosion(*m, 3);
        m->UnlinkFromRoom();
        m->UnlinkFromBlockMap();
    }
    return 0;
}

void MovableDecor::CopyFrom(const GameObj* source, int part) {
    Decoration::CopyFrom(source, part);
    const auto* m = dynamic_cast<const MovableDecor*>(source);
    if (m && (part == 2 || part == 3)) {
        heading = m->heading;
        pitch = m->pitch;
    }
}

GameObj* MovableDecor::Clone(uint32_t flags) const { return CloneInto(new MovableDecor(GameObj::Behaviour()), flags); }

void MovableDecor::StartGame(int32_t subMapIndex) {
    // Runs first because it may change y through FitHeight; the saved startY is the fitted height.
    Decoration::StartGame(subMapIndex);
    startX = x;
    startZ = z;
    startY = y;
    startHeading = heading;
    pitch = 0;
    started_ = true;
}

void MovableDecor::EndGame() {
    Decoration::EndGame();
    if (!started_) return;
    // Cleared so that a second EndGame does not move the thing back again.
    started_ = false;
    x = startX;
    z = startZ;
    y = startY;
    heading = startHeading;
}
