// The models behind the effect, flag, grid, angle, link and elevator dialogs.
#include <gtest/gtest.h>

#include "editcore/effectedit.h"
#include "editcore/elevatoredit.h"
#include "editcore/flagedit.h"
#include "editcore/mapedit.h"
#include "editworld.h"
#include "engine/events/hooks.h"
#include "engine/game/gamestate.h"
#include "engine/objects/elevator.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/walleffect.h"

namespace {

// The type packs two nibbles, the key in the high one and the kind in the low one: kind 1 with key
// 2 gives 0x21. A missing kind counts as 0, so key 1 alone gives 0x10.
TEST(EffectPacking, SwitchTypeRoundTrips) {
    struct Case {
        const char* name;
        SwitchChoice choice;
        uint8_t type;
    };
    const Case cases[] = {
        {"Toggle with green", {1, 2}, 0x21},
        {"OneShot with blue", {2, 3}, 0x32},
        {"Push with none", {0, 0}, 0x00},
        {"no selection adds nothing", {std::nullopt, 1}, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SwitchType(c.choice), c.type);
        const SwitchChoice back = SwitchChoiceOf(c.type);
        // The two fallbacks differ on purpose. A choice stored without a kind comes back as kind
        // 0, because the byte has no way to say "none selected"; falling back to -1 on the read
        // side makes an empty result fail instead of passing as 0.
        EXPECT_EQ(back.kind.value_or(-1), c.choice.kind.value_or(0));
        EXPECT_EQ(back.key, c.choice.key);
    }
    // A kind or key without a line shows no selection.
    const SwitchChoice odd = SwitchChoiceOf(0x57);
    EXPECT_FALSE(odd.kind);
    EXPECT_FALSE(odd.key);
    EXPECT_EQ(SwitchType(odd), 0);
}

// Speed sits in the low nibble and strength in the high one, so 0x32 is speed 2, strength 3.
// Unlike the switch type, a half without a selection is written as 1, not 0: setting 1 has
// strength 0, which matches no choice, and pressing OK turns it into 0x11. The setting can
// therefore change although the user picked nothing.
TEST(EffectPacking, FlashSettingRoundTrips) {
    struct Case {
        const char* name;
        uint32_t setting;
        std::optional<int> speed, strength;
        uint32_t afterOk;
    };
    const Case cases[] = {
        {"strength 3 speed 2", 0x32, 2, 3, 0x32},
        {"new flash light", 1, 1, std::nullopt, 0x11},
        {"both halves out of range", 0x55, std::nullopt, std::nullopt, 0x11},
        {"strength 4 speed 4", 0x44, 4, 4, 0x44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashChoice shown = FlashChoiceOf(c.setting);
        EXPECT_EQ(shown.speed, c.speed);
        EXPECT_EQ(shown.strength, c.strength);
        EXPECT_EQ(FlashSetting(shown), c.afterOk);
    }
    EXPECT_EQ(AnimationType(AnimationChoiceOf(WEAnimateTex::Explode)), WEAnimateTex::Explode);
    EXPECT_FALSE(AnimationChoiceOf(7));
    // No selection is stored as type 0, so an unlisted type such as 7 is not preserved through the
    // dialog.
    EXPECT_EQ(AnimationType(std::nullopt), 0);
}

TEST(EffectChain, ListsDeletesByLineAndIgnoresLinesPastTheEnd) {
    StdWall wall;
    wall.AddEffect(new WESwitch);
    wall.AddEffect(new WEFlashLight);
    wall.AddEffect(new WEScrollTex);
    EXPECT_EQ(EffectLines(wall), (std::vector<std::string>{"WESwitch", "WEFlashLight", "WEScrollTex"}));
    EXPECT_EQ(EffectAt(wall, 1), wall.effects->next);
    EXPECT_EQ(EffectAt(wall, 3), nullptr);
    EXPECT_FALSE(DeleteEffectAt(wall, 3));
    EXPECT_FALSE(DeleteEffectAt(wall, -1));
    EXPECT_TRUE(DeleteEffectAt(wall, 1));
    EXPECT_EQ(EffectLines(wall), (std::vector<std::string>{"WESwitch", "WEScrollTex"}));
    EXPECT_TRUE(DeleteEffectAt(wall, 0));
    EXPECT_EQ(EffectLines(wall), (std::vector<std::string>{"WEScrollTex"}));
    wall.DeleteEffects();
    EXPECT_TRUE(EffectLines(wall).empty());
    wall.DeleteEffects();  // Del All on an empty chain
    EXPECT_FALSE(DeleteEffectAt(wall, 0));

    Room room;
    room.AddEffect(new REFlashLight);
    room.AddEffect(new REFlashLight);
    EXPECT_EQ(EffectLines(room), (std::vector<std::string>{"REFlashLight", "REFlashLight"}));
    EXPECT_TRUE(DeleteEffectAt(room, 1));
    // Removing the tail must also clear the link in the node before it; otherwise the chain would
    // still lead to the deleted effect.
    EXPECT_EQ(room.effects->next, nullptr);
}

TEST(FlagBits, RoundTripsKeepTheBitsTheDialogDoesNotShow) {
    StdWall wall;
    wall.flags = 0x2F28;  // link bits, peg and "block sound"
    // The dialog's four bits live in bits 4 to 7 of the flags, so 0x2F28 reads as 2. Storing 0xF1
    // keeps just its low nibble, 1, and replaces the 2 with it, giving 0x2F18; the 8 below and the
    // 0x2F00 above stay.
    EXPECT_EQ(FlagBitsOf(wall), 0x2u);
    StoreFlagBits(wall, 0xF1);  // only bits 0..3 count for a wall
    EXPECT_EQ(wall.flags, 0x2F18u);

    Room room;
    room.flags = 0x3F05;  // floor and ceiling links, One Trigg
    StoreFlagBits(room, 0x0C);
    EXPECT_EQ(room.flags, 0x3FC5u);
    EXPECT_EQ(FlagBitsOf(room), 0xCu);

    Decoration thing;
    thing.options = 0xFF;
    // A decoration differs from walls and rooms: its whole options byte is shown, unshifted, so
    // all eight bits must survive the round trip.
    EXPECT_EQ(FlagBitsOf(thing), 0xFFu);
    StoreFlagBits(thing, FlagBitsOf(thing));
    EXPECT_EQ(thing.options, 0xFF);
    EXPECT_EQ(FlagNames(FlagKindOf(&room)).size(), 4u);
    EXPECT_EQ(FlagNames(FlagKindOf(&thing))[1], "Active from start");
}

TEST(AngleAndGrid, HeadingsAndLevels) {
    struct Case {
        int32_t heading;
        std::optional<int> button;
        int32_t afterOk;
    };
    // Headings are matched exactly: 892 selects button 3, while 896 selects none. With no button
    // checked the dialog yields 384, the same value as button 7, so an unmatched heading is
    // replaced on OK.
    const Case cases[] = {{256, 0, 256}, {0, 2, 0}, {892, 3, 892}, {896, std::nullopt, 384},
                          {100, std::nullopt, 384}, {384, 7, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(AngleButtonOf(c.heading), c.button);
        std::array<bool, 8> checked{};
        if (c.button) checked[*c.button] = true;
        EXPECT_EQ(AngleHeadingOf(checked), c.afterOk);
    }
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        std::array<bool, 8> checked{};
        // The optional is dereferenced unchecked, which relies on each level from 1 to 8 having a
        // radio button. Level 0 has none, and a dialog with nothing checked falls back to level 8.
        checked[*GridRadioOf(level)] = true;
        EXPECT_EQ(GridLevelOf(checked), level);
    }
    EXPECT_EQ(GridLevelOf({}), 8);
    EXPECT_FALSE(GridRadioOf(0));
}

class LinkModel : public EditWorld {};

std::vector<std::string> Texts(const std::vector<LinkLine>& lines) {
    std::vector<std::string> t;
    for (const LinkLine& l : lines) t.push_back(l.text);
    return t;
}

TEST_F(LinkModel, ListOffersEverySubMapButTheCurrentAndANewOne) {
    ASSERT_EQ(map->AddSubMap(), 1);
    map->SetCurrentIndex(1);
    map->SelectSubMap(1);
    auto lines = LinkLines(*map);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"None", "Map 0", "Map 2"}));
    EXPECT_EQ(LinkLineOf(lines, 3), 2);
    EXPECT_FALSE(LinkLineOf(lines, 2));  // the current sub-map has no line

    // AddSubMap returns a negative index once the map is full. The list then has no entry for a
    // new sub-map, just "None" and the seven that are not current.
    while (map->AddSubMap() >= 0) {
    }
    map->SetCurrentIndex(0);
    lines = LinkLines(*map);
    ASSERT_EQ(lines.size(), 8u);  // None and Map 1 .. Map 7
    EXPECT_EQ(lines.back().text, "Map 7");
}

