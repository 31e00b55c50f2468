/*
 * Defines two passive actors, the mine and the shooting target, and creates actors from kind
 * numbers. Activate sets their hit points after the base class has run, and AfterDeath carries out
 * the blast or the message.
 */
#include "engine/objects/targets.h"

#include "engine/combat/shoot.h"
#include "engine/combat/shottrace.h"
#include "engine/game/controlpanel.h"
#include "engine/objects/cannon.h"
#include "engine/objects/flyers.h"
#include "engine/objects/playership.h"
#include "engine/objects/walker.h"
#include "engine/pictures/txload.h"

WR_STREAMABLE_IMPL(Mine, 0);
WR_STREAMABLE_IMPL(Target, 0);

GameObj* Mine::Clone(uint32_t flags) const { return CloneInto(new Mine(), flags); }
GameObj* Target::Clone(uint32_t flags) const { return CloneInto(new Target(), flags); }

void Mine::Activate() {
    AiAnim::Activate();
    hitPoints = 15;
}

// The blast of a mine that dies in another blast is queued by the blast
// code and dealt after the one under way.
void Mine::AfterDeath() { DoBlastDamage(this, BlastRadius, BlastPower, 2); }

void Target::Activate() {
    AiAnim::Activate();
    hitPoints = 25;
}

void Target::AfterDeath() { CurrentPanel->ShowMessage("Target Destroyed"); }

namespace {

// Position, sub-map and sprite are filled in before Activate runs. Note the parameter order x, z,
// y; a null sprite becomes DefaultSprite.
Decoration* MakeMine(int32_t x, int32_t z, int32_t y, uint8_t subMap, Sprite* sprite) {
    auto* m = new Mine();
    m->x = x;
    m->z = z;
    m->y = y;
    m->subMap = subMap;
    m->sprite = sprite ? sprite : DefaultSprite;
    m->Activate();
    return m;
}

}  // namespace

void InstallActors() { MakeLandedMine = &MakeMine; }

// The numbers must agree with GetKind of the classes, such as 5 for Mine. An unknown kind gives
// null, which callers have to expect.
AiAnim* NewActor(int32_t kind) {
    switch (kind) {
        case 1: return new Cannon();
        case 2: return new Ship();
        case 3: return new Walker();
        case 4: return new Hover();
        case 5: return new Mine();
        case 6: return new Target();
        case 7: return new PlayerShip();
        default: return nullptr;
    }
}
