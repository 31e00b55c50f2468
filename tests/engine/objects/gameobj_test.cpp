/*
 * Checks which parts of an object Clone copies for given flags, and that SendMessage hands both
 * parameters to the receiver unchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/player.h"
#include "support/mapfakes.h"

namespace {

class GameObjTest : public fakes::MapTest {};

TEST_F(GameObjTest, CloneCopiesThePartItIsAskedFor) {
    Player p;
    p.x = 1 << 16;
    p.z = 2 << 16;
    p.y = 3 << 16;
    p.light = -5;
    p.attr = 7;
    // Bit 0x20 must be set for anything to be copied, and the low bits choose how much: 0x21 takes
    // x and z but leaves y at 0, while 0x22 adds y, light and attr.
    struct Case {
        uint32_t flags;
        int32_t x, z, y, light;
        uint8_t attr;
    };
    const Case cases[] = {
        {0x00, 0, 0, 0, 0, 0},                            // defaults
        {0x21, 1 << 16, 2 << 16, 0, 0, 0},                // geometry only
        {0x22, 1 << 16, 2 << 16, 3 << 16, -5, 7},         // geometry and appearance
        {0x23, 1 << 16, 2 << 16, 3 << 16, -5, 7},         // everything
        {0x24, 0, 0, 0, 0, 0},                            // part 4 copies nothing
        {0x01, 0, 0, 0, 0, 0},                            // without 0x20 no copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        std::unique_ptr<GameObj> o(p.Clone(c.flags));
        auto* q = dynamic_cast<Player*>(o.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(&q->Behaviour(), &p.Behaviour());
        EXPECT_EQ(q->x, c.x);
        EXPECT_EQ(q->z, c.z);
        EXPECT_EQ(q->y, c.y);
        EXPECT_EQ(q->light, c.light);
        EXPECT_EQ(q->attr, c.attr);
        // The player bit is set even on a clone that copied nothing.
        EXPECT_EQ(q->role & 0x80, 0x80);
    }
}

TEST_F(GameObjTest, MessageParametersCarryAPointerAndANegativeNumber) {
    fakes::FakeRoom r;
    GameMode = 1;
    int marker = 0;
    // The second parameter must be wide enough for a pointer, and the first must keep its sign.
    EXPECT_EQ(GameObj::SendMessage(&r, Hit, -20, reinterpret_cast<intptr_t>(&marker)), 1);
    ASSERT_EQ(fakes::Log().size(), 1u);
    EXPECT_EQ(fakes::Log()[0].p1, -20);
    EXPECT_EQ(reinterpret_cast<int*>(fakes::Log()[0].p2), &marker);
}

}  // namespace