TEST_F(LinkModel, WallLinkActsOnTheGivenWallAndMakesTheNewSubMap) {
    Room* room = SquareRoom(0, 0, 256);
    Wall* first = Sub().walls[0];
    Wall* wall = Sub().walls[2];
    Selection.AddUnique(first, 0, 0);  // the selection holds another wall
    WallLinkChoice choice = WallLinkOf(*wall);
    EXPECT_EQ(choice.target, 0);
    EXPECT_TRUE(choice.middle);
    // Target 2 means index 1, which equals the current count of sub-maps, so applying the link has
    // to create it first.
    choice.target = 2;  // "Map 1": a new sub-map
    choice.middle = false;
    choice.upper = true;
    ApplyWallLink(*map, *wall, choice);
    EXPECT_EQ(map->Count(), 2);
    EXPECT_EQ(first->flags & Wall::PortalAny, 0u);
    const WallLinkChoice now = WallLinkOf(*wall);
    EXPECT_EQ(now.target, 2);
    EXPECT_TRUE(now.upper);
    EXPECT_FALSE(now.middle);
    EXPECT_EQ(map->SubMapAt(1).walls.Count(), 1u);
    (void)room;
}

TEST_F(LinkModel, PressingOkAgainOnAnUnchangedRoomLinkMakesNoSecondRoom) {
    Room* room = SquareRoom(0, 0, 256);
    for (Wall* w : Sub().walls) Selection.AddUnique(w, 0, 0);
    RoomLinkChoice choice = RoomLinkOf(*room);
    choice.floorTarget = 2;
    choice.floorVisible = true;
    ApplyRoomLink(*map, *room, choice);
    ASSERT_EQ(map->Count(), 2);
    const uint32_t rooms = map->SubMapAt(1).rooms.Count();
    EXPECT_EQ(rooms, 1u);
    EXPECT_EQ(room->FloorPortal(), 2);
    // The choice is read back from the linked room, as reopening the dialog would do. Its target
    // now exists, so applying it must neither add a sub-map nor copy the room again.
    ApplyRoomLink(*map, *room, RoomLinkOf(*room));
    EXPECT_EQ(map->SubMapAt(1).rooms.Count(), rooms);
}

