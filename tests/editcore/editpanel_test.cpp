/*
 * Drives an EditPanelModel with made-up picks on one wall between two rooms and checks what it
 * shows and what it writes. A pick goes in through SetTarget: a plain pick takes the part under it
 * as the target and records its picture, a paint pick puts the current picture on that part. The
 * tests then read kind, caption and control settings back, or change the map through bars, buttons
 * and menu commands and look at the wall, the rooms and the picture list. A paint pick needs a
 * current picture, so an ApplyPicture call or a plain pick comes first.
 */
#include "editcore/editpanel.h"

#include "editcore/mapcheck.h"
#include "editcore/mapedit.h"
#include "editworld.h"
#include "engine/objects/elevator.h"
#include "engine/objects/thing.h"
#include "engine/pictures/image.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "engine/render/drawobj.h"

namespace {

using Model = EditPanelModel;
using Outcome = EditPanelModel::Outcome;

// Row bounds of the pick used below: lower 0..10, middle 10..20, upper 20..30.
DrawObj WallPick(GameObj* wall, uint32_t flags, int row) {
    // The four bounds carry 16 fraction bits, while Z1 takes the plain row number. With bounds 5,
    // 10, 20 and 25, row 2 falls on the floor, 7 on the lower part, 15 on the middle, 22 on the
    // upper part and 27 on the ceiling, provided the part is flagged as drawn.
    DrawObj d;
    d.object = wall;
    d.flags = flags;
    d.Z1 = row;
    d.rows[LowerBottom] = 5 << 16;
    d.rows[MiddleBottom] = 10 << 16;
    d.rows[MiddleTop] = 20 << 16;
    d.rows[UpperTop] = 25 << 16;
    return d;
}

class EditPanelTest : public EditWorld {
protected:
    void SetUp() override {
        EditWorld::SetUp();
        // This is a global switch: while it is false, SetTarget answers Beep and takes no target,
        // so the fixture turns it on before a test picks anything.
        AcceptEditPicks = true;
        front = NewRoom(0, 128);
        back = NewRoom(32, 100);
        wall = static_cast<StdWall*>(NewWall(0, 0, 256, 0));
        wall->front = front;
        wall->back = back;
        wall->flags = Model::WallMiddleDrawn;
        for (const char* n : {"a.img", "b.img", "c.PLY", "d.smg", "e.wsp", "f.spt", "noext"}) Add(n);
        // The users of each picture are counted on later: b.img is on the three parts of the wall,
        // a.img on the two floors and two ceilings. A picture can leave the list once its last
        // user is painted over.
        wall->lower = Pic("b.img");
        wall->middle = Pic("b.img");
        wall->upper = Pic("b.img");
        front->floorTexture = Pic("a.img");
        front->ceilingTexture = Pic("a.img");
        back->floorTexture = Pic("a.img");
        back->ceilingTexture = Pic("a.img");
        model = std::make_unique<Model>(*map);
        model->onChanged = [this] { ++changes; };
    }
    void TearDown() override {
        // The model was built on *map, so it goes before the base class destroys the map.
        model.reset();
        EditWorld::TearDown();
    }
    Texture* Add(const char* name) {
        // An Image is made whatever the extension, so the rules for .PLY, .smg, .wsp and .spt are
        // tested by the picture's name and not by its class.
        Texture* t = new Image;
        map->Pictures().Add(name, t);
        return t;
    }
    // The name is looked up afresh at each call, so a picture that painting has removed from the
    // list comes back as null. Tests use this to see whether a picture is still listed.
    Texture* Pic(const char* name) { return map->Pictures().Find(name); }
    // Makes the named picture the current one.
    void Current(const char* name) { ASSERT_EQ(model->ApplyPicture(Pic(name)), Outcome::Done); }

