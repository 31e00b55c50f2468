// Decorations and movable decorations: things with a sprite.
//
// A decoration stands, during a game, in its room's thing list and in one
// cell chain of its sub-map's block map, which is how the renderer, the
// collision code and the noise alerts find it. The cell chain is threaded
// through the decorations themselves (prevInCell, nextInCell); the block map
// holds only each cell's head. A movable decoration also remembers where it
// started, so a map can be played again without reloading.
#pragma once

#include <cstdint>

#include "engine/objects/thing.h"

class BlockMap;
class MapDraw;
class Sprite;

class Decoration : public Thing {
    WR_STREAMABLE(Decoration)

public:
    // cellX of a decoration that is in no cell chain.
    static constexpr int32_t NotLinked = -100001;

    // BuildTable is the renderer's: it installs its sprite drawing here at
    // start-up; until then decorations draw nothing.
    static GameObjBehaviour Behaviour;
    // The class's message handler: Hit (exactly) takes the thing out of its
    // room and cell.
    static int HandleMessage(GameObj* thing, uint32_t message, MsgParam1 p1, MsgParam2 p2);
    using GameObj::HandleMessage;

    Decoration() : Decoration(Behaviour) {}
    explicit Decoration(const GameObjBehaviour& behaviour);
    // Leaves the room's list and the cell chain it is in.
    ~Decoration() override;

    // After the class's version byte: the Thing part, the light, scale,
    // sprite index, heading (from version 1), level and option2 (from 2).
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    // The stored sprite index becomes that picture of CurrentTextures when it
    // is a sprite; any other index or picture gives the default sprite.
    void Link() override;
    void AddToMap() override;
    // Also leaves the room and cell of a running game.
    void RemoveFromMap() override;
    void CopyFrom(const GameObj* source, int part) override;
    GameObj* Clone(uint32_t flags) const override;
    // A sprite (of any sprite class) that is the thing's or that its sprite
    // draws through.
    bool Uses(const Texture* resource) const override;
    // A cross (an actor: a box, and with mode non-zero its heading) of about
    // 34 map units around the position.
    void DrawInMap(MapDraw& dc, int mode) const override;

    void StartGame(int32_t subMapIndex) override;
    void EndGame() override;
    int32_t GetKind() const override { return 0; }

    // Position and links, used by everything that moves things.
    // Sets the position (16.16) and sub-map, then FindRoom.
    void Place(int32_t px, int32_t pz, int32_t py, int32_t subMapIndex);
    // The room of sub-map subMap that contains the position, which the thing
    // then stands in; null (and in no room) when there is none.
    Room* FindRoom();
    // Into the room's list (out of the one it was in); a null room is ignored.
    void LinkToRoom(Room* r);
    void UnlinkFromRoom();
    // Out of the old room, into the given one (when not null).
    void ChangeRoom(Room* r);
    // Into the chain of the cell of the thing's position / of the given
    // position (16.16), in the block map of sub-map subMap. A position
    // outside the grid links nothing.
    void LinkToBlockMap();
    void LinkToBlockMapAt(int32_t px, int32_t pz);
    void UnlinkFromBlockMap();
    // A linked thing whose position is now in another cell moves to it.
    void UpdateBlockMap();
    // Every decoration in the block map's chains forgets its cell and the
    // chains are emptied: for a block map that goes while things (its own
    // or others, such as the live player) are still linked into it.
    static void ReleaseCells(BlockMap& bm);
    // Keeps the sprite between floor and ceiling; in a room lower than the
    // sprite it hangs from the ceiling.
    void FitHeight();

    bool InBlockMap() const { return cellX > NotLinked; }
    // The block map of the thing's own sub-map; null without a map.
    BlockMap* OwnBlockMap() const;

    Sprite* sprite = nullptr;
    int32_t scale = 0x10000;  // 16.16
    int32_t heading = 0;      // 0..1023
    int32_t cellX = NotLinked;
    int32_t cellZ = 0;
    uint32_t animCounter = 0;
    uint8_t subMap = 0;
    uint8_t level = 0;
    uint8_t option2 = 0;
    Decoration* prevInCell = nullptr;
    Decoration* nextInCell = nullptr;

private:
    bool InCellChain(BlockMap& bm) const;
    void ForgetCell();

    uint16_t storedSprite_ = 0;
    bool pendingLink_ = false;
};

class MovableDecor : public Decoration {
    WR_STREAMABLE(MovableDecor)

public:
    // BuildTable forwards to Decoration's; Hit starts an explosion of kind 3
    // at the thing (ThingExplosion), then the thing leaves room and cell.
    static const GameObjBehaviour Behaviour;
    static int HandleMessage(GameObj* thing, uint32_t message, MsgParam1 p1, MsgParam2 p2);
    using GameObj::HandleMessage;

    MovableDecor() : MovableDecor(Behaviour) {}
    explicit MovableDecor(const GameObjBehaviour& behaviour) : Decoration(behaviour) {}

    // The record is the Decoration one (under this class's id and version).
    void CopyFrom(const GameObj* source, int part) override;
    GameObj* Clone(uint32_t flags) const override;

    // The Decoration start, then the start position and heading are saved
    // and the pitch levelled.
    void StartGame(int32_t subMapIndex) override;
    // Out of room and cell, back to the start position and heading (a thing
    // that did not start with the game, such as one added during it, stays
    // where it is).
    void EndGame() override;
    int32_t GetKind() const override { return -1; }

    // The per-frame action of things that act; non-zero asks the caller to
    // remove the thing.
    virtual int Update(int32_t /*argument*/) { return 0; }

    int32_t pitch = 0;  // 0..1023
    int32_t startX = 0, startZ = 0, startY = 0, startHeading = 0;
    int32_t hitPoints = 0;

private:
    bool started_ = false;
};

// Starts an explosion of the given kind at a thing; the explosions install
// it at start-up. None installed, nothing explodes.
using ThingExplosionFn = void (*)(MovableDecor& thing, int kind);
extern ThingExplosionFn ThingExplosion;
