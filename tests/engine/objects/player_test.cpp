/*
 * Checks how a Player is stored, read, copied, reset and turned into the global camera. Record
 * writes a player through the real stream operator, while Hand builds the same bytes field by
 * field, so tests can compare the two or feed in damaged input. UpdateCamera combines the player's
 * position and angles with the global LookOffset and publishes the result in TheCamera and
 * CurrentPlayer. The fixture resets these globals so that no view carries over.
 */
#include "engine/objects/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"

namespace {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        ResetCurrentLists();
        TheCamera = Camera{};
        LookOffset = 0;
    }
    void TearDown() override {
        ResetCurrentLists();
        LookOffset = 0;
    }

    static std::vector<uint8_t> Record(Player& p) {
        obstream os;
        os << p;
        return os.Bytes();
    }

    // Lays a record out as class id, version byte, 32-bit numbers, then single bytes. Version 1
    // has x, y, z, heading and pitch, followed by state, role, attr, options and subMap; version 0
    // ends after the numbers.
    static std::vector<uint8_t> Hand(uint8_t version, std::vector<int32_t> ints, std::vector<uint8_t> bytes) {
        obstream os;
        os.WriteU16(static_cast<uint16_t>(Player::Class.id));
        os.WriteU8(version);
        for (int32_t v : ints) os.WriteS32(v);
        for (uint8_t b : bytes) os.WriteU8(b);
        return os.Bytes();
    }
};

TEST_F(PlayerTest, RecordKeepsPositionViewAndFlagsAndAlwaysMarksThePlayer) {
    Player p;
    p.x = 3 << 16;
    p.y = -(5 << 16);
    p.z = 0x12345;
    p.heading = 700;
    p.pitch = 950;
    p.state = 1;
    p.attr = 7;
    p.options = 2;
    p.subMap = 3;
    const std::vector<uint8_t> bytes = Record(p);
    // 3 bytes of id and version, 20 of numbers and 5 single bytes make 28.
    EXPECT_EQ(bytes.size(), 3u + 5 * 4 + 5);
    EXPECT_EQ(bytes, Hand(1, {3 << 16, -(5 << 16), 0x12345, 700, 950}, {1, 0x80, 7, 2, 3}));

    std::vector<uint8_t> foreignRole = bytes;
    // Offset 24 is the role byte. Reading ignores its value and sets 0x80, so writing the player
    // again gives the original bytes.
    foreignRole[3 + 20 + 1] = 0x05;
    Player q;
    ibstream is(foreignRole);
    is >> q;
    EXPECT_EQ(q.role, 0x80);
    EXPECT_EQ(Record(q), bytes);
    ASSERT_NE(q.sprite, nullptr);
    EXPECT_EQ(q.sprite->width, 40);
    EXPECT_EQ(q.sprite->height, 76);
}

TEST_F(PlayerTest, VersionZeroStartsInSubMapZero) {
    Player p;
    // Fields missing from version 0 must be set to 0, so they start out with other values here.
    p.subMap = 5;
    p.attr = 9;
    p.options = 9;
    ibstream is(Hand(0, {1, 2, 3, 4, 5}, {}));
    is >> p;
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    EXPECT_EQ(p.heading, 4);
    EXPECT_EQ(p.pitch, 5);
    EXPECT_EQ(p.subMap, 0);
    EXPECT_EQ(p.attr, 0);
    EXPECT_EQ(p.options, 0);
    EXPECT_EQ(p.role, 0x80);
    EXPECT_TRUE(is.AtEnd());
}

TEST_F(PlayerTest, BadRecordsAreRefusedAndLeaveThePlayerAsItWas) {
    Player p;
    p.x = 77;
    p.subMap = 1;
    const std::vector<uint8_t> before = Record(p);
    const std::vector<std::vector<uint8_t>> bad = {
        Hand(1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 8}),     // sub-map past the 8 slots
        Hand(1, {0, 0, 0, 0, 1024}, {0, 0, 0, 0, 0}),  // pitch
        Hand(1, {0, 0, 0, 0, -5000}, {0, 0, 0, 0, 0}),
    };
    for (const auto& b : bad) {
        ibstream is(b);
        EXPECT_THROW(is >> p, XStrmObj);
        // A refused record must not change anything, so values can be taken over only after the
        // whole record has been read and checked.
        EXPECT_EQ(Record(p), before);
    }
    const std::vector<uint8_t> good = Hand(1, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 1});
    // Cuts the record at each length from 0 to 27 bytes; wherever it ends, reading has to throw.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        ibstream is(good.data(), cut);
        EXPECT_THROW(is >> p, XStrmObj);
        EXPECT_EQ(Record(p), before);
    }
}

