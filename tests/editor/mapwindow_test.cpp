#include "editor/mapview/mapwindow.h"

#include <QMdiSubWindow>
#include <QAbstractButton>
#include <QRadioButton>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <map>

#include "editcore/checkerrors.h"
#include "editcore/dragshape.h"
#include "editcore/mapcheck.h"
#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editor/mapview/checkmapdlg.h"
#include "editor/dialogs/hookdlgs.h"
#include "editcore/hookmodel.h"
#include "engine/events/hooks.h"
#include "engine/objects/room.h"
#include <QListWidget>
#include "editcore/selection.h"
#include "engine/objects/wall.h"
#include <QLineEdit>
#include "editorworld.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "editor/app/gamedata.h"

namespace {

int CountPixels(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

class MapWindowTest : public EditorWorld {
protected:
    MapWindow& OpenMapWindow() {
        Frame().show();
        EXPECT_TRUE(app->Router().Run(Cmd::MapWindow));
        QApplication::processEvents();
        MapWindow* w = MapWindow::Current();
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

TEST_F(MapWindowTest, OpensOnTheDemoMapFittedAndDrawsItsWallsThingsAndGrid) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    MapWindow& w = OpenMapWindow();
    // The Map Window command brings the open window forward instead of a second one.
    EXPECT_TRUE(app->Router().Run(Cmd::MapWindow));
    EXPECT_EQ(MapWindow::Current(), &w);
    EXPECT_EQ(Client().subWindowList().size(), 1);

    // Fitted: every wall end is inside the client area.
    const ViewTransform& v = w.View();
    ASSERT_NE(CurrentWalls, nullptr);
    ASSERT_GT(CurrentWalls->Count(), 0u);
    for (const Wall* wall : *CurrentWalls) {
        int dx, dy;
        v.ToDevice(wall->x1, wall->z1, dx, dy);
        EXPECT_TRUE(dx >= 0 && dy >= 0 && dx < v.ClientWidth() && dy < v.ClientHeight()) << dx << "," << dy;
    }

    w.DrawMap();
    const QImage& img = w.CanvasImage();
    EXPECT_EQ(img.size(), w.viewport()->size());
    const int white = CountPixels(img, qRgb(255, 255, 255));
    EXPECT_LT(white, img.width() * img.height());
    EXPECT_GT(CountPixels(img, qRgb(0, 0, 0)), 50);  // the current sub-map's walls (wall tool: view 1)
    if (v.Zoom() >= -5) {
        EXPECT_GT(CountPixels(img, qRgb(0, 0, 255)) + CountPixels(img, qRgb(255, 0, 255)), 0);
    }
    if (v.Zoom() > -6 && CurrentThings && CurrentThings->Count() > 0) {
        EXPECT_GT(CountPixels(img, qRgb(255, 0, 0)), 0);
    }
}

TEST_F(MapWindowTest, ZoomToolsSubMapCommandsAndEnablers) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    MapWindow& w = OpenMapWindow();
    const int fit = w.View().Zoom();

    // The Zoom In tool: a left click zooms one step and centres on the point.
    ASSERT_TRUE(app->Router().Run(Cmd::ZoomIn));
    EXPECT_EQ(&w.Tools().Current(), &w.Tools().Tool(ToolSet::ZoomIn));
    const QPoint at(w.viewport()->width() / 2 + 40, w.viewport()->height() / 2 - 20);
    const MapPoint target = w.View().ToMap(at.x(), at.y());
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.View().Zoom(), std::min(fit + 1, 10));
    EXPECT_EQ(w.View().Centre(), target);
    // A right click only centres, and marks the sub-map modified.
    TheGameMap().SubMapAt(0).SetModified(false);
    QTest::mouseClick(w.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(w.View().Zoom(), std::min(fit + 1, 10));
    EXPECT_TRUE(TheGameMap().SubMapAt(0).IsModified());

    // F1 shows the help page of the current tool.
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_FALSE(helpShown.empty());
    EXPECT_EQ(helpShown.back(), Cmd::ZoomIn);

    // Map k is enabled only while the map has more than k sub-maps.
    Frame().UpdateCommandStates();
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(app->Router().State(Cmd::SubMap0 + k).enabled, TheGameMap().Count() > k);
    }
    // Cut and Copy need a selection, Paste and Select None a clipboard.
    Selection.Clear();
    EXPECT_FALSE(app->Router().State(Cmd::Copy).enabled);
    EXPECT_FALSE(app->Router().State(Cmd::Paste).enabled);
    Selection.PickWall((*CurrentWalls)[0]->x1, (*CurrentWalls)[0]->z1);
    EXPECT_TRUE(app->Router().State(Cmd::Copy).enabled);
    // Copy fills the clipboard; Select None empties it and leaves the selection.
    ASSERT_TRUE(app->Router().Run(Cmd::Copy));
    EXPECT_TRUE(app->Router().State(Cmd::Paste).enabled);
    Selection.PickWall((*CurrentWalls)[0]->x1, (*CurrentWalls)[0]->z1);
    ASSERT_TRUE(app->Router().Run(Cmd::SelectNone));
    EXPECT_FALSE(app->Router().State(Cmd::Paste).enabled);
    EXPECT_EQ(Selection.Count(), 1u);
    // Delete is enabled but does nothing unless the Select tool is current.
    const uint32_t walls = CurrentWalls->Count();
    ASSERT_TRUE(app->Router().Run(Cmd::WallTool));
    Selection.PickWall((*CurrentWalls)[0]->x1, (*CurrentWalls)[0]->z1);
    ASSERT_TRUE(app->Router().Run(Cmd::Delete));
    EXPECT_EQ(CurrentWalls->Count(), walls);
    Selection.Clear();
}

TEST(MapCanvas, InvertTwiceRestoresTheImageExactly) {
    TestApplication();
    ViewTransform v;
    v.SetClientSize(64, 48);
    MapCanvas c(v);
    c.Resize(64, 48);
    c.SetPen(MapPen{MapRed, 1});
    c.Line(-20, -20, 20, 15);
    c.Dot(3, 3, MapBlue);
    const QImage before = c.Image().copy();
    c.SetMode(MapDrawMode::Invert);
    for (int i = 0; i < 2; ++i) {
        c.Line(-30, 10, 25, -10);
        c.Rectangle(-10, -10, 12, 9);
        c.Line(-20, -20, 20, 15);  // over the red line
    }
    EXPECT_EQ(c.Image(), before);
    c.Line(-30, 10, 25, -10);
    EXPECT_NE(c.Image(), before);
}

TEST(MapCanvas, ARubberBandLeavesTheOldImagePlusTheFinalFigure) {
    TestApplication();
    ViewTransform v;
    v.SetClientSize(80, 60);
    MapCanvas band(v), expected(v);
    for (MapCanvas* c : {&band, &expected}) {
        c->Resize(80, 60);
        c->SetPen(MapPen{MapGray, 1});
        c->Line(-40, 0, 40, 0);
        c->Rectangle(-5, -5, 6, 6);
        c->SetPen(MapPen{});
    }
    // A box shape of one selection rectangle, driven through begin, moves and end.
    struct Box : BoxTool {
        void Draw(MapPoint p) override { Dc()->Rectangle(start.x, start.z, p.x, p.z); }
    } box;
    MapTool::SetCanvas(&band);
    box.Begin({-20, -15});
    for (MapPoint p : {MapPoint{0, 0}, MapPoint{10, 20}, MapPoint{25, 5}, MapPoint{-3, 1}, MapPoint{18, 12}})
        box.Move(p);
    box.End();
    MapTool::SetCanvas(nullptr);
    expected.Rectangle(-20, -15, 18, 12);
    EXPECT_EQ(band.Image(), expected.Image());
    EXPECT_EQ(band.Mode(), MapDrawMode::Copy);
}

TEST_F(MapWindowTest, ARealMouseDragDrawsAWall) {
    Start();
    MapWindow& w = OpenMapWindow();
    ASSERT_EQ(&w.Tools().Current(), &w.Tools().Tool(ToolSet::Wall));
    const uint32_t before = CurrentWalls->Count();
    const QPoint from(40, 40), to(200, 120);
    const MapPoint a = SnapToGrid(w.View().ToMap(from.x(), from.y()).x, w.View().ToMap(from.x(), from.y()).z);
    const MapPoint b = SnapToGrid(w.View().ToMap(to.x(), to.y()).x, w.View().ToMap(to.x(), to.y()).z);
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w.viewport(), QPoint(120, 80));
    // A second button during the drag is ignored.
    QTest::mousePress(w.viewport(), Qt::RightButton, {}, QPoint(120, 80));
    QTest::mouseRelease(w.viewport(), Qt::RightButton, {}, QPoint(120, 80));
    QTest::mouseMove(w.viewport(), to);
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(CurrentWalls->Count(), before + 1);
    const Wall* wall = (*CurrentWalls)[CurrentWalls->Count() - 1];
    EXPECT_EQ(std::min(wall->x1, wall->x2), std::min(a.x, b.x));
    EXPECT_EQ(std::max(wall->x1, wall->x2), std::max(a.x, b.x));
    EXPECT_TRUE((wall->z1 == a.z && wall->z2 == b.z) || (wall->z1 == b.z && wall->z2 == a.z));
    EXPECT_FALSE(MapTool::InProgress());
    // A lost grab mid-drag cancels it: nothing is drawn, and the next drag works.
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w.viewport(), QPoint(100, 100));
    ASSERT_TRUE(MapTool::InProgress());
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(w.viewport(), &ungrab);
    EXPECT_FALSE(MapTool::InProgress());
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(CurrentWalls->Count(), before + 1);
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w.viewport(), to);
    // The coordinate fields show the snapped point of the move.
    EXPECT_EQ(Frame().XField()->text(), QString::asprintf("%5d", b.x));
    EXPECT_EQ(Frame().YField()->text(), QString::asprintf("%5d", b.z));
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, QPoint(60, 150));
    EXPECT_EQ(CurrentWalls->Count(), before + 2);
}

