// The map window: the 2-D plan of the current map in an MDI child. It draws
// the current sub-map from above with the other sub-maps in gray, the dot
// grid, things, the player start, the selection and the floating clipboard,
// owns the view transform and the tools, and hands every mouse action to the
// current tool in map units.
//
// Every repaint draws everything again from the model into the backing
// canvas; tools draw their feedback into the same canvas at once, and the
// window then only copies it to the screen.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <memory>

#include "editcore/basetool.h"
#include "editcore/viewxform.h"
#include "editor/frame/commands.h"
#include "editor/mapview/mapcanvas.h"

class EditClient;
class EventChainDlg;
class ObjectEditDialog;
class DecMDIFrame;

class MapWindow : public QAbstractScrollArea, public CommandTarget, public MapViewHost {
public:
    explicit MapWindow(QWidget* parent = nullptr);
    ~MapWindow() override;

    // The one map window, or none.
    static MapWindow* Current() { return current_; }

    // Fits the current sub-map's walls (with the square of 200 around the
    // origin) into the client area and empties the selection.
    void ZoomToFit();
    // absolute false: zoom + value; clamped to -10..10. No repaint.
    void SetZoom(int32_t value, bool absolute) { view_.SetZoom(value, absolute); }
    // Shows sub-map n (ignored unless it exists), empties the selection.
    void SelectSubMap(int32_t n);
    void SetTool(BaseTool& tool);
    void RestoreTool();
    ToolSet& Tools() { return tools_; }
    int32_t ViewMode() const { return viewMode_; }

    // Draws the whole view into the canvas.
    void DrawMap();
    // The canvas as it is now (tests, screenshots).
    const QImage& CanvasImage() { return canvas_.Image(); }

    // MapViewHost
    ViewTransform& View() override { return view_; }
    MapDraw& Canvas() override { return canvas_; }
    void Repaint() override;
    void ShowStatus(const std::string& text) override;
    void ReleaseToolButtons() override;
    void SetCursor(Cursor c) override;
    bool IsHeld(Key key) const override;
    void RunModalInspector(GameObj* object) override;
    void RunPlayerPosDialog(int32_t (&record)[4]) override;
    void RunSelObjDialog(int& mask) override;

    // The modeless inspectors and the event-chain editor, once opened.
    ObjectEditDialog* Inspector(ToolSet::Index tool) const;
    EventChainDlg* ChainEditor() const;

    // CommandTarget
    bool HandlesCommand(int id) const override;
    void RunCommand(int id) override;
    std::optional<CommandState> CommandEnabler(int id) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void scrollContentsBy(int, int) override {}

private:
    DecMDIFrame* Frame() const;
    MapPoint ToMap(const QPoint& p) const { return view_.ToMap(p.x(), p.y()); }
    // The scroll bars follow the view's position and zoom.
    void SyncScrollBars();
    void ScrollBarMoved();
    void ScrollLines(int dx, int dz);
    // Ends a drag whose release will not come, committing nothing.
    void CancelDrag();

    static MapWindow* current_;

    ViewTransform view_;
    MapCanvas canvas_{view_};
    ToolSet tools_;
    int32_t viewMode_ = 0;
    bool dirty_ = true;
    bool fitted_ = false;
    bool syncing_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    // DELETE and SPACE as this window saw them (besides the key state).
    bool deleteDown_ = false, spaceDown_ = false;
    // Edit Wall, Edit Room, Edit Thing and the Event command make these once.
    void OpenInspector(ToolSet::Index tool);
    void OpenEventChains();
    QPointer<ObjectEditDialog> wallEdit_, roomEdit_, thingEdit_;
    QPointer<EventChainDlg> chainDlg_;
    // What the Event tool feeds: the event-chain editor while it exists.
    std::unique_ptr<ChainEditorLink> chainLink_;
};

// Plugs the Map Window command into the client: it opens the map window as
// an MDI child, or brings the open one forward. The client's map changes
// (File New, Open) fit the view again.
void PlugMapWindow(EditClient& client);
