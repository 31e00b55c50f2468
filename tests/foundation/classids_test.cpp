/*
 * Checks the names, ids and versions that tie classes to stored records. One table pairs class
 * names with versions; the first test runs ClassId over its names to rule out collisions, and the
 * second registers the foundation classes, looks them up by name and by id, and compares the
 * versions in the registry with the same table. Registration has to come before the lookups.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "foundation/classes.h"
#include "foundation/font.h"
#include "foundation/palette.h"
#include "foundation/rect.h"

namespace {

// Every class the system's files name, with the version written for it.
struct Registered {
    std::string_view name;
    int version;
};
constexpr Registered AllClasses[] = {
    {"SoundConfig", 0}, {"BlockMap", 0}, {"GameObj", 0}, {"WallEffect", 0}, {"WEFlashLight", 0},
    {"WEScrollTex", 0}, {"WEAnimateTex", 1}, {"WESwitch", 2}, {"WallFile", 0}, {"Wall", 0},
    {"StdWall", 1}, {"RoomEffect", 0}, {"REFlashLight", 1}, {"SndMap", 0}, {"SndMaps", 0},
    {"Elevator", 0}, {"CElevator", 0}, {"MFElevator", 0}, {"FElevator", 0}, {"MCElevator", 0},
    {"BFElevator", 0}, {"BCElevator", 0}, {"AFElevator", 0}, {"ACElevator", 0}, {"Room", 2},
    {"RoomFile", 0}, {"Player", 1}, {"Mine", 0}, {"Target", 0}, {"PlayerShip", 0},
    {"Cannon", 0}, {"Ship", 0}, {"Walker", 0}, {"Hover", 0}, {"AiAnim", 0},
    {"MovableDecor", 10}, {"Decoration", 2}, {"Thing", 2}, {"ThingFile", 0}, {"ReferenceTexture", 0},
    {"ScaledTexture", 0}, {"Texture", 0}, {"TxName", 0}, {"TxNameFile", 0}, {"TxFile", 0},
    {"TextureFile", 0}, {"PixMap", 0}, {"Poly", 0}, {"NullTexture", 0}, {"Image", 0},
    {"ImageSeq", 0}, {"WallSprite", 0}, {"SkyImage", 0}, {"Sprite", 0}, {"SpriteSeq", 0},
    {"Sprite3D", 0}, {"NullSprite", 0}, {"SubMap", 1}, {"GameMap", 1}, {"BSPTree", 0},
    {"BSPNode", 0}, {"HookVector", 0}, {"EventHook", 1}, {"EventHandler", 0}, {"Palette", 10},
    {"Rect", 0}, {"Font", 0}, {"StreamableObject", 0}, {"BSPList", 0},
};

TEST(ClassIds, TheSixtyNineClassesHaveDistinctIds) {
    // Adding or removing a row stops the build here until the count is changed with it.
    static_assert(std::size(AllClasses) == 69);
    std::set<uint16_t> ids;
    std::set<std::string_view> names;
    for (const Registered& c : AllClasses) {
        // insert reports false in .second when the value is already in the set, so a class whose
        // 16-bit id equals that of an earlier row is named in the failure. A name listed twice
        // fails both checks.
        EXPECT_TRUE(ids.insert(ClassId(c.name)).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
    }
}

TEST(ClassIds, FoundationRecordsAreRegisteredWithTheirIdsAndVersions) {
    RegisterFoundationClasses();
    RegisterFoundationClasses();  // a second call is harmless
    struct Want {
        const StreamableClass* cls;
        const char* name;
        uint16_t id;
        uint8_t version;
    } wants[] = {
        {&Palette::Class, "Palette", 0x2134, 10},
        {&Font::Class, "Font", 0x5280, 0},
        {&Rect::Class, "Rect", 0x5777, 0},
    };
    for (const Want& w : wants) {
        EXPECT_EQ(ClassRegistry::FindByName(w.name), w.cls);
        EXPECT_EQ(ClassRegistry::FindById(w.id), w.cls) << w.name;
        EXPECT_EQ(w.cls->version, w.version) << w.name;
        EXPECT_EQ(w.cls->factory, nullptr) << w.name;
    }
    // A name the registry does not know gives null and is skipped, so the table may list more
    // classes than are registered here; those found must carry the version in the table.
    for (const Registered& c : AllClasses) {
        if (const StreamableClass* r = ClassRegistry::FindByName(c.name)) {
            EXPECT_EQ(r->version, c.version) << c.name;
        }
    }
}

}  // namespace
