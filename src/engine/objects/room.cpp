/*
 * Implements a room's storage in the map and its behaviour during a game. Read leaves texture and
 * sound map indexes that Link later turns into pointers. In play, HandleMessage reacts to
 * entering, leaving, noise and light changes, while RunOncePerFrame drives the effects and the
 * things. The list of things is shared with the things' own room pointers and owns nothing; the
 * effect chain is owned and deleted here.
 */
#include "engine/objects/room.h"

#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/objects/maplinks.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/sndmap.h"
#include "engine/objects/thing.h"
#include "engine/pictures/texture.h"

WR_STREAMABLE_IMPL(Room, 2);
StreamableClass RoomFile::Class("RoomFile", nullptr, 0);

namespace {
// The 3-D part belongs to the renderer, which installs it.
void RoomBuildTableUnset(GameObj*, void*) {}
}  // namespace

GameObjBehaviour Room::Behaviour = {&RoomBuildTableUnset, &Room::HandleMessage};

Room::Room(const GameObjBehaviour& behaviour) : GameObj(behaviour) { things.OwnsElements(false); }

// The things outlive the room, so their pointers to it are cleared before it goes.
Room::~Room() {
    DeleteEffects();
    ReleaseThings();
}

void Room::Read(ibstream& is, uint8_t version) {
    DeleteEffects();
    flags = is.ReadU32();
    light = is.ReadS16();
    floorLight = is.ReadS16();
    ceilingLight = is.ReadS16();
    floorHeight = is.ReadS16();
    ceilingHeight = is.ReadS16();
    stored_.floor = is.ReadU16();
    stored_.ceiling = is.ReadU16();
    // Version 0 has no sound map index and versions before 2 have no effects. The layout must
    // match Write, which stores the newest one.
    stored_.sndMap = version >= 1 ? is.ReadU16() : NoIndex;
    floorTexture = ceilingTexture = nullptr;
    sndMap = nullptr;
    pendingLink_ = true;
    if (version >= 2) {
        uint8_t n = is.ReadU8();
        for (uint8_t i = 0; i < n; ++i) AddEffect(RoomEffect::ReadPtr(is));
    }
}

void Room::Write(obstream& os) {
    os.WriteU32(flags);
    os.WriteS16Checked(light, "a room light");
    os.WriteS16Checked(floorLight, "a room floor light");
    os.WriteS16Checked(ceilingLight, "a room ceiling light");
    os.WriteS16Checked(floorHeight, "a room floor height");
    os.WriteS16Checked(ceilingHeight, "a room ceiling height");
    // A room read but not yet linked has null pointers, so its stored indexes are written back;
    // asking for the index of the textures would lose them.
    if (pendingLink_) {
        os.WriteU16(stored_.floor);
        os.WriteU16(stored_.ceiling);
        os.WriteU16(stored_.sndMap);
    } else {
        os.WriteU16(TextureIndex(floorTexture));
        os.WriteU16(TextureIndex(ceilingTexture));
        os.WriteU16(SndMapIndex(sndMap));
    }
    os.WriteU8Checked(ChainCount(effects), "the effect count of a room (at most 255)");
    for (RoomEffect* e = effects; e; e = e->next) RoomEffect::WritePtr(os, e);
}

void Room::Link() {
    if (pendingLink_) {
        floorTexture = LinkTexture(stored_.floor);
        ceilingTexture = LinkTexture(stored_.ceiling);
        sndMap = LinkSndMap(stored_.sndMap);
        pendingLink_ = false;
    }
    // Portals to sub-maps the map does not have show nothing.
    const int count = SubMapCount();
    // Portal values are index + 1: with 2 sub-maps, 2 is still valid and 3 is cleared.
    if (FloorPortal() > count) flags &= ~FloorPortalMask;
    if (CeilingPortal() > count) flags &= ~CeilingPortalMask;
}

void Room::AddToMap() { CurrentRooms->Add(this); }

void Room::RemoveFromMap() { CurrentRooms->Detach(this); }