    Room* front = nullptr;
    Room* back = nullptr;
    StdWall* wall = nullptr;
    std::unique_ptr<Model> model;
    int changes = 0;
};

TEST_F(EditPanelTest, PickRowsAndWallFlagsGiveTargetCaptionAndKind) {
    struct Case {
        const char* name;
        uint32_t flags;
        int row;
        int kind;
        const char* caption;
        bool frontRoom;
    };
    // Bits 0x02, 0x04 and 0x08 mark the lower, middle and upper part as drawn, and 0x200 means the
    // eye is on the front side. That last bit decides between Left with the front room and Right
    // with the back room.
    const uint32_t all = 0x02 | 0x04 | 0x08;
    // A row equal to a bound belongs to the band above it: 10 is already middle, 20 upper and 25
    // ceiling. A band whose part is not drawn falls outward, so row 7 without 0x02 gives the floor
    // and row 22 without 0x08 gives the ceiling.
    const Case cases[] = {
        {"below lower bottom, eye front", all | 0x200, 2, 0x41, "(Left)  Left Floor", true},
        {"below lower bottom, eye back", all, 2, 0x41, "(Right)  Right Floor", false},
        {"lower band", all | 0x200, 7, 0x81, "(Left)  Lower", true},
        {"lower band without a lower part", 0x04 | 0x08 | 0x200, 7, 0x41, "(Left)  Left Floor", true},
        {"middle band", all, 15, 0x82, "(Right)  Middle", false},
        {"middle band at its bottom bound", all, 10, 0x82, "(Right)  Middle", false},
        {"upper band", all, 22, 0x84, "(Right)  Upper", false},
        {"upper band without an upper part", 0x02 | 0x04, 22, 0x42, "(Right)  Right Ceil", false},
        {"at the middle top bound", all | 0x200, 20, 0x84, "(Left)  Upper", true},
        {"above upper top", all | 0x200, 25, 0x42, "(Left)  Left Ceil", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps a pick that was wrongly ignored from passing on the
        // target left by the case before.
        Model m(*map);
        EXPECT_EQ(m.SetTarget(WallPick(wall, c.flags, c.row), Model::PlainPick), Outcome::Done);
        EXPECT_EQ(m.Kind(), c.kind);
        EXPECT_EQ(m.Caption(), c.caption);
        EXPECT_EQ(m.TargetWall(), wall);
        EXPECT_EQ(m.TargetRoom(), c.frontRoom ? front : back);
    }
}

TEST_F(EditPanelTest, MiddleBandWithoutMiddleAndMissingEyeRoomChangeNothing) {
    ASSERT_EQ(model->SetTarget(WallPick(wall, 0x200, 2), Model::PlainPick), Outcome::Done);
    ASSERT_EQ(model->Kind(), Model::FloorKind);
    // Unlike the lower and upper bands, an undrawn middle has no floor or ceiling to fall back on,
    // so the pick is dropped and the earlier floor target has to survive it.
    model->SetTarget(WallPick(wall, 0x02 | 0x08, 15), Model::PlainPick);
    EXPECT_EQ(model->Kind(), Model::FloorKind);
    EXPECT_EQ(model->Caption(), "(Left)  Left Floor");

    wall->back = nullptr;  // a one-sided wall seen from its back
    model->SetTarget(WallPick(wall, 0, 2), Model::PlainPick);
    EXPECT_EQ(model->TargetRoom(), front);
    EXPECT_EQ(model->Caption(), "(Left)  Left Floor");
    // Its middle is still a target.
    model->SetTarget(WallPick(wall, 0x04, 15), Model::PlainPick);
    EXPECT_EQ(model->Kind(), Model::MiddleKind);
    // A floor needs the room on the eye's side, but the middle belongs to the wall itself. The
    // pick is therefore taken even though that room is null, and the front room kept until now is
    // given up.
    EXPECT_EQ(model->TargetRoom(), nullptr);
}

TEST_F(EditPanelTest, PicksAreRefusedWhileAModalDialogRuns) {
    AcceptEditPicks = false;
    EXPECT_EQ(model->SetTarget(WallPick(wall, 0x200, 2), Model::PlainPick), Outcome::Beep);
    EXPECT_EQ(model->Kind(), Model::PlainPick);
    // The switch outlives this fixture and EditWorld does not set it, so it is put back for tests
    // that run later in the same process.
    AcceptEditPicks = true;
}

TEST_F(EditPanelTest, ThingPickAndPaintOnThing) {
    Thing* t = NewThing(10, 10);
    DrawObj d;
    d.object = t;
    ASSERT_EQ(model->SetTarget(d, Model::PlainPick), Outcome::Done);
    EXPECT_EQ(model->Kind(), Model::ThingKind);
    EXPECT_EQ(model->Caption(), "Thing");
    EXPECT_EQ(model->TargetWall(), nullptr);
    // A thing has no wall part and no picture to record, so the current picture stays null until a
    // wall pick supplies one.
    EXPECT_EQ(model->CurrentPicture(), nullptr);

    model->SetTarget(WallPick(wall, 0x200, 2), Model::PlainPick);  // records a.img
    // A refused paint must not move the target either, which is why the caption still names the
    // floor picked just before.
    EXPECT_EQ(model->SetTarget(d, Model::PaintPick), Outcome::CantSet);
    EXPECT_EQ(model->Caption(), "(Left)  Left Floor");
}

TEST_F(EditPanelTest, ApplyRulesByExtension) {
    struct Case {
        const char* picture;
        bool twoRooms;
        int target;  // 0x41 floor, 0x82 middle, 0x20 thing
        Outcome outcome;
    };
    // Pictures of type .wsp go only on the middle of a wall with a room on both sides: the same
    // middle is refused once the back room is missing, and so are the floor and the lower part. A
    // name without an extension gives UnknownType instead of CantSet.
    const Case cases[] = {
        {"c.PLY", true, 0x82, Outcome::Done},      {"c.PLY", true, 0x41, Outcome::Done},
        {"d.smg", true, 0x84, Outcome::Done},      {"a.img", true, 0x20, Outcome::CantSet},
        {"e.wsp", true, 0x82, Outcome::Done},      {"e.wsp", false, 0x82, Outcome::CantSet},
        {"e.wsp", true, 0x41, Outcome::CantSet},   {"e.wsp", true, 0x81, Outcome::CantSet},
        {"f.spt", true, 0x82, Outcome::CantSet},   {"f.spt", true, 0x42, Outcome::CantSet},
        {"noext", true, 0x82, Outcome::UnknownType},
    };
    Thing* thing = NewThing(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " onto " + std::to_string(c.target));
        wall->back = c.twoRooms ? back : nullptr;
        Model m(*map);
        m.onChanged = [this] { ++changes; };
        // The model has no target yet, so this only makes the picture current. The paint pick
        // below is what writes it to the map.
        m.ApplyPicture(Pic(c.picture));
        // Flags 0x0E mark all three wall parts as drawn, so rows 7 and 15 land on their own bands,
        // and 0x200 makes row 2 mean the front room's floor.
        DrawObj d = c.target == 0x20 ? DrawObj{} : WallPick(wall, 0x0E | 0x200, c.target == 0x41 ? 2 : c.target == 0x81 ? 7 : c.target == 0x82 ? 15 : 22);
        if (c.target == 0x20) d.object = thing;
        Texture** slot = c.target == 0x41 ? &front->floorTexture
                         : c.target == 0x81 ? &wall->lower
                         : c.target == 0x82 ? &wall->middle
                         : c.target == 0x84 ? &wall->upper : nullptr;
        // The old picture is kept so that a refused paint can be shown to have left the field
        // untouched.
        Texture* before = slot ? *slot : nullptr;
        EXPECT_EQ(m.SetTarget(d, Model::PaintPick), c.outcome);
        if (slot) {
            EXPECT_EQ(*slot, c.outcome == Outcome::Done ? Pic(c.picture) : before);
        }
        // The change callback may run only for a paint that succeeded. Since the count also covers
        // the earlier ApplyPicture, a refused case proves that making a picture current without a
        // target reports no change.
        EXPECT_EQ(changes > 0, c.outcome == Outcome::Done);
        changes = 0;
        // Put the wall's pictures back for the next case.
        for (Texture** s : {&wall->lower, &wall->middle, &wall->upper}) *s = Pic("b.img") ? Pic("b.img") : Add("b.img");
        // Painting this one floor could not drop a.img from the list, because the other floor and
        // both ceilings still use it, so the lookup finds it.
        front->floorTexture = Pic("a.img");
    }
}

TEST_F(EditPanelTest, ReplacedPictureLeavesTheListUnlessStillUsedOrADefault) {
    // Upper and lower share b.img: painting the upper keeps it.
    Current("c.PLY");
    model->SetTarget(WallPick(wall, 0x0E, 22), Model::PaintPick);
    ASSERT_EQ(wall->upper, Pic("c.PLY"));
    EXPECT_NE(Pic("b.img"), nullptr);
    // The last user of b.img is painted over: it leaves the list.
    model->SetTarget(WallPick(wall, 0x0E, 7), Model::PaintPick);
    // This is the third and last user of b.img. The upper and lower parts were painted before it,
    // and the picture had to stay listed until now.
    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PaintPick);
    EXPECT_EQ(Pic("b.img"), nullptr);
    // A default is never removed.
    front->floorTexture = DefaultTexture;
    // c.PLY is already listed, so painting it again adds nothing. An unchanged count therefore
    // shows that the default picture was not removed when its place was painted over.
    const uint32_t count = map->Pictures().Count();
    model->SetTarget(WallPick(wall, 0x0E | 0x200, 2), Model::PaintPick);
    EXPECT_EQ(front->floorTexture, Pic("c.PLY"));
    EXPECT_EQ(map->Pictures().Count(), count);
    EXPECT_EQ(map->Pictures().At(0), DefaultTexture);
}

