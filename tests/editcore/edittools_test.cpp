/*
 * Feeds presses, moves and releases straight to the editor's tools and checks the map, the
 * selection and what the tools ask of their host. Fakes take the place of the map window, the
 * chain editor and the inspector, and record the calls they get. The tools reach the view through
 * one pointer shared by BaseTool, which the fixture sets before and clears after each test. A drag
 * in progress is shared state too, so it has to be released or cancelled before another can begin.
 */
#include "editcore/edittools.h"

#include <set>

#include "editcore/dragshape.h"
#include "editcore/editworld.h"
#include "editcore/mapedit.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "platform/null/scripted_prompter.h"

namespace {

// The map view as the tools see it: a recording canvas, no window.
class FakeMapView : public MapViewHost {
public:
    FakeMapView() : canvas(0) {}
    ViewTransform& View() override { return view; }
    MapDraw& Canvas() override { return canvas; }
    void Repaint() override { ++repaints; }
    void ShowStatus(const std::string& text) override { status = text; }
    void ReleaseToolButtons() override {}
    void SetCursor(Cursor c) override { cursor = c; }
    bool IsHeld(Key key) const override { return held.count(key) > 0; }
    // Copies the record and leaves the caller's array as it was. The starting values of -1 would
    // show that the dialog was not run.
    void RunPlayerPosDialog(int32_t (&r)[4]) override {
        for (int i = 0; i < 4; ++i) playerRecord[i] = r[i];
    }
    // ModalInspector is a global that is back at 0 when the tool returns, so its value has to be
    // caught here, while the inspector would be running.
    void RunModalInspector(GameObj* o) override {
        inspected = o;
        modalDuring = ModalInspector;
    }
    // Records the kinds offered; a non-zero answer is the kind chosen, 0
    // dismisses the question.
    void RunSelObjDialog(int& mask) override {
        // One variable carries both the question and the answer, so the offered kinds are saved
        // before the answer overwrites them.
        offered.push_back(mask);
        if (selObjAnswer) mask = selObjAnswer;
    }

    ViewTransform view;
    RecordingMapDraw canvas;
    std::set<Key> held;
    int repaints = 0;
    std::string status;
    GameObj* inspected = nullptr;
    int modalDuring = 0;
    int32_t playerRecord[4] = {-1, -1, -1, -1};
    Cursor cursor = Cursor::Arrow;
    std::vector<int> offered;
    int selObjAnswer = 0;
};

// Both pointers start as null, and the event test makes a new editor for each case, so a null
// shows which of the two ends the tool left alone.
class FakeChainEditor : public ChainEditorLink {
public:
    void SetChainSource(GameObj* o) override { source = o; }
    void SetChainTarget(GameObj* o) override { target = o; }
    GameObj* source = nullptr;
    GameObj* target = nullptr;
};

class FakeInspector : public ObjectInspector {
public:
    void SetObject(GameObj* o) override { object = o; }
    GameObj* GetObject() const override { return object; }
    GameObj* object = nullptr;
};

class EditToolsTest : public EditWorld {
protected:
    void SetUp() override {
        EditWorld::SetUp();
        // The clipboard is global and may still hold objects pasted by an earlier test.
        Clipboard.Forget();
        BaseTool::SetView(&view);
        // At this level the grid is 32 units wide. Points go to the nearest grid line, so 17
        // becomes 32, 100 becomes 96 and 3 becomes 0.
        GridLevel = 5;
    }
    void TearDown() override {
        // The view is a member of this fixture, so the shared pointer is cleared before the
        // fixture goes and leaves it dangling.
        BaseTool::SetView(nullptr);
        EditWorld::TearDown();
    }
    // A press, moves and the release of one button, as the map window sends them.
    template <class Down, class Up>
    void Drag(BaseTool& t, Down down, Up up, std::initializer_list<MapPoint> path) {
        // The first point is sent as the press and again as the first move. The release carries no
        // point, so the last move decides where a drag ends, and a path of one point is a click
        // without movement.
        const MapPoint first = *path.begin();
        (t.*down)(first.x, first.z);
        for (const MapPoint& p : path) t.MouseMove(p.x, p.z);
        (t.*up)();
    }
    Wall* WallAt(int i) { return (*CurrentWalls)[i]; }