TEST_F(MapWindowTest, CheckSubMapOpensTheFindingsAndAChoiceSelectsTheObject) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    MapWindow& w = OpenMapWindow();
    // A lone wall without rooms far from the rest: it has findings.
    Wall* lone = NewWall(5000, 5000, 5200, 5000);
    ASSERT_NE(lone, nullptr);
    ASSERT_TRUE(app->Router().Run(Cmd::CheckSubMap));
    QList<CheckMapDlg*> dialogs = w.findChildren<CheckMapDlg*>();
    ASSERT_EQ(dialogs.size(), 1);
    CheckMapDlg& dlg = *dialogs[0];
    EXPECT_EQ(dlg.windowTitle(), "Check Map");
    const int row = MapCheckErrors.IndexOf(lone);
    ASSERT_GE(row, 0);
    ASSERT_EQ(dlg.Objects()->count(), int(MapCheckErrors.Count()));
    EXPECT_EQ(dlg.Objects()->item(row)->text().toStdString(), DescribeObject(lone));
    dlg.Objects()->setCurrentRow(row);
    ASSERT_EQ(Selection.Count(), 1u);
    EXPECT_EQ(Selection[0]->object, lone);
    ASSERT_GT(dlg.Errors()->count(), 0);
    EXPECT_TRUE(dlg.Errors()->item(0)->text().startsWith(MapErrorText(MapCheckErrors[uint32_t(row)]->errors[0]->code)));
    // Deleting the object takes its findings away; the list follows on activation.
    Selection.Clear();
    DeleteObject(TheGameMap(), lone);
    dlg.Refill();
    EXPECT_EQ(dlg.Objects()->count(), int(MapCheckErrors.Count()));
    dlg.close();
}

}  // namespace

