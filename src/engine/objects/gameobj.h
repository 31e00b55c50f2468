// The base of every object placed in a map, its behaviour table and the
// message words.
//
// Every map object points, besides its virtual table, at one static
// GameObjBehaviour of its class: the renderer's BuildTable entry and the
// message handler. Messages are one 32-bit word; GameObj::SendMessage first
// fires the event hooks whose source is the object, then hands the message to
// the object's own handler, and does both only while a game is being played.
#pragma once

#include <cstdint>

#include "foundation/stream.h"

class GameObj;
class MapDraw;
class Texture;

// Event bits (low 16 bits: trigger masks of hooks), commands, notices and the
// mark of a message that an event hook delivered.
enum GameMessage : uint32_t {
    Open = 0x1,
    Sound = 0x2,
    Enter = 0x4,
    Leave = 0x8,
    Cross = 0x10,
    Hit = 0x20,  // first parameter: damage points
    Destroyed = 0x40,
    Visible = 0x80,
    MapStart = 0x100,
    MapEnd = 0x200,
    CmdLight = 0x1000,  // first parameter: change of light
    CmdOpen = 0x2000,
    CmdClose = 0x4000,
    CmdToggle = 0x8000,
    FloorMoved = 0x20000,
    CeilingMoved = 0x40000,
    HookBit = 0x80000000u,
};

// The first message parameter is a 32-bit number (damage, light change, a
// hook's parameter); the second may carry a pointer (the source object of a
// hook's message), so it is pointer-sized.
using MsgParam1 = int32_t;
using MsgParam2 = intptr_t;

// Draw context handed to BuildTable: walls get the BSP node's visit record,
// rooms and things the renderer's own; each class knows which it receives.
using BuildTableFn = void (*)(GameObj* obj, void* context);
// Returns what the class's handler reports (walls and rooms 1, elevators 1
// when the message started a movement); no caller depends on it.
using HandleMessageFn = int (*)(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2 p2);

struct GameObjBehaviour {
    BuildTableFn BuildTable;
    HandleMessageFn HandleMessage;
};

class GameObj : public StreamableObject {
    WR_STREAMABLE(GameObj)

public:
    explicit GameObj(const GameObjBehaviour& behaviour) : behaviour_(&behaviour) {}
    ~GameObj() override = default;
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // The class's record body; GameObj itself stores nothing.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // After the whole map is read: stored indices become pointers into the
    // current lists.
    virtual void Link() = 0;
    // When a game stops: puts back the stored state of objects whose run-time
    // state differs from it. Pointers stay pointers.
    virtual void Unlink() {}
    // Appends the object to / takes it out of the current sub-map's list of
    // its kind (without deleting it).
    virtual void AddToMap() {}
    virtual void RemoveFromMap() {}
    // Copies attributes of another object of the same kind: part 1 geometry,
    // 2 geometry and appearance, 3 everything. A null source sets defaults.
    virtual void CopyFrom(const GameObj* /*source*/, int /*part*/) {}
    // A new object of the same class: with flags & 0x20 a copy of part
    // flags & 15 of this one, else one with the defaults.
    virtual GameObj* Clone(uint32_t flags) const = 0;
    // With flag 4 by (dx, dz), else to (dx, dz), in whole map units.
    virtual void Move(int32_t /*dx*/, int32_t /*dz*/, uint32_t /*flags*/) {}
    // True when the object refers to the picture, directly or through its effects.
    virtual bool Uses(const Texture* /*resource*/) const { return false; }
    // Draws the object in the editor's 2-D map view.
    virtual void DrawInMap(MapDraw& /*dc*/, int /*mode*/) const {}

    const GameObjBehaviour& Behaviour() const { return *behaviour_; }
    void BuildTable(void* context) { behaviour_->BuildTable(this, context); }
    // The class's handler, called directly: no hooks, no game-mode test.
    int HandleMessage(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
        return behaviour_->HandleMessage(this, message, p1, p2);
    }

    // The only way the engine hands a message to an object: nothing happens
    // unless GameMode is 1; then the object's hooks fire and its handler runs.
    // A null object receives nothing.
    // The hooks fire through NotifyHooks (engine/events/hooks.h).
    static int SendMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2 p2);

protected:
    // Finishes Clone: fresh is a new object of this class.
    GameObj* CloneInto(GameObj* fresh, uint32_t flags) const;

private:
    const GameObjBehaviour* behaviour_;
};