TEST_F(EditPanelTest, PlainPickRecordsThenChoosingAnotherPartCopiesIt) {
    model->SetTarget(WallPick(wall, 0x0E | 0x200, 2), Model::PlainPick);
    EXPECT_EQ(model->PictureName(), "a.img");
    EXPECT_EQ(model->Kind(), Model::FloorKind);
    // Choosing another part from the menu moves the target there and paints it with the picture
    // recorded from the floor. The side stays as picked, so the caption is still Left.
    EXPECT_EQ(model->MenuCommand(Model::MenuUpper), Outcome::Done);
    EXPECT_EQ(wall->upper, Pic("a.img"));
    EXPECT_EQ(model->Caption(), "(Left)  Upper");
}

TEST_F(EditPanelTest, StepsOfTheBars) {
    struct Case {
        const char* name;
        int row;
        Model::Bar bar;
        int delta;  // bar moves by this many line steps from its set-up position
        // A pointer to member lets one table check floor height, ceiling height and light with the
        // same loop.
        int32_t Room::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"floor coarse", 2, Model::BarX, 1, &Room::floorHeight, 16},
        {"floor fine", 2, Model::BarY, 1, &Room::floorHeight, 1},
        {"ceiling coarse", 27, Model::BarX, 1, &Room::ceilingHeight, 148},
        {"ceiling fine down", 27, Model::BarY, -3, &Room::ceilingHeight, 125},
        {"floor light", 2, Model::BarLight, 5, &Room::floorLight, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one room and each scroll writes to it, so the start values are set
        // again. For the fine ceiling move, 128 less three line steps then gives 125.
        front->floorHeight = 0, front->ceilingHeight = 128, front->floorLight = 0;
        Model m(*map);
        m.SetTarget(WallPick(wall, 0x0E | 0x200, c.row), Model::PlainPick);
        const auto ctl = m.GetControls();
        const auto& b = c.bar == Model::BarX ? ctl.x : c.bar == Model::BarY ? ctl.y : ctl.light;
        // Scroll takes the new absolute position of the bar, not a distance, so the step is added
        // to the position the controls were set up with.
        m.Scroll(c.bar, b.position + c.delta * b.line);
        EXPECT_EQ(front->*c.field, c.expected);
    }
}