TEST_F(PlayerTest, CopyStartTakesThePositionAndResetsOnAFreshStart) {
    Player start;
    start.x = 1 << 16;
    start.y = 2 << 16;
    start.z = 3 << 16;
    start.heading = 512;
    start.pitch = 10;
    start.subMap = 2;
    Player live;
    live.keys = 7;
    live.health = 40;
    live.armor = 3;
    live.CopyStart(start, false);
    EXPECT_EQ(live.x, 1 << 16);
    EXPECT_EQ(live.y, 2 << 16);
    EXPECT_EQ(live.z, 3 << 16);
    EXPECT_EQ(live.heading, 512);
    EXPECT_EQ(live.pitch, 10);
    EXPECT_EQ(live.subMap, 2);
    // Keys belong to one map and are dropped on both kinds of start; health and armor are reset
    // only on a fresh one.
    EXPECT_EQ(live.keys, 0u);
    EXPECT_EQ(live.health, 40);  // the next map of a running game
    EXPECT_EQ(live.armor, 3);
    live.CopyStart(start, true);
    EXPECT_EQ(live.health, 100);
    EXPECT_EQ(live.armor, 20);
}

TEST_F(PlayerTest, UpdateCameraPublishesTheEye) {
    Player p;
    p.x = (100 << 16) + 0x8000;
    p.z = -(20 << 16);
    p.y = 30 << 16;
    p.heading = 1000;
    p.pitch = 40;
    LookOffset = 64;
    p.UpdateCamera();
    EXPECT_EQ(CurrentPlayer, &p);
    const Camera& c = TheCamera;
    EXPECT_EQ(c.eyeX, 100);
    EXPECT_EQ(c.eyeXFixed, (100 << 16) + 0x8000);
    EXPECT_EQ(c.eyeZ, -20);
    // 76 * 0x4000 is 19 whole units in 16.16 fixed point, so the eye is at 30 + 19 = 49.
    EXPECT_EQ(c.eyeYFixed, (30 << 16) + 76 * 0x4000);  // a quarter of the body above the centre
    EXPECT_EQ(c.eyeY, 49);
    // Angles run from 0 to 1023 for a full turn: 1000 + 64 wraps to 40.
    const int view = (1000 + 64) & 1023;
    EXPECT_EQ(c.viewAngle, view);
    EXPECT_EQ(c.viewSin, SinTable[view]);
    EXPECT_EQ(c.viewCos, CosTable[view]);
    EXPECT_EQ(c.negSin, SinTable[(-view) & 1023]);
    EXPECT_EQ(c.leftCos, CosTable[(view + 256) & 1023]);
    EXPECT_EQ(c.rightSin, SinTable[(view - 256) & 1023]);
    EXPECT_EQ(c.backCos, CosTable[(view + 512) & 1023]);
    EXPECT_EQ(c.skyOffset, view * 1800 >> 10);
    EXPECT_EQ(c.pitch, 40);
    EXPECT_EQ(c.skyPitch, 40 * 1800 / 1024);
    EXPECT_EQ(c.pitchTan, TanTable[40]);
    EXPECT_EQ(c.pitchTan8, TanTable[40] << 8);
    EXPECT_EQ(c.centreRow, ((SinTable[40] << 8) >> 19) + 120);

    // A new view is computed when the angle changes, a new pitch when it does.
    p.heading = -5;  // indexes the tables masked
    p.pitch = -30;
    LookOffset = 0;
    p.UpdateCamera();
    // -5 & 1023 is 1019, so negative headings still index the tables correctly.
    EXPECT_EQ(c.viewAngle, 1019);
    EXPECT_EQ(c.viewSin, SinTable[1019]);
    // -54000 / 1024 is -52.7 and gives -52; a right shift would give -53.
    EXPECT_EQ(c.skyPitch, -30 * 1800 / 1024);  // toward zero
    EXPECT_EQ(c.pitchTan, TanTable[1024 - 30]);
    EXPECT_EQ(c.centreRow, ((SinTable[1024 - 30] * 256) >> 19) + 120);

    // A pitch at a quarter turn saturates the shifted tangent.
    p.pitch = 256;
    p.UpdateCamera();
    EXPECT_EQ(c.pitchTan8, INT32_MAX);
}

TEST_F(PlayerTest, InitPutsThePlayerBackAtTheStart) {
    Player p;
    p.x = 5;
    p.heading = 9;
    p.pitch = 9;
    p.subMap = 3;
    p.speed = 20;
    p.role = 0;
    // LookOffset is global and not part of the player, but Init has to clear it too, or the view
    // would start turned.
    LookOffset = 128;
    p.Init();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.heading, 0);
    EXPECT_EQ(p.pitch, 0);
    EXPECT_EQ(p.subMap, 0);
    EXPECT_EQ(p.speed, 0);
    EXPECT_EQ(p.role, 0x80);
    EXPECT_EQ(LookOffset, 0);
}

TEST_F(PlayerTest, ACloneHasABodyOfItsOwn) {
    auto* p = new Player;
    std::unique_ptr<GameObj> copy(p->Clone(0x23));
    auto* q = dynamic_cast<Player*>(copy.get());
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q->sprite, p->sprite);
    // The original goes first: if the clone shared its sprite, the next line would read freed
    // memory.
    delete p;
    EXPECT_EQ(q->sprite->height, 76);
}

}  // namespace
