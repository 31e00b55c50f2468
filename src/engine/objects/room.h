// Rooms: convex areas of a sub-map with a floor and a ceiling, bounded by
// walls. A room owns its effect chain, refers to its sound map and, during a
// game, heads the list of the things standing in it. `RoomFile` is a
// sub-map's owning list of rooms; a room's index in it is what walls, sound
// maps and the BSP tree store.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "engine/objects/objlist.h"

class MapDraw;
class RoomEffect;
class SndMap;
class Texture;
class Thing;

class Room : public GameObj {
    WR_STREAMABLE(Room)
public:
    // Bits of `flags`.
    enum : uint32_t {
        Entered = 0x1,
        Alerted = 0x2,
        OneTrigger = 0x4,
        NoMonsters = 0x10,
        SoundOnEnter = 0x20,
        ExitMission = 0x40,
        Pain = 0x80,
        FloorPortalMask = 0xF00,
        CeilingPortalMask = 0xF000,
        FloorVisible = 0x10000,
        CeilingVisible = 0x20000,
        KeyMask = 0x30000,
    };

    // BuildTable is the renderer's: it installs its routine here at start-up
    // (RunOncePerFrame is the part that belongs to the room).
    static GameObjBehaviour Behaviour;

    Room() : Room(Behaviour) {}
    explicit Room(const GameObjBehaviour& behaviour);
    ~Room() override;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    void Link() override;
    void AddToMap() override;
    void RemoveFromMap() override;
    void CopyFrom(const GameObj* source, int part) override;
    GameObj* Clone(uint32_t flags) const override;
    void Move(int32_t, int32_t, uint32_t) override {}
    bool Uses(const Texture* resource) const override;
    void DrawInMap(MapDraw&, int) const override {}

    virtual void StartGame();

    // The class's message handler (its behaviour entry).
    static int HandleMessage(GameObj* room, uint32_t message, MsgParam1 p1, MsgParam2 p2);
    using GameObj::HandleMessage;
    // Once per drawn frame however many walls show the room: ticks the
    // effects and hands every thing of the room to its BuildTable.
    void RunOncePerFrame();

    // Puts a thing at the head of the room's list / takes it out.
    void LinkThing(Thing* thing);
    void UnlinkThing(Thing* thing);
    // Every thing standing in the room is in no room now; the list is empty.
    void ReleaseThings();

    void MakeNoise();
    void Alert();
    void NotifyThings(uint32_t message, MsgParam1 p1, MsgParam2 p2);
    void TickEffects();
    void AddEffect(RoomEffect* effect);
    void DeleteEffects();

    // The sub-map seen through the floor or ceiling (0 = none, else index + 1).
    int FloorPortal() const { return static_cast<int>((flags >> 8) & 15); }
    int CeilingPortal() const { return static_cast<int>((flags >> 12) & 15); }

    Texture* floorTexture = nullptr;
    Texture* ceilingTexture = nullptr;
    int32_t floorHeight = 0;
    int32_t ceilingHeight = 256;
    int32_t floorLight = 0;
    int32_t ceilingLight = 0;
    int32_t light = 0;
    uint32_t flags = 0;
    // The things standing in the room during a game, the most recent first;
    // filled only during a game. The room does not own them.
    IVector<Thing> things{0, 4};
    SndMap* sndMap = nullptr;
    RoomEffect* effects = nullptr;
    int32_t lastTick = -1;  // the frame its effects last ran at; none yet

private:
    struct Stored {
        uint16_t floor, ceiling, sndMap;
    } stored_{};
    bool pendingLink_ = false;
};

// A sub-map's rooms; the list owns them.
class RoomFile : public GameObjList<Room, RoomFile> {
public:
    static StreamableClass Class;

    void StartGame();
};