TEST_F(EditPanelTest, FloorElevatorGetsItsRestHeight) {
    auto* e = new MFElevator();
    e->CopyFrom(nullptr, 0);
    e->floorHeight = 0, e->ceilingHeight = 128;
    InsertRoom(e);
    wall->front = e;
    model->SetTarget(WallPick(wall, 0x0E | 0x200, 2), Model::PlainPick);
    EXPECT_TRUE(model->GetControls().openShown);
    // Moving the bar by 32 positions raises the floor from 0 to 32. For this kind of room the rest
    // height has to be written along with the floor height, or the two would disagree.
    model->Scroll(Model::BarX, model->GetControls().x.position + 32);
    EXPECT_EQ(e->floorHeight, 32);
    EXPECT_EQ(e->restHeight, 32);
}

TEST_F(EditPanelTest, ValuesBeyondTheBarsAreShownClampedAndKept) {
    front->floorHeight = 3000;
    wall->offsetX = -5000;
    wall->light = 900;
    model->SetTarget(WallPick(wall, 0x0E | 0x200, 2), Model::PlainPick);
    auto c = model->GetControls();
    // The bar stops at its end, 4096, but the label prints the stored 3000. What is shown on the
    // bar is therefore not a source for the real value.
    EXPECT_EQ(c.x.position, 4096);
    EXPECT_EQ(c.labelX, "Y-Floor:  3000");
    // A fine move adjusts the stored height, not the clamped one.
    model->Scroll(Model::BarY, c.y.position + 1);
    EXPECT_EQ(front->floorHeight, 3001);

    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PlainPick);
    c = model->GetControls();
    EXPECT_EQ(c.x.position, 0);
    EXPECT_EQ(c.light.position, 512);
    // Moving one bar writes one field: offsetY goes from 0 to 2, while offsetX and light keep
    // values their own bars cannot show.
    model->Scroll(Model::BarY, c.y.position + 2);
    EXPECT_EQ(wall->offsetX, -5000);
    EXPECT_EQ(wall->light, 900);
    EXPECT_EQ(wall->offsetY, 2);
    // Sending a bar its own shown position is not a no-op when the value was clamped: position 512
    // stands for light 256, which replaces the stored 900.
    model->Scroll(Model::BarLight, c.light.position);
    EXPECT_EQ(wall->light, 256);
}