    FakeMapView view;
    ScriptedPrompter prompts;
};

TEST_F(EditToolsTest, WallToolDrawsAWallWithTwoClicksOnTheGrid) {
    WallTool tool;
    Drag(tool, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{17, -17}, {60, 10}, {100, 3}});
    ASSERT_EQ(CurrentWalls->Count(), 1u);
    // The press at (17, -17) snaps to (32, -32) and the last move at (100, 3) to (96, 0). The
    // point in between, (60, 10), leaves no trace in the map.
    EXPECT_EQ(WallAt(0)->x1, 32);
    EXPECT_EQ(WallAt(0)->z1, -32);
    EXPECT_EQ(WallAt(0)->x2, 96);
    EXPECT_EQ(WallAt(0)->z2, 0);
    EXPECT_FALSE(MapTool::InProgress());
    EXPECT_EQ(tool.shape, nullptr);
    // The rubber band: drawn and erased in invert mode, then drawn once normally.
    const auto& ops = view.canvas.Ops();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops.back().mode, MapDrawMode::Copy);
    EXPECT_EQ(ops[0].mode, MapDrawMode::Invert);
    // The canvas must be handed back in copy mode, or whatever is drawn next would be inverted as
    // the rubber band was.
    EXPECT_EQ(view.canvas.Mode(), MapDrawMode::Copy);

    // Released where it began: no wall. SHIFT starts at the nearest wall end.
    Drag(tool, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{200, 200}, {205, 190}});
    // Press and release differ as raw points, but both snap to (192, 192), so the wall would have
    // no length and is not made.
    EXPECT_EQ(CurrentWalls->Count(), 1u);
    view.held = {MapViewHost::Key::Shift};
    Drag(tool, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{90, 20}, {0, 200}});
    ASSERT_EQ(CurrentWalls->Count(), 2u);
    EXPECT_TRUE((WallAt(1)->x1 == 0 && WallAt(1)->z1 == 200) || (WallAt(1)->x2 == 96 && WallAt(1)->z2 == 0));
    // The press at (90, 20) took the first wall's end at (96, 0). That end is expected as the
    // second one of the new wall, so the stored order of ends need not be the order of drawing.
    EXPECT_EQ(WallAt(1)->x2, 96);
}

TEST_F(EditToolsTest, WallToolRightDragMovesSharedEndsTogetherOrSplitsAWall) {
    // Three walls meet at the origin, two with their first end and one with its second, so the
    // drag has to find shared ends of both kinds.
    NewWall(0, 0, 256, 0);
    NewWall(0, 0, 0, 256);
    NewWall(-256, -256, 0, 0);
    WallTool tool;
    Drag(tool, &BaseTool::RButtonDown, &BaseTool::RButtonUp, {{0, 0}, {20, 20}, {64, 32}});
    ASSERT_EQ(CurrentWalls->Count(), 3u);
    // Counts wall ends at the new corner, whichever end of a wall it is. All three must arrive, or
    // the drag has torn the corner apart.
    int atNew = 0;
    for (const Wall* w : *CurrentWalls)
        atNew += (w->x1 == 64 && w->z1 == 32) + (w->x2 == 64 && w->z2 == 32);
    EXPECT_EQ(atNew, 3);
    EXPECT_EQ(Selection.Count(), 0u);

    // A press in the middle of a wall splits it at the grid point pressed.
    NewWall(1000, 0, 1256, 0);
    Drag(tool, &BaseTool::RButtonDown, &BaseTool::RButtonUp, {{1130, 5}});
    // Three walls from before plus the two halves of the fourth make five. The press at (1130, 5)
    // snaps to (1120, 0), where one half ends and the other begins, so two ends meet there.
    ASSERT_EQ(CurrentWalls->Count(), 5u);
    int meeting = 0;
    for (const Wall* w : *CurrentWalls)
        meeting += (w->x1 == 1120 && w->z1 == 0) + (w->x2 == 1120 && w->z2 == 0);
    EXPECT_EQ(meeting, 2);
}

