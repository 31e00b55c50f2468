// Walls: line segments between two end points that separate up to two rooms.
//
// `Wall` holds the geometry, light, flags and angle; `StdWall`, the one
// concrete wall, adds the three pictures, texture offsets, the two rooms and
// the owned effect chain; `WallFile` is a sub-map's owning list of walls.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "engine/objects/objlist.h"

class MapDraw;
class Room;
class Texture;
class WallEffect;

class Wall : public GameObj {
    WR_STREAMABLE(Wall)
public:
    enum Side { FrontSide = 0, BackSide = 1 };

    // Bits of `flags`.
    enum : uint32_t {
        Mirror = 0x2,
        DrawMiddle = 0x4,
        Peg = 0x8,
        NoMonsters = 0x10,
        BlockSound = 0x20,
        PortalTargetMask = 0xF00,
        PortalMiddle = 0x1000,
        PortalUpper = 0x2000,
        PortalLower = 0x4000,
        FloorLink = 0x8000,
        CeilingLink = 0x10000,
        PortalParts = PortalMiddle | PortalUpper | PortalLower,
        PortalAny = 0x1F000,
    };

    static GameObjBehaviour Behaviour;

    explicit Wall(const GameObjBehaviour& behaviour = Behaviour);

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    void CopyFrom(const GameObj* source, int part) override;
    void Move(int32_t dx, int32_t dz, uint32_t flags) override;

    virtual void Prepare() {}
    // At the start of every game, before its first frame.
    virtual void StartGame() {}
    virtual Room* GetRoom(Side side) const;
    virtual void SetRoom(Side side, Room* room);

    // Orders the end points (x1 <= x2; for a vertical wall z1 <= z2), keeping
    // the sides, and sets the angle.
    void Normalize();
    void SetPoints(int32_t x1, int32_t z1, int32_t x2, int32_t z2);
    // 1 for the first end point, 2 for the second, else 0.
    int WhichEnd(int32_t x, int32_t z) const;
    bool SharesEnd(const Wall& other) const;
    bool IsZeroLength() const { return x1 == x2 && z1 == z2; }
    // The target sub-map of a wall portal.
    int PortalTarget() const { return static_cast<int>((flags >> 8) & 15); }

    int32_t x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    int32_t light = 0;
    uint32_t flags = 0;
    int32_t angle = 0;

protected:
    // The Wall part of a record: u8 version, then its fields.
    void ReadWallPart(ibstream& is);
    void WriteWallPart(obstream& os) const;
};

class StdWall : public Wall {
    WR_STREAMABLE(StdWall)
public:
    // BuildTable is the renderer's: it installs its routine here at start-up.
    static GameObjBehaviour Behaviour;

    StdWall();
    ~StdWall() override;
    StdWall(const StdWall&) = delete;
    StdWall& operator=(const StdWall&) = delete;

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    void Link() override;
    void AddToMap() override;
    void RemoveFromMap() override;
    void CopyFrom(const GameObj* source, int part) override;
    GameObj* Clone(uint32_t flags) const override;
    bool Uses(const Texture* resource) const override;
    void DrawInMap(MapDraw& dc, int mode) const override;

    void Prepare() override;
    // Forgets the frame the effects last ran at: the frame counter starts
    // again with every game, and the first frame may carry that number.
    void StartGame() override { lastTick = -1; }
    Room* GetRoom(Side side) const override { return side == FrontSide ? front : back; }
    void SetRoom(Side side, Room* room) override { (side == FrontSide ? front : back) = room; }

    // The class's message handler (its behaviour entry).
    static int HandleMessage(GameObj* wall, uint32_t message, MsgParam1 p1, MsgParam2 p2);
    using GameObj::HandleMessage;

    // Runs the effect chain once per drawn frame (not in game mode 2).
    void TickEffects();
    void AddEffect(WallEffect* effect);
    void DeleteEffects();

    int32_t offsetX = 0, offsetY = 0;
    Texture* upper = nullptr;
    Texture* middle = nullptr;
    Texture* lower = nullptr;
    Room* front = nullptr;
    Room* back = nullptr;
    WallEffect* effects = nullptr;
    int32_t lastTick = -1;  // the frame its effects last ran at; none yet

private:
    void DrawTick(MapDraw& dc, int32_t towards) const;
    void DrawFace(MapDraw& dc, int32_t bottom, int32_t top) const;

    // Indices read from a file until Link turns them into pointers.
    struct Stored {
        uint16_t middle, lower, upper, front, back;
    } stored_{};
    bool pendingLink_ = false;
};

// A sub-map's walls; the list owns them.
class WallFile : public GameObjList<Wall, WallFile> {
public:
    static StreamableClass Class;

    void PrepareAll();
    void StartGame();
};