TEST_F(EditPanelTest, ButtonsAndMenuStatesFollowTheWall) {
    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PlainPick);
    auto c = model->GetControls();
    EXPECT_EQ(c.button10, "^Middle");
    EXPECT_EQ(c.button11, "Lock");
    EXPECT_FALSE(c.openShown);
    EXPECT_TRUE(model->GetMenuState(Model::MenuUpper).enabled);
    EXPECT_TRUE(model->GetMenuState(Model::MenuLower).enabled);
    model->ToggleLock();
    // On a wall part this call switches the reversed state seen in the menu; on a floor or ceiling
    // it flips the target to the other surface instead.
    model->ReverseOrFlip();
    EXPECT_EQ(model->GetControls().button11, "UnLock");
    EXPECT_TRUE(model->GetMenuState(Model::MenuLocked).checked);
    EXPECT_TRUE(model->GetMenuState(Model::MenuReverse).checked);
    model->ToggleMiddle();
    // Taking the middle away clears the drawn flag and also puts the default picture in its place,
    // after which the menu no longer offers the middle.
    EXPECT_EQ(wall->flags & Model::WallMiddleDrawn, 0u);
    EXPECT_EQ(wall->middle, DefaultTexture);
    EXPECT_FALSE(model->GetMenuState(Model::MenuMiddle).enabled);

    wall->back = nullptr;
    EXPECT_EQ(model->GetControls().button10, "");
    // With one room gone the button has no caption and the toggle must do nothing, so the flags
    // are saved here to compare after the call.
    const uint32_t flags = wall->flags;
    model->ToggleMiddle();
    EXPECT_EQ(wall->flags, flags);
    EXPECT_FALSE(model->GetMenuState(Model::MenuRightFloor).enabled);
    EXPECT_FALSE(model->GetMenuState(Model::MenuUpper).enabled);
}