class ElevatorModel : public EditWorld {};

// Numbers too long for 64 bits must saturate at the limit of their sign instead of wrapping, so
// the 30-digit value gives 32767. In base 16 the 0x prefix is optional, and a prefix without
// digits reads as 0.
TEST(ElevatorFields, NumbersAreClampedAndJunkReadsAsZero) {
    struct Case {
        const char* text;
        int base;
        int64_t expected;
    };
    const Case cases[] = {{"256", 10, 256},        {"-40", 10, -40},     {"abc", 10, 0},
                          {"", 10, 0},             {"99999", 10, 32767}, {"-99999999999999999999", 10, -32768},
                          {"0x1F", 16, 0x1F},      {"ff", 16, 0xFF},     {"0x", 16, 0},
                          {"123456789012345678901234567890", 10, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseField(c.text, c.base, -32768, 32767), c.expected);
    }
}

TEST_F(ElevatorModel, ConvertingARoomMakesAMonostableCeilingElevator) {
    Room* room = SquareRoom(0, 0, 256);
    room->ceilingHeight = 256;
    room->light = 12;
    room->flags = Room::Pain;
    room->AddEffect(new REFlashLight);
    Selection.AddUnique(room, 0, 0);
    EventHook hook;
    hook.source = room;
    hook.target = Sub().walls[0];
    map->hooks.Add(hook);

    ElevatorForm form = ElevatorFormOf(*room);
    EXPECT_EQ(form.endPoint2, "0");
    EXPECT_EQ(form.endPoint1, "256");
    EXPECT_EQ(form.speed, "100");
    EXPECT_EQ(form.waitTime, "3000");
    EXPECT_EQ(form.triggerFlags, "0x1");
    EXPECT_TRUE(form.movingCeil && form.monostable);

    // The room is replaced by a new object, not changed in place, so the old pointer must not be
    // used from here on. Light, flags and effects move over, and walls, selection and hooks are
    // redirected to the new room.
    Room* made = ApplyElevatorForm(*map, room, form);
    auto* e = dynamic_cast<MCElevator*>(made);
    ASSERT_NE(e, nullptr);
    // Travel time is distance * 1000 / speed: from 256 to 0 at speed 100 gives 256 * 1000 / 100 =
    // 2560.
    EXPECT_EQ(e->travelTime, 2560);
    EXPECT_EQ(e->restHeight, 256);
    EXPECT_EQ(e->trigger.mask, 1u);
    EXPECT_EQ(e->light, 12);
    EXPECT_EQ(e->flags, uint32_t(Room::Pain));
    ASSERT_NE(e->effects, nullptr);
    EXPECT_EQ(Sub().rooms.Count(), 1u);
    for (Wall* w : Sub().walls) {
        EXPECT_EQ(w->GetRoom(Wall::FrontSide) == e || w->GetRoom(Wall::BackSide) == e, true);
        EXPECT_TRUE(w->flags & Wall::Peg);
    }
    ASSERT_EQ(Selection.Count(), 1u);
    EXPECT_EQ(Selection[0]->object, e);
    EXPECT_EQ(map->hooks[0].source, e);
}

