// The player: the thing the user steers.
//
// A map stores one Player as its start position; a game runs a separate live
// player copied from it (CopyStart). UpdateCamera publishes a player's eye as
// the camera the renderer draws from and makes it the CurrentPlayer.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/objects/decoration.h"

class HeldWeapons;
struct JoyReading;
class ShipControls;
class Sprite;

// Added to the heading for the view only (looking aside); reset by Init.
extern int32_t LookOffset;
// The thrown detonator charge waiting to be fired; set by the shots when a
// charge lands, cleared when it goes off or is picked up again.
extern Decoration* ArmedDetonator;
// Ticks of upward push left in a jump.
extern int32_t JumpCounter;
// The downward speed handed to the move: 10 at level start, 20 on the
// ground, growing by 2 a tick up to 35 while falling; 0 in the edit mode
// with gravity off.
extern int32_t FallSpeed;
// The body height when standing (crouching lowers the body from it).
extern int32_t StandingHeight;
// The heading and pitch deltas of the last tick on foot (keys and joystick,
// after the Shift doubling), which spread the chaingun's shots.
extern int32_t LastTurn;
extern int32_t LastPitchChange;

// Makes the game input's calls into the player (its tick, the dead test, the
// panel redraw) go to the CurrentPlayer. Run once at start-up.
void InstallPlayerInputHooks();

class Player : public MovableDecor {
    WR_STREAMABLE(Player)

public:
    // Body sizes on foot: the collision radius and the standing height.
    static constexpr int32_t BodyWidth = 40;
    static constexpr int32_t BodyHeight = 76;

    // Draws nothing; Hit hurts the player.
    static const GameObjBehaviour Table;
    static int HandleMessage(GameObj* player, uint32_t message, MsgParam1 p1, MsgParam2 p2);
    using GameObj::HandleMessage;
    // The object's table, not Decoration's static one.
    using GameObj::Behaviour;

    // The start state (Init) with a bare body 40 wide and 76 high. Building a
    // player does not publish it; UpdateCamera does.
    Player();
    explicit Player(const GameObjBehaviour& behaviour);
    ~Player() override;

    // The record (version 1): x, y, z (16.16), heading, pitch as i32; from
    // version 1 the four flag bytes and the sub-map as u8. Role becomes the
    // player's 0x80 whatever the file holds; version 0 starts in sub-map 0
    // with attr and options 0. A sub-map past the 8 slots or a pitch outside
    // -1023..1023 is refused. All or nothing; the body is renewed.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    // Fits the height into the player's room, when it has one.
    void Link() override;
    GameObj* Clone(uint32_t flags) const override;
    // The MovableDecor copy; the body stays the player's own.
    void CopyFrom(const GameObj* source, int part) override;

    // Position, heading, pitch, sub-map, ship and speed 0, look offset 0, the
    // player's role bit set.
    void Init();
    // From the map's start player: x, z, y, heading, pitch and sub-map (0
    // when the map lacks it); no keys. Fresh (a new game or a restart) also
    // gives health 100, armor 20 and both weapon states reset with weapon 0
    // chosen; otherwise only their last-shot times are cleared, so weapons
    // and ammunition carry over.
    void CopyStart(const Player& start, bool fresh);
    // Places the player at (x, y, z) in whole units with the heading, pitch
    // (both reduced to 0..1023) and sub-map, and publishes its camera.
    void SetPosition(int32_t px, int32_t py, int32_t pz, int32_t h, int32_t p, int32_t sub);
    // Makes this the CurrentPlayer and publishes its eye as TheCamera: a
    // quarter of the body height above the centre, the view angle
    // (heading + look offset) and the pitch. The camera's derived values are
    // computed afresh when another player published it last.
    void UpdateCamera();

    // The body's height (crouching lowers it).
    int32_t BodyHeightNow() const;

    // A game starts: an index above 0 becomes the sub-map (a sub-map the map
    // does not have becomes 0), then the room there and the height on its
    // floor. The player stands in no room list and no block-map cell.
    void StartGame(int32_t subMapIndex) override;
    void EndGame() override;
    // The room of the player's sub-map at its position (not linked to it).
    Room* FindRoom();

    // A thing the player touched: true when it is taken (the caller removes
    // it). Shows what was taken and mixes the pick-up sound.
    bool PickUp(Decoration& thing);
    // The pick-up amount of a kind at a level; 0 for other kinds and for a
    // level past the kind's table.
    static int32_t PickUpAmount(int32_t kind, int32_t level);
    // Key 1..3 (red, green, blue); without it the panel shows "Needs %s key".
    // No key in a ship; 0 and numbers above 3 name no key.
    bool HasKey(int key);
    // Damage: the hit sound, then (with DamageOn) the ship's damage, or half
    // to armor and half to health while armor lasts, all to health without.
    void TakeHit(int32_t damage);

    // The boarded ship's controls, when the ship offers them.
    ShipControls* Ship() const;

    // At game start: no detonator, speed, jump or ship; the camera published
    // afresh; the body for walking; look offset 0; the panel drawn; fall
    // speed 10; the standing height taken from the body.
    void StartLevel();
    // The body and panel of the vehicle: in a ship 80 wide, speed 0, the ship
    // panel; on foot 40 wide, the robot panel.
    void SetVehicle();
    void UpdatePanel();
    // One game tick: in game mode 1 ShipUpdate in a ship, else WalkUpdate;
    // in game mode 2 EditUpdate; then the heading display. Returns 0.
    int Update(int32_t argument) override;
    void WalkUpdate();
    void ShipUpdate();
    void EditUpdate();
    void SelectWeapons();
    void FireHand();
    void FireThrow();
    // Boards the ship in reach / leaves the ship where the player stopped
    // (only when stopped).
    void BoardShip();
    void LeaveShip();
    bool IsDead() const;
    // One tick of the death sequence: sinks 6 units and tilts the view down
    // to -128.
    void DyingStep();

    int32_t speed = 0;
    int32_t health = 100;
    int32_t armor = 20;
    uint32_t keys = 0;  // bit 0 red, bit 1 green, bit 2 blue
    MovableDecor* ship = nullptr;
    HeldWeapons* handWeapons = nullptr;
    HeldWeapons* throwWeapons = nullptr;

private:
    void NewBody();
    // What walking and flying begin with: the joystick's fire buttons,
    // boarding or leaving, looking aside, weapon choice.
    void FirstKeys(const JoyReading& stick);
    // Once-per-press state of the keys that act once per press.
    struct PressLatch {
        bool armed = true;
        bool Pressed(int32_t held);
    };
    PressLatch lookLeft_, lookRight_, enter_;
    std::unique_ptr<Sprite> body_;
};