// Part 1, or no source, gives the default textures; part 2 copies lights and heights, part 3 the
// flags as well. Other parts change nothing, and textures are never taken from the source.
void Room::CopyFrom(const GameObj* source, int part) {
    if (!source || part == 1) {
        floorTexture = ceilingTexture = DefaultTexturePicture();
        return;
    }
    const Room* r = dynamic_cast<const Room*>(source);
    if (!r || part < 2 || part > 3) return;
    light = r->light;
    floorLight = r->floorLight;
    ceilingLight = r->ceilingLight;
    floorHeight = r->floorHeight;
    ceilingHeight = r->ceilingHeight;
    if (part == 3) flags = r->flags;
}

// Always a plain room, also for an elevator.
GameObj* Room::Clone(uint32_t cloneFlags) const { return CloneInto(new Room(Room::Behaviour), cloneFlags); }

bool Room::Uses(const Texture* resource) const {
    for (const Texture* t : {floorTexture, ceilingTexture})
        if (t && (t == resource || t->Uses(resource))) return true;
    return false;
}

void Room::StartGame() {
    things.Flush(myShouldDelete::NoDelete);
    flags &= ~(Entered | Alerted);
    // The frame counter starts again with every game, so the first frame may
    // carry the number the room last ran at in the game before.
    lastTick = -1;
}

int Room::HandleMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2) {
    Room* room = static_cast<Room*>(obj);
    // A hook's message is handled like a direct one.
    const uint32_t m = message & ~HookBit;
    if (m == CmdLight) room->light += p1;
    if (m == Enter) {
        room->flags |= Entered;
        if (room->flags & SoundOnEnter) room->MakeNoise();
        // The mission can end only in play (mode 1); in edit mode walking through the exit has no
        // effect.
        if ((room->flags & ExitMission) && GameMode == 1) MissionDone = 1;
    }
    if (m == Leave) room->flags &= ~Entered;
    if (m == Sound) room->MakeNoise();
    if (m == MapStart && room->effects && GameMode != 2) room->effects->Start(*room);
    if (m == MapEnd && room->effects && GameMode != 2) room->effects->Stop(*room);
    return 1;
}

void Room::MakeNoise() {
    if (sndMap)
        sndMap->Alert();
    else
        Alert();
}

void Room::Alert() {
    // Acts once per game, until StartGame clears the flag. Things that come into the room
    // afterwards are not marked by a later noise.
    if (flags & Alerted) return;
    flags |= Alerted;
    for (Thing* t : things)
        if ((t->role & 4) && !(t->options & 1)) t->state |= 2;
}

void Room::NotifyThings(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    // A handler may take its own thing out of the room; the one after it has
    // then moved into its place.
    for (uint32_t i = 0; i < things.Count();) {
        Thing* t = things[i];
        GameObj::SendMessage(t, message, p1, p2);
        // The pointer is only compared here, never followed, so the test holds even when the
        // handler has deleted the thing.
        if (things.Find(t) != NotFound) ++i;
    }
}

void Room::TickEffects() {
    if (GameMode == 2) return;
    // Tick returns the effect to go on with, so the loop need not touch an effect again after its
    // turn.
    for (RoomEffect* e = effects; e;) e = e->Tick(*this);
}

void Room::RunOncePerFrame() {
    // Several walls may show the room in one frame; without this test its effects would run faster
    // the more of them are in view.
    if (lastTick == FrameCounter) return;
    if (effects) TickEffects();
    for (uint32_t i = 0; i < things.Count(); ++i) things[i]->BuildTable(nullptr);
    lastTick = FrameCounter;
}

void Room::LinkThing(Thing* thing) {
    // A thing already listed is not added again, which would give it two turns per frame.
    if (thing && things.Find(thing) == NotFound) things.AddAt(thing, 0);
}

void Room::UnlinkThing(Thing* thing) { things.Detach(thing, myShouldDelete::NoDelete); }

void Room::ReleaseThings() {
    // A thing that already points to another room keeps that pointer.
    for (Thing* t : things)
        if (t->room == this) t->room = nullptr;
    things.Flush(myShouldDelete::NoDelete);
}

void Room::AddEffect(RoomEffect* effect) {
    if (!effect) return;
    // Cut from any chain it came from, so that no foreign effects are appended along with it.
    effect->next = nullptr;
    ChainAppend(effects, effect);
}

void Room::DeleteEffects() { ChainDelete(effects); }

// ---------------------------------------------------------------- RoomFile

void RoomFile::StartGame() {
    ForEach([](Room& r) { r.StartGame(); });
}
