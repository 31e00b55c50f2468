/*
 * Checks what the editor shows for a thing and what happens when its type is changed. The view
 * turns the role, attribute and level bytes into list selections, with -1 for a byte that fits no
 * entry. A type change either rewrites the role in place or builds a thing of another class, and
 * then the pointers held elsewhere must follow to the new one.
 */
#include "editcore/objectmodel.h"

#include <gtest/gtest.h>

#include "editcore/editworld.h"
#include "editcore/hookmodel.h"
#include "editcore/objwatch.h"
#include "engine/objects/cannon.h"
#include "engine/objects/decoration.h"
#include "engine/objects/walker.h"

namespace {

using ObjectModelTest = EditWorld;

// Types run from 0 to 9; -1 and 10 stand just outside and must give empty lists. An attribute
// equal to the list size, such as 18 of 18, must give no amounts.
TEST(ThingTables, AttributeAndAmountLists) {
    struct Case {
        int32_t type, attr;
        size_t attrs;
        const char* firstAmount;  // nullptr: no amounts
    } cases[] = {
        {0, 0, 18, "10"},       {0, 7, 18, "50"},       {0, 13, 18, "3"},     {0, 15, 18, nullptr},
        {0, 17, 18, "3"},       {0, 18, 18, nullptr},   {1, 3, 7, "10"},      {1, 6, 7, "3"},
        {2, 0, 1, nullptr},     {3, 7, 8, "Pistol"},    {3, 8, 8, nullptr},   {4, 0, 4, "Laser"},
        {5, 2, 4, "Pistol"},    {6, 0, 4, nullptr},     {9, 1, 2, nullptr},   {-1, 0, 0, nullptr},
        {10, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " attr " << c.attr);
        EXPECT_EQ(ThingAttrNames(c.type).size(), c.attrs);
        const auto& amounts = ThingAmountNames(c.type, c.attr);
        if (c.firstAmount) {
            // Stops the test here if the list is empty, because the next check reads its first
            // entry.
            ASSERT_FALSE(amounts.empty());
            EXPECT_EQ(amounts[0], c.firstAmount);
        } else {
            EXPECT_TRUE(amounts.empty());
        }
    }
    EXPECT_EQ(ThingAttrNames(0)[8], "Ammo Shotgun ");
    EXPECT_EQ(ThingAmountNames(3, 0).size(), 10u);
}

TEST_F(ObjectModelTest, ViewShowsTheThingsOwnListsWithOutOfRangeBytes) {
    Thing* t = NewThing(10, 20);
    auto* d = dynamic_cast<Decoration*>(t);
    ASSERT_TRUE(d);
    struct Case {
        const char* name;
        uint8_t role, attr, level;
        int32_t type, attrSel, amountSel;
        size_t amounts;
    } cases[] = {
        {"walk health 100", 1, 0, 3, 0, 0, 3, 6},
        {"walk key has no amount", 1, 14, 2, 0, 14, -1, 0},
        {"attr past the list", 1, 200, 0, 0, -1, -1, 0},
        {"level past the list", 2, 4, 7, 1, 4, -1, 7},
        {"class 0", 0, 0, 0, -1, -1, -1, 0},
    };
    // The type is the role less one, so role 0 gives -1. A level of 7 in a list of 7 amounts
    // selects nothing, as the last index is 6, yet the list itself is still offered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d->role = c.role;
        d->attr = c.attr;
        d->level = c.level;
        d->sprite = nullptr;  // no sprite: the lists are still this thing's
        const ThingView v = ViewThing(*t);
        EXPECT_EQ(v.type, c.type);
        EXPECT_EQ(v.attr, c.attrSel);
        EXPECT_EQ(v.amount, c.amountSel);
        EXPECT_EQ(v.amounts.size(), c.amounts);
        EXPECT_EQ(v.sprite, "---");
    }
}

TEST_F(ObjectModelTest, TypeChangeKeepsOrReplacesTheThing) {
    Thing* t = NewThing(30, 40);
    t->role = 1;
    t->light = 9;
    t->y = 12 << 16;
    Room* r = NewRoom(0, 128);
    EventHook h;
    h.source = t;
    h.target = r;
    map->hooks.Add(h);
    Selection.AddUnique(t, 3, 0);
    ChainSource = t;
    WatchedObject inspected([](const GameObj* o) { return dynamic_cast<const Thing*>(o) != nullptr; });
    inspected.Set(t);

    // Types 0 to 2 share the decoration class, so going from role 1 to role 2 keeps the pointer.
    EXPECT_EQ(ChangeThingType(*map, t, 1), t);  // decoration stays: role 2
    EXPECT_EQ(t->role & 3, 2);
    EXPECT_EQ(ChangeThingType(*map, t, 1), t);
    // A cannon is another class, so the thing is replaced. From here t serves for comparing
    // addresses and must not be read.
    Thing* cannon = ChangeThingType(*map, t, 3);
    ASSERT_NE(cannon, t);
    EXPECT_TRUE(dynamic_cast<Cannon*>(cannon));
    EXPECT_EQ(cannon->x >> 16, 30);
    EXPECT_EQ(cannon->light, 9);
    EXPECT_EQ(cannon->y >> 16, 12);
    EXPECT_EQ(cannon->role, 4);
    // The hook, the chain source, the watched object and the sub-map's list must each name the
    // cannon; one left behind would point at the replaced thing.
    EXPECT_EQ(map->hooks[0].source, cannon);
    EXPECT_EQ(ChainSource, cannon);
    EXPECT_EQ(inspected.Get(), cannon);
    ASSERT_EQ(Sub().things.Count(), 1u);
    EXPECT_EQ(Sub().things[0], cannon);
    EXPECT_EQ(ChangeThingType(*map, cannon, 3), cannon);  // same kind
    Thing* walker = ChangeThingType(*map, cannon, 5);
    EXPECT_TRUE(dynamic_cast<Walker*>(walker));
    Thing* back = ChangeThingType(*map, walker, 2);
    EXPECT_EQ(back->GetKind(), 0);
    EXPECT_EQ(back->role, 3);
    EXPECT_EQ(ThingTypeIndex(*back), 2);
    EXPECT_TRUE(Sub().IsModified());
    // Cleared so that it does not go on pointing at a thing of this map after the test.
    ChainSource = nullptr;
}

}  // namespace