namespace {

TEST_F(MapWindowTest, TheGridCommandSetsTheLevelChosenInItsDialog) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    OpenMapWindow();
    GridLevel = 5;
    // Answers the dialog once it is up (the command may run the event loop
    // before it shows the dialog).
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg) return;
        answer.stop();
        dlg->findChild<QRadioButton*>("10806")->setChecked(true);  // 4 units, level 2
        dlg->findChild<QAbstractButton*>(QString::number(DialogId::Ok))->click();
    });
    answer.start(10);
    EXPECT_TRUE(app->Router().Run(Cmd::Grid));
    answer.stop();
    EXPECT_EQ(GridLevel, 2);
}

}  // namespace

namespace {

// Answers each object-kind question that comes up with the button of a
// kind, noting which buttons it showed.
class SelObjAnswer {
public:
    SelObjAnswer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dlg = dynamic_cast<SelObjDlg*>(QApplication::activeModalWidget());
            if (!dlg) return;
            shown.clear();
            for (int id = 10; id <= 12; ++id)
                if (Control<QPushButton>(*dlg, id)->isVisible()) shown.push_back(id);
            Control<QPushButton>(*dlg, button)->click();
        });
        timer_.start(10);
    }
    int button = 10;
    std::vector<int> shown;

private:
    QTimer timer_;
};

