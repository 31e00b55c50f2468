#include "editor/mapview/mapwindow.h"

#include <QMdiSubWindow>
#include <QTest>

#include "editcore/selection.h"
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

}  // namespace