TEST_F(EditToolsTest, ThingToolPlacesAtTheRawPointAndDragsIt) {
    ThingTool tool;
    tool.LButtonDown(13, 27);
    ASSERT_EQ(CurrentThings->Count(), 1u);
    Thing* t = (*CurrentThings)[0];
    // Positions of things carry 16 fraction bits, hence the shift. The values are the clicked
    // ones, which shows that this tool does not snap to the grid: 13 would have become 0.
    EXPECT_EQ(t->x >> 16, 13);
    EXPECT_EQ(t->z >> 16, 27);
    // The press is two units off the thing and still takes hold of it. The offset is not kept: the
    // thing ends exactly at the last point, at 200 and not 198.
    Drag(tool, &BaseTool::RButtonDown, &BaseTool::RButtonUp, {{15, 25}, {100, 100}, {200, 300}});
    EXPECT_EQ(t->x >> 16, 200);
    EXPECT_EQ(t->z >> 16, 300);
    EXPECT_TRUE(map->CurrentSubMap()->IsModified());
    // CTRL runs the inspector modally; DELETE takes the thing away.
    view.held = {MapViewHost::Key::Ctrl};
    tool.LButtonDown(201, 299);
    EXPECT_EQ(view.inspected, t);
    // The flag has to be raised while the inspector runs and lowered again afterwards; the fake
    // caught the first value and the global shows the second.
    EXPECT_EQ(view.modalDuring, 1);
    EXPECT_EQ(ModalInspector, 0);
    view.held = {MapViewHost::Key::Delete};
    tool.LButtonDown(201, 299);
    EXPECT_EQ(CurrentThings->Count(), 0u);
}

TEST_F(EditToolsTest, SelectRectangleExcludesItsRightAndTopEdges) {
    Wall* a = NewWall(0, 0, 100, 100);
    Wall* b = NewWall(-50, 100, -50, 200);
    SelectTool tool;
    Drag(tool, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{-10, -10}, {100, 100}});
    ASSERT_EQ(Selection.Count(), 1u);
    // The first end of this wall, (0, 0), is inside the rectangle, which is enough to select it.
    // Only bit 1 is set in its parts, as the second end is not included.
    EXPECT_EQ(Selection[0]->object, a);
    EXPECT_EQ(Selection[0]->parts, 1u);  // (100, 100) lies on the right and top edges
    // A click without movement picks the nearest wall, adding to the selection.
    Drag(tool, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{-40, 150}});
    ASSERT_EQ(Selection.Count(), 2u);
    EXPECT_EQ(Selection[1]->object, b);
}