// The pixels of after that differ from before, by colour.
std::map<QRgb, int> Changed(const QImage& before, const QImage& after) {
    std::map<QRgb, int> n;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) ++n[after.pixel(x, y) & 0xFFFFFF];
    return n;
}

// The colour is within one pixel of the wall's midpoint.
bool NearMidpoint(const QImage& img, const ViewTransform& v, const Wall& w, QRgb colour) {
    int x, y;
    v.ToDevice((w.x1 + w.x2) / 2, (w.z1 + w.z2) / 2, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.valid(x + dx, y + dy) && (img.pixel(x + dx, y + dy) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

TEST_F(MapWindowTest, EventToolClicksPickTheHooksEndsAndTheMapOutlinesThem) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EventTool));
    EventChainDlg* chain = w.ChainEditor();
    ASSERT_TRUE(chain);
    Control<QPushButton>(*chain, 10)->click();  // a new hook, current
    const uint32_t hook = TheGameMap().hooks.Count() - 1;
    const ViewTransform& v = w.View();

    // The longest wall on screen, clicked at its midpoint; a room that is
    // not on either side of it, clicked inside.
    Wall* wall = nullptr;
    int longest = 0;
    for (Wall* c : *CurrentWalls) {
        int ax, ay, bx, by;
        v.ToDevice(c->x1, c->z1, ax, ay);
        v.ToDevice(c->x2, c->z2, bx, by);
        if (std::abs(bx - ax) + std::abs(by - ay) > longest) longest = std::abs(bx - ax) + std::abs(by - ay), wall = c;
    }
    ASSERT_NE(wall, nullptr);
    ASSERT_GT(longest, 20);
    QPoint wallAt;
    v.ToDevice((wall->x1 + wall->x2) / 2, (wall->z1 + wall->z2) / 2, wallAt.rx(), wallAt.ry());
    const MapPoint wallPoint = v.ToMap(wallAt.x(), wallAt.y());
    ASSERT_EQ(Selection.PickWall(wallPoint.x, wallPoint.z), wall);
    Selection.Clear();
    Room* room = nullptr;
    QPoint roomAt;
    for (int y = 2; y < v.ClientHeight() && !room; y += 3)
        for (int x = 2; x < v.ClientWidth() && !room; x += 3) {
            const MapPoint p = v.ToMap(x, y);
            Room* r = RoomAt(p.x, p.z);
            if (r && r != wall->GetRoom(Wall::FrontSide) && r != wall->GetRoom(Wall::BackSide)) room = r, roomAt = {x, y};
        }
    ASSERT_NE(room, nullptr);

    SelObjAnswer answer;
    answer.button = 10;  // Wall
    // The question opens during the press and takes its release, as on a
    // real display; the next press still reaches the tool.
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, wallAt);
    QTest::mouseRelease(chain, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(answer.shown.front(), 10);
    answer.button = 11;  // Room
    QTest::mouseClick(w.viewport(), Qt::RightButton, {}, roomAt);
    EXPECT_EQ(std::count(answer.shown.begin(), answer.shown.end(), 11), 1);
    EXPECT_EQ(TheGameMap().hooks[hook].source, wall);
    EXPECT_EQ(TheGameMap().hooks[hook].target, room);
    EXPECT_EQ(ChainSource, wall);
    EXPECT_EQ(ChainTarget, room);
    EXPECT_TRUE(chain->List()->currentItem()->text().startsWith("StdWall[0:"));
    EXPECT_TRUE(chain->List()->currentItem()->text().contains("-> Room [0:"));
    EXPECT_EQ(Selection.Count(), 0u);

    // The ends are drawn over the plain map: the source in blue, every wall
    // of the target room in green, nothing else.
    w.DrawMap();
    const QImage ends = w.CanvasImage().copy();
    ChainSource = ChainTarget = nullptr;
    w.DrawMap();
    const QImage plain = w.CanvasImage().copy();
    const std::map<QRgb, int> changed = Changed(plain, ends);
    EXPECT_GE(changed.size(), 2u);
    for (const auto& [colour, count] : changed)
        EXPECT_TRUE(colour == 0x0000FFu || colour == 0x00FF00u) << std::hex << colour << " x" << count;
    EXPECT_TRUE(NearMidpoint(ends, v, *wall, qRgb(0, 0, 255)));
    for (const Wall* c : *CurrentWalls)
        if (c->GetRoom(Wall::FrontSide) == room || c->GetRoom(Wall::BackSide) == room) {
            SCOPED_TRACE(CurrentWalls->Find(const_cast<Wall*>(c)));
            EXPECT_TRUE(NearMidpoint(ends, v, *c, qRgb(0, 255, 0)));
        }

    // Only while the Event tool is current.
    chain->hide();
    ASSERT_TRUE(app->Router().Run(Cmd::WallTool));
    ChainSource = wall;
    ChainTarget = room;
    w.DrawMap();
    EXPECT_EQ(w.CanvasImage(), plain);
}

