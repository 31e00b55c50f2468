// Shots and lines of sight at the edge of the block map (the compiled-map
// cases are with the editor core's tests).
#include "engine/combat/shottrace.h"

#include "combatworld.h"
#include "foundation/fixed.h"

namespace {

using combatworld::CombatWorld;

class GridEdge : public CombatWorld {};

TEST_F(GridEdge, AShotLeavingTheGridIsAHitWithNoPoint) {
    // The block map has no walls: every shot runs off its edge.
    Decoration* shooter = AddTarget(100, 100, 40);  // 60 high: the eye is 15 up
    struct Case {
        int32_t heading, pitch;
    } cases[] = {{0, 0}, {300, 0}, {700, 1000}, {512, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ASSERT_EQ(TraceShot(shooter, c.heading, c.pitch), 1);
        EXPECT_EQ(LastTrace.hitWall, nullptr);
        EXPECT_EQ(LastTrace.hitThing, nullptr);
        // The puff stands 8 units behind the shooter along the aim.
        EXPECT_EQ(LastTrace.x, shooter->x - 8 * CosTable[c.heading]);
        EXPECT_EQ(LastTrace.z, shooter->z - 8 * SinTable[c.heading]);
        EXPECT_EQ(LastTrace.y, (55 << 16) - 8 * SinTable[c.pitch]);
    }
}

TEST_F(GridEdge, ALineOfSightOffTheGridIsBlocked) {
    Decoration* inside = AddTarget(100, 100);
    Decoration* beyond = AddThing(5000, 100);
    Decoration* near = AddThing(300, 300);
    EXPECT_EQ(LineBlocked(inside, near), 0);
    EXPECT_EQ(LineBlocked(inside, beyond), 1);
    EXPECT_EQ(LineBlocked(inside, nullptr), 1);
}

}  // namespace