TEST_F(EditToolsTest, MakeRoomOverItsFiveCases) {
    PrompterScope scope(&prompts);
    // All four walls run left to right or bottom to top, so the inside of the square is on the
    // front of some and on the back of others. Code that looked at just one side would miss rooms.
    auto square = [&](int32_t ox) {
        NewWall(ox, 0, ox + 256, 0);
        NewWall(ox + 256, 0, ox + 256, 256);
        NewWall(ox, 256, ox + 256, 256);
        NewWall(ox, 0, ox, 256);
    };
    square(0);
    RoomTool tool;
    // Clicks inside a loop, which selects its four walls, and collects the rooms on the side
    // facing in. A set with one room in it means that all four walls agree; a wall without a room
    // would add a null.
    auto roomsOfLoop = [&](int32_t x, int32_t z) {
        tool.LButtonDown(x, z);
        EXPECT_EQ(Selection.Count(), 4u);
        std::set<Room*> rooms;
        for (uint32_t i = 0; i < Selection.Count(); ++i) {
            const Wall* w = static_cast<const Wall*>(Selection[i]->object);
            // The sign of the selected side tells which side of the wall the loop uses: negative
            // is the front, otherwise the back.
            rooms.insert(w->GetRoom(Selection[i]->side < 0 ? Wall::FrontSide : Wall::BackSide));
        }
        return rooms;
    };

    // Nothing selected: nothing happens.
    tool.RButtonDown(0, 0);
    EXPECT_EQ(CurrentRooms->Count(), 0u);

    // A loop without rooms gets a new room 0..128 and no message.
    roomsOfLoop(128, 128);
    // The right press works on the selected loop and not on the point given, so (0, 0) serves for
    // both squares.
    tool.RButtonDown(0, 0);
    EXPECT_TRUE(prompts.Asked().empty());
    ASSERT_EQ(CurrentRooms->Count(), 1u);
    Room* first = (*CurrentRooms)[0];
    EXPECT_EQ(first->floorHeight, 0);
    EXPECT_EQ(first->ceilingHeight, 128);
    EXPECT_EQ(roomsOfLoop(128, 128), std::set<Room*>{first});
    EXPECT_EQ(Selection.Count(), 4u);

    // The same walls again: "Found 1 rooms" and the room stays.
    tool.RButtonDown(0, 0);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Found 1 rooms");
    EXPECT_EQ(prompts.Asked()[0].caption, "Info");
    EXPECT_EQ(CurrentRooms->Count(), 1u);

    // A second square sharing the room on one of its walls: a copy is made.
    square(1000);
    roomsOfLoop(1128, 128);
    // Puts the first square's room on the selected walls of the second, so that one room serves
    // two separate loops. The loop is then selected again for the tool.
    Selection.SetWallRooms(first);
    roomsOfLoop(1128, 128);
    tool.RButtonDown(0, 0);
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[1].text, "Room is duplicated \nCreating a new room");
    EXPECT_TRUE(prompts.Asked()[1].noOwner);
    ASSERT_EQ(CurrentRooms->Count(), 2u);
    Room* copy = (*CurrentRooms)[1];
    // All four walls of the second square must have moved to the copy. A wall that kept the first
    // room would show up as a second member of the set.
    EXPECT_EQ(roomsOfLoop(1128, 128), std::set<Room*>{copy});
    Selection.Clear();

    // DELETE held: the walls lose their room, which goes when no other wall has it.
    roomsOfLoop(1128, 128);
    view.held = {MapViewHost::Key::Delete};
    tool.RButtonDown(0, 0);
    // Only the copy goes: its last walls have just lost it, while the first square still holds the
    // other room. No message is asked for on this path.
    EXPECT_EQ(CurrentRooms->Count(), 1u);
    EXPECT_EQ((*CurrentRooms)[0], first);
    EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(EditToolsTest, DragsRunOneAtATimeAndACancelCommitsNothing) {
    WallTool wall;
    SelectTool select;
    wall.LButtonDown(0, 0);
    select.LButtonDown(50, 50);  // a second press during the drag is not a drag
    EXPECT_EQ(&Shapes().wallDraw, wall.shape);
    // The select tool did not get the drag, so its moves and its release must not end the one the
    // wall tool has running.
    select.MouseMove(60, 60);
    select.LButtonUp();
    EXPECT_TRUE(MapTool::InProgress());
    MapTool::Cancel();
    // Cancel is called on the class and not on this tool, so the test clears the tool's own
    // pointer to the cancelled shape.
    wall.shape = nullptr;
    EXPECT_FALSE(MapTool::InProgress());
    EXPECT_EQ(CurrentWalls->Count(), 0u);
    // A drag never leaves the 16-bit range of the map file.
    Drag(wall, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{32760, 0}, {32767, 70000}});
    ASSERT_EQ(CurrentWalls->Count(), 1u);
    // 32760 snaps to 32768, one more than a signed 16-bit number can hold, and is brought back to
    // 32767. The 70000 of the last move is cut to the same limit.
    EXPECT_EQ(WallAt(0)->x1, 32767);
    EXPECT_EQ(WallAt(0)->z2, 32767);
    // Removed so that the count of one below can only come from the new drag.
    DeleteObject(*map, WallAt(0));
    // Later drags work again.
    Drag(wall, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{0, 0}, {128, 0}});
    EXPECT_EQ(CurrentWalls->Count(), 1u);
}

