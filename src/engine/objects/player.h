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
class ShipControls;
class Sprite;

// Added to the heading for the view only (looking aside); reset by Init.
extern int32_t LookOffset;
// The thrown detonator charge waiting to be fired; set by the shots when a
// charge lands, cleared when it goes off or is picked up again.
extern Decoration* ArmedDetonator;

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
    // From the map's start player: x, z, y, heading, pitch and sub-map; no
    // keys. Fresh (a new game or a restart) also gives health 100 and
    // armor 20.
    void CopyStart(const Player& start, bool fresh);
    // Makes this the CurrentPlayer and publishes its eye as TheCamera: a
    // quarter of the body height above the centre, the view angle
    // (heading + look offset) and the pitch.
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

    int32_t speed = 0;
    int32_t health = 100;
    int32_t armor = 20;
    uint32_t keys = 0;  // bit 0 red, bit 1 green, bit 2 blue
    MovableDecor* ship = nullptr;
    HeldWeapons* handWeapons = nullptr;
    HeldWeapons* throwWeapons = nullptr;

private:
    void NewBody();
    std::unique_ptr<Sprite> body_;
};
