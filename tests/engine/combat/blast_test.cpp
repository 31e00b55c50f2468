// Blast damage: reach and strength by distance, who is blasted, and blasts
// that set off further blasts.
#include "engine/combat/shottrace.h"

#include "combatworld.h"

namespace {

using combatworld::CombatWorld;
using combatworld::Target;

class Blast : public CombatWorld {
protected:
    Blast() {
        source = AddThing(300, 300, 38);
        // Out of every blast's reach unless a test moves it.
        player->x = -900 << 16;
        player->z = -900 << 16;
    }
    Decoration* source = nullptr;
};

TEST_F(Blast, DamageFallsWithDistanceToNothingBeyondRadiusPlus70) {
    struct Case {
        const char* name;
        int32_t dx, dz, dy;
        int32_t radius, power;
        int32_t damage;  // -1: out of reach
    } cases[] = {
        {"a rocket at the spot", 0, 0, 0, 256, 55, 71},
        {"a rocket at 256", 256, 0, 0, 256, 55, 16},
        {"a rocket at 326", 0, 326, 0, 256, 55, 1},
        {"a rocket at 327", 327, 0, 0, 256, 55, -1},
        {"height counts as the third axis", 0, 0, 256, 256, 55, 16},
        {"diagonal: the larger plus half the smaller", 200, 100, 0, 256, 55, 17},
        {"a strong rocket at the spot", 0, 0, 0, 256, 400, 510},
        {"a bomb at the spot", 0, 0, 0, 512, 800, 910},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target* t = AddTarget(300 + c.dx, 300 + c.dz, 38 + c.dy);
        EXPECT_EQ(DoBlastDamage(source, c.radius, c.power, 2), c.damage >= 0 ? 1 : 0);
        EXPECT_EQ(t->Damage(), c.damage >= 0 ? c.damage : 0);
        t->UnlinkFromRoom();
        t->UnlinkFromBlockMap();
    }
}

TEST_F(Blast, ReachesActorsOfTheNineCellsAndThePlayerOnly) {
    Target* actor = AddTarget(350, 300);
    Target* decoration = AddTarget(320, 300);
    decoration->role = 3;  // a plain game object
    Target* twoCellsAway = AddTarget(300 + 512, 300);
    player->x = 400 << 16;
    player->z = 300 << 16;
    EXPECT_EQ(DoBlastDamage(source, 256, 55, 2), 1);
    EXPECT_GT(actor->Damage(), 0);
    EXPECT_EQ(decoration->Damage(), 0);
    EXPECT_EQ(twoCellsAway->Damage(), 0);
    EXPECT_EQ(PlayerDamage(), (256 - 100 + 70) * 55 / 256 + 1);
    // Reach without mode 2 hurts no one.
    EXPECT_EQ(DoBlastDamage(source, 256, 55, 0), 1);
    EXPECT_EQ(PlayerDamage(), 49);
}

TEST_F(Blast, ThingsThatLeaveTheirCellWhenHitDoNotCutTheWalkShort) {
    std::vector<Target*> inCell;
    for (int i = 0; i < 3; ++i) {
        inCell.push_back(AddTarget(310 + 10 * i, 300));
        inCell.back()->mortal = true;
        inCell.back()->hitPoints = 1;
    }
    DoBlastDamage(source, 256, 55, 2);
    for (Target* t : inCell) {
        EXPECT_EQ(t->received.size(), 1u);
        EXPECT_EQ(t->deaths, 1);
    }
}

TEST_F(Blast, MinesBlownUpInABlastBlastInTurnAndDieOnce) {
    Target* a = AddTarget(300, 300);
    Target* b = AddTarget(400, 300);
    for (Target* m : {a, b}) {
        m->mortal = m->mine = true;
        m->hitPoints = 15;
    }
    player->x = 500 << 16;
    player->z = 300 << 16;
    EXPECT_EQ(DoBlastDamage(source, 256, 55, 2), 1);
    EXPECT_EQ(a->deaths, 1);
    EXPECT_EQ(b->deaths, 1);
    // Each mine was hit by the first blast only: the other's blast came
    // after it had left its cell.
    EXPECT_EQ(a->received.size(), 1u);
    EXPECT_EQ(b->received.size(), 1u);
    // The player: the first blast at 200, a's at 200, b's at 100.
    EXPECT_EQ(PlayerDamage(), 28 + 62 + 111);
    EXPECT_EQ(DroppedBlasts, 0u);
    // The next blast starts afresh.
    Target* c = AddTarget(300, 300);
    EXPECT_EQ(DoBlastDamage(source, 256, 55, 2), 1);
    EXPECT_EQ(c->Damage(), 71);
}

TEST_F(Blast, TheSourcesSubMapListsArePutBack) {
    Target* t = AddTarget(300, 300);
    RoomFile* rooms = CurrentRooms;
    BlockMap* cells = CurrentBlockMap;
    DoBlastDamage(source, 256, 55, 2);
    EXPECT_EQ(t->Damage(), 71);
    EXPECT_EQ(CurrentRooms, rooms);
    EXPECT_EQ(CurrentBlockMap, cells);
}

}  // namespace