TEST_F(ElevatorModel, FloorAstableRestsAtTheFloorAndDeleteDropsTheKey) {
    Room* room = SquareRoom(0, 0, 256);
    ElevatorForm form = ElevatorFormOf(*room);
    form.movingCeil = false;
    form.movingFloor = true;
    form.monostable = false;
    form.astable = true;
    form.floorHeight = "-64";
    form.key = 3;
    form.oneTrigg = true;
    Room* made = ApplyElevatorForm(*map, room, form);
    auto* e = dynamic_cast<AFElevator*>(made);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->restHeight, -64);
    // Key 3 is stored from bit 16 up (0x30000) and the one-trigger flag is 0x4, which together
    // make 0x30004.
    EXPECT_EQ(e->flags & (Room::KeyMask | Room::OneTrigger), 0x30004u);

    // Reopening shows what was made; a speed of 0 gives no travel and no crash.
    e->speed = 0;
    const ElevatorForm again = ElevatorFormOf(*e);
    EXPECT_TRUE(again.movingFloor && again.astable && !again.monostable);
    EXPECT_EQ(again.floorHeight, "-64");
    EXPECT_EQ(e->travelTime, 0);
    Room* zero = ApplyElevatorForm(*map, e, again);
    EXPECT_EQ(static_cast<Elevator*>(zero)->travelTime, 0);

    // Going back to a plain room undoes what the conversion added: key, one-trigger flag and the
    // peg flag on the walls. The floor stays at the elevator's rest height of -64.
    Room* plain = MakePlainRoom(*map, zero);
    EXPECT_FALSE(IsElevator(plain));
    EXPECT_EQ(plain->flags & (Room::KeyMask | Room::OneTrigger), 0u);
    EXPECT_EQ(plain->floorHeight, -64);
    for (Wall* w : Sub().walls) EXPECT_FALSE(w->flags & Wall::Peg);
    EXPECT_EQ(Sub().rooms.Count(), 1u);
}

// The in-game edit replaces rooms under a running game: the things standing
// in the room, the player (in no room's list) and the list of moving
// elevators must not keep the freed room.
TEST_F(ElevatorModel, ReplacingARoomInTheGameRepointsThingsThePlayerAndTheMovingList) {
    // The initializer saves GameMode before the next statement changes it, and the destructor
    // restores it even when a failed ASSERT leaves the test early.
    struct ModeScope {
        int32_t old = GameMode;
        ~ModeScope() { GameMode = old; }
    } mode;
    GameMode = 2;
    Room* room = SquareRoom(0, 0, 256);
    Thing* thing = NewThing(64, 64);
    // The link runs both ways, from the thing to its room and from the room's list to the thing,
    // and a replacement has to carry over both.
    thing->room = room;
    room->LinkThing(thing);
    Player player;
    player.room = room;
    map->StartPlayer().room = room;
    Player* const oldCurrent = CurrentPlayer;
    CurrentPlayer = &player;

    Room* e = ApplyElevatorForm(*map, room, ElevatorFormOf(*room));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(thing->room, e);
    EXPECT_EQ(e->things.Find(thing), 0u);
    EXPECT_EQ(player.room, e);
    EXPECT_EQ(map->StartPlayer().room, e);

    // A moving elevator turned back into a room leaves the moving list.
    auto* moving = static_cast<Elevator*>(e);
    Elevators.Add(moving);
    Room* plain = MakePlainRoom(*map, e);
    // The old elevator pointer serves here purely as an address to search for; it must not be
    // dereferenced after the replacement.
    EXPECT_EQ(Elevators.Find(moving), NotFound);
    EXPECT_EQ(thing->room, plain);
    EXPECT_EQ(player.room, plain);

    // A deleted room leaves the player in none.
    DeleteObject(*map, plain);
    EXPECT_EQ(player.room, nullptr);
    EXPECT_EQ(map->StartPlayer().room, nullptr);
    // The player is a local object, so the global pointer has to be put back before it goes out of
    // scope.
    CurrentPlayer = oldCurrent;
}

}  // namespace