TEST_F(EditToolsTest, MovingPastedObjectsMarksTheSubMapTheyWerePastedInto) {
    ASSERT_EQ(map->AddSubMap(), 1);
    Wall* w = NewWall(0, 0, 256, 0);
    Selection.PickWall(128, 0);
    Clipboard.Copy();
    Clipboard.Paste(0);
    ASSERT_TRUE(Clipboard.floating);
    ASSERT_EQ(Clipboard.entries.Count(), 1u);
    GameObj* pasted = Clipboard.entries[0];
    // Both submaps are marked as compiled and the current one is switched away from the one pasted
    // into. If the move marked the current submap instead, the wrong flag would be cleared.
    map->SubMapAt(0).flags |= SubMap::FlagCompiled;
    map->SetCurrentIndex(1);
    map->SelectSubMap(-1);
    map->SubMapAt(1).flags |= SubMap::FlagCompiled;
    MoveTool tool;
    Drag(tool, &BaseTool::LButtonDown, &BaseTool::LButtonUp, {{0, 0}, {64, 0}, {128, 64}});
    EXPECT_FALSE(map->SubMapAt(0).flags & SubMap::FlagCompiled);
    EXPECT_TRUE(map->SubMapAt(1).flags & SubMap::FlagCompiled);
    const Wall* moved = static_cast<const Wall*>(pasted);
    // The pasted wall already lay one paste step away from the original on both axes, so the drag
    // from (0, 0) to (128, 64) comes on top of that.
    EXPECT_EQ(moved->x1 - w->x1, 128 + PasteStep(0));
    EXPECT_EQ(moved->z1 - w->z1, 64 + PasteStep(0));
    Clipboard.Forget();
}

