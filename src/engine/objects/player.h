// The player: the map's start player and the game's live player.
#pragma once

#include "engine/objects/thing.h"

class Player : public Thing {
    WR_STREAMABLE(Player)

public:
    // Draws nothing, handles no message.
    static const GameObjBehaviour Table;

    Player();
    explicit Player(const GameObjBehaviour& behaviour);

    void Link() override {}
    GameObj* Clone(uint32_t flags) const override;

    // Back to the start state: position 0, the player's role bit (0x80) set.
    void Init();
    // Makes this the CurrentPlayer (engine/map/current.h).
    void UpdateCamera();
};