TEST_F(MapWindowTest, TheZoomToolsShowAMagnifierWithPlusOrMinus) {
    Start();
    MapWindow& w = OpenMapWindow();
    struct Case {
        int command;
        bool plus;
    } const cases[] = {{Cmd::ZoomIn, true}, {Cmd::ZoomOut, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(app->Router().Run(c.command));
        const QCursor cursor = w.viewport()->cursor();
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        const QPoint hot = cursor.hotSpot();
        const QImage img = cursor.pixmap().toImage();
        auto black = [&](int dx, int dy) { return img.pixel(hot.x() + dx, hot.y() + dy) == qRgba(0, 0, 0, 255); };
        // The bar across the lens, the upright only in the plus; the lens
        // rim around both.
        EXPECT_TRUE(black(-3, 0) && black(3, 0));
        EXPECT_EQ(black(0, -3) && black(0, 3), c.plus);
        EXPECT_TRUE(black(8, 0) && black(-8, 0) && black(0, 8) && black(0, -8));
    }
    ASSERT_TRUE(app->Router().Run(Cmd::WallTool));
    EXPECT_FALSE(w.viewport()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(MapWindowTest, SpaceHeldSkipsAPressAndZoomInAtTheTopOnlyCentres) {
    Start();
    MapWindow& w = OpenMapWindow();
    ASSERT_EQ(&w.Tools().Current(), &w.Tools().Tool(ToolSet::Wall));
    const uint32_t walls = CurrentWalls->Count();
    // SPACE held: the press reaches no tool; the release still does, and
    // finds no drag.
    QTest::keyPress(&w, Qt::Key_Space);
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(MapTool::InProgress());
    QTest::mouseMove(w.viewport(), QPoint(200, 120));
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, QPoint(200, 120));
    QTest::keyRelease(&w, Qt::Key_Space);
    EXPECT_EQ(CurrentWalls->Count(), walls);
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(w.viewport(), QPoint(200, 120));
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, QPoint(200, 120));
    EXPECT_EQ(CurrentWalls->Count(), walls + 1);

    // At zoom 10 Zoom In stays at 10 and still centres on the point.
    ASSERT_TRUE(app->Router().Run(Cmd::ZoomIn));
    w.SetZoom(10, true);
    const QPoint at(w.viewport()->width() / 2 + 30, w.viewport()->height() / 2 + 10);
    const MapPoint target = w.View().ToMap(at.x(), at.y());
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.View().Zoom(), 10);
    EXPECT_EQ(w.View().Centre(), target);
}

}  // namespace