TEST_F(EditToolsTest, InspectorToolsFeedTheirInspectorAndRoomEditCopiesHeightsWithCtrl) {
    Room* a = new Room;
    a->floorHeight = 10;
    a->ceilingHeight = 300;
    CurrentRooms->Add(a);
    Room* b = new Room;
    CurrentRooms->Add(b);
    Ring({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, a);
    Ring({{1000, 0}, {1256, 0}, {1256, 256}, {1000, 256}}, b);
    Thing* t = NewThing(2000, 2000);
    ToolSet tools;
    auto& wallEdit = static_cast<InspectTool&>(tools.Tool(ToolSet::WallEdit));
    auto& roomEdit = static_cast<InspectTool&>(tools.Tool(ToolSet::RoomEdit));
    auto& thingEdit = static_cast<InspectTool&>(tools.Tool(ToolSet::ThingEdit));

    // No inspector yet: nothing happens.
    Selection.AddUnique((*CurrentWalls)[0], 3, 0);
    // The tool must return before it touches the selection when it has no inspector. The wall
    // selected beforehand would reveal it if the press cleared or changed anything.
    wallEdit.LButtonDown(128, 0);
    EXPECT_EQ(Selection.Count(), 1u);

    FakeInspector inspector;
    // One inspector serves all three tools, so it holds whichever object was fed last. The copy
    // with CTRL further down depends on room a being in it.
    wallEdit.inspector = roomEdit.inspector = thingEdit.inspector = &inspector;
    wallEdit.LButtonDown(128, 3);
    EXPECT_EQ(inspector.object, (*CurrentWalls)[0]);
    thingEdit.LButtonDown(2010, 1990);
    EXPECT_EQ(inspector.object, t);
    roomEdit.LButtonDown(128, 128);
    ASSERT_EQ(inspector.object, a);
    EXPECT_EQ(b->floorHeight, 0);
    view.held = {MapViewHost::Key::Ctrl};
    // With CTRL held, the heights of the room shown so far are copied to the clicked one, so they
    // must be read before the inspector moves on from a to b. Room b ends with 10 and 300.
    roomEdit.LButtonDown(1128, 128);
    EXPECT_EQ(inspector.object, b);
    EXPECT_EQ(b->floorHeight, 10);
    EXPECT_EQ(b->ceilingHeight, 300);
}

TEST_F(EditToolsTest, PlayerEditHandsTheClickedPointWithTheStartHeightAndHeading) {
    Player& start = map->StartPlayer();
    // The height carries 16 fraction bits in the player but goes into the dialog's record as a
    // whole number, 40.
    start.y = 40 << 16;
    start.heading = 256;
    // Building the map may already have marked the submap as modified, so the flag is cleared to
    // make the last check prove that the tool set it.
    map->CurrentSubMap()->SetModified(false);
    PlayerEditTool tool;
    tool.LButtonDown(300, -200);
    EXPECT_EQ(view.playerRecord[0], 300);
    EXPECT_EQ(view.playerRecord[1], 40);
    EXPECT_EQ(view.playerRecord[2], -200);
    EXPECT_EQ(view.playerRecord[3], 256);
    EXPECT_TRUE(map->CurrentSubMap()->IsModified());
}

TEST_F(EditToolsTest, EventToolAsksWhichKindAndFeedsTheChainEditor) {
    Room* room = SquareRoom(0, 0, 256);
    Thing* inside = NewThing(130, 130);
    Thing* lone = NewThing(5000, 5000);
    Selection.Clear();
    // The clicked point is the middle of the square and equally far from all four walls. The
    // picker itself is asked which one it takes, so the test does not depend on how a tie is
    // settled.
    Wall* nearest = Selection.PickWall(128, 128);
    Selection.Clear();
    ASSERT_NE(nearest, nullptr);
    struct Case {
        const char* name;
        MapPoint at;
        bool right;
        int answer;            // 0: the question is dismissed
        // The kinds are bits: 1 for a wall, 2 for a room and 4 for a thing, so 7 offers all three.
        int offered;           // the kinds offered, -1: no question
        GameObj* source;
        GameObj* target;
    };
    // Dismissing leaves the offered mask as it was. A mask of 7 names no single kind, so nothing
    // is taken, but a mask of 4 looks the same as an answer and the thing is used.
    const Case cases[] = {
        {"wall, room and thing: the room chosen", {128, 128}, false, 2, 7, room, nullptr},
        {"the wall chosen", {128, 128}, false, 1, 7, nearest, nullptr},
        {"right click: the thing becomes the target", {128, 128}, true, 4, 7, nullptr, inside},
        {"several kinds, dismissed: nothing", {128, 128}, false, 0, 7, nullptr, nullptr},
        {"one kind, dismissed: still taken", {5000, 5000}, false, 0, 4, lone, nullptr},
        {"nothing there: no question", {20000, 20000}, true, 2, -1, nullptr, nullptr},
    };
    ToolSet tools;
    auto& tool = static_cast<EventTool&>(tools.Tool(ToolSet::Event));
    EXPECT_EQ(tool.kind, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeChainEditor chain;
        tool.editor = &chain;
        view.offered.clear();
        view.selObjAnswer = c.answer;
        const int repaints = view.repaints;
        if (c.right)
            tool.RButtonDown(c.at.x, c.at.z);
        else
            tool.LButtonDown(c.at.x, c.at.z);
        if (c.offered < 0) {
            EXPECT_TRUE(view.offered.empty());
        } else {
            ASSERT_EQ(view.offered.size(), 1u);
            EXPECT_EQ(view.offered[0], c.offered);
        }
        EXPECT_EQ(chain.source, c.source);
        EXPECT_EQ(chain.target, c.target);
        EXPECT_EQ(Selection.Count(), 0u);
        // The view is repainted in every case, including those where the question was dismissed or
        // nothing was found.
        EXPECT_GT(view.repaints, repaints);
    }
    // Without a chain editor the tool does nothing, not even ask.
    tool.editor = nullptr;
    view.offered.clear();
    tool.LButtonDown(128, 128);
    EXPECT_TRUE(view.offered.empty());
}

TEST_F(EditToolsTest, OnlyTheZoomToolsSetTheirCursorsAndLeavingThemRestoresTheArrow) {
    using C = MapViewHost::Cursor;
    struct Case {
        ToolSet::Index tool;
        C cursor;
    } const cases[] = {
        {ToolSet::ZoomIn, C::ZoomIn}, {ToolSet::ZoomOut, C::ZoomOut}, {ToolSet::Select, C::Arrow},
        {ToolSet::ZoomOut, C::ZoomOut}, {ToolSet::Event, C::Arrow},
    };
    ToolSet tools;
    // The same tool set runs through the whole list, so the order counts: a step from a zoom tool
    // to Select or Event shows the arrow coming back, and the first two show one zoom cursor
    // replacing the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(tools.Tool(c.tool).name);
        tools.SetTool(tools.Tool(c.tool));
        EXPECT_EQ(view.cursor, c.cursor);
    }
}

}  // namespace