TEST_F(EditPanelTest, FloorFlipsToCeilingOfTheSameRoom) {
    model->SetTarget(WallPick(wall, 0x0E, 2), Model::PlainPick);
    ASSERT_EQ(model->Caption(), "(Right)  Right Floor");
    model->ReverseOrFlip();
    EXPECT_EQ(model->Caption(), "(Right)  Right Ceil");
    EXPECT_EQ(model->TargetRoom(), back);
    // The button names where the next flip would lead, so it reads Floor while the ceiling is the
    // target.
    EXPECT_EQ(model->GetControls().button9, "Floor");
}

TEST_F(EditPanelTest, ScaleWithoutPictureDoesNothingAndUnscaledGivesTargetBack) {
    EXPECT_EQ(model->MakeScaled(), nullptr);
    const uint32_t count = map->Pictures().Count();
    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PlainPick);
    // The scaled picture is added to the list as a new entry and put on the target at once.
    // ScaleDone then gives the target its source picture back.
    Texture* scaled = model->MakeScaled();
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(map->Pictures().Count(), count + 1);
    EXPECT_EQ(model->PictureName(), "* b.img");
    EXPECT_EQ(wall->middle, scaled);
    EXPECT_EQ(model->ScaleDone(), Outcome::Done);
    EXPECT_EQ(wall->middle, Pic("b.img"));
}

TEST_F(EditPanelTest, DeleteReplaceCleanAndNewMapForgetTheTargets) {
    Thing* t = NewThing(10, 10);
    DrawObj d;
    d.object = t;
    model->SetTarget(d, Model::PlainPick);
    // The model holds a pointer to the thing, so deleting the object has to clear the target and
    // set the kind back to its starting value.
    DeleteObject(*map, t);
    EXPECT_EQ(model->TargetThing(), nullptr);
    EXPECT_EQ(model->Kind(), Model::PlainPick);
    model->Scroll(Model::BarLight, 300);  // nothing to write to

    // A replaced room is followed; a deleted one is forgotten with its floor target.
    model->SetTarget(WallPick(wall, 0x0E | 0x200, 2), Model::PlainPick);
    Room* neu = new Room();
    ReplaceObject(*map, front, neu);
    wall->front = neu;
    EXPECT_EQ(model->TargetRoom(), neu);
    EXPECT_EQ(model->Kind(), Model::FloorKind);
    DeleteObject(*map, neu);
    wall->front = nullptr;
    EXPECT_EQ(model->TargetRoom(), nullptr);
    EXPECT_EQ(model->TargetWall(), wall);
    // A floor target cannot stand without its room, so the kind is reset, while the wall that was
    // picked with it is still alive and stays.
    EXPECT_EQ(model->Kind(), Model::PlainPick);
    EXPECT_EQ(model->PictureName(), "a.img");  // the picture still stands
    model->Scroll(Model::BarX, 3000);

    // A deleted wall takes every target but a thing with it.
    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PlainPick);
    StdWall* other = static_cast<StdWall*>(NewWall(0, 0, 0, 256));
    other->front = back;
    DeleteObject(*map, wall);
    EXPECT_EQ(model->TargetWall(), nullptr);
    EXPECT_EQ(model->TargetRoom(), nullptr);
    EXPECT_EQ(model->Kind(), Model::PlainPick);
    // The old pointer now refers to a deleted wall, and WallPick below reads this member, so it
    // must name the live one before the next pick.
    wall = other;

    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PlainPick);
    // Cleaning the map drops the current picture as well as the targets, unlike the deletion of a
    // room above, which left the picture standing.
    CleanMap(*map);
    EXPECT_EQ(model->TargetWall(), nullptr);
    EXPECT_EQ(model->CurrentPicture(), nullptr);

    model->SetTarget(WallPick(wall, 0x0E, 15), Model::PlainPick);
    NotifyMapReset();
    EXPECT_EQ(model->TargetWall(), nullptr);
    EXPECT_EQ(model->CurrentPicture(), nullptr);
}

}  // namespace
