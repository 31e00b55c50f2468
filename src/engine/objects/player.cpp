#include "engine/objects/player.h"

#include "engine/map/current.h"

WR_STREAMABLE_IMPL(Player, 1);

namespace {
void DrawsNothing(GameObj*, void*) {}
int HandlesNothing(GameObj*, uint32_t, MsgParam1, MsgParam2) { return 0; }
}  // namespace

const GameObjBehaviour Player::Table{&DrawsNothing, &HandlesNothing};

Player::Player() : Player(Table) {}

Player::Player(const GameObjBehaviour& behaviour) : Thing(behaviour) { Init(); }

GameObj* Player::Clone(uint32_t flags) const { return CloneInto(new Player(Behaviour()), flags); }

void Player::Init() {
    x = y = z = 0;
    role |= 0x80;
}

void Player::UpdateCamera() { CurrentPlayer = this; }
