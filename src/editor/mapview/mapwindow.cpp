/*
 * Shows the game map in a scrollable MDI child and turns mouse actions, keys and commands into
 * calls on the current tool, the map, the selection and the clipboard. Repaint marks the view
 * dirty, and the next paint event draws the model into the canvas before copying it to the
 * viewport. The view transform holds position and zoom; the scroll bars mirror it, and moving them
 * writes back to it. One mouse button owns a drag from its press until its release or until the
 * drag is cancelled. The modeless dialogs are made on demand and held through QPointers, which
 * turn null when a dialog is destroyed.
 */
#include "editor/mapview/mapwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>

#include "editcore/dragshape.h"
#include "editcore/edittools.h"
#include "editcore/hookmodel.h"
#include "editcore/mapcheck.h"
#include "editcore/mapedit.h"
#include "editcore/selection.h"
#include "editor/app/gamedata.h"
#include "editor/app/help.h"
#include "editor/dialogs/flagdlgs.h"
#include "editor/dialogs/hookdlgs.h"
#include "editor/dialogs/objectdlgs.h"
#include "editor/frame/decmdiframe.h"
#include "editor/frame/editclient.h"
#include "editor/mapview/checkmapdlg.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "platform/keystate.h"

// Set by the constructor and cleared by the destructor; the Map Window command tests it to decide
// between making a window and activating the open one.
MapWindow* MapWindow::current_ = nullptr;

namespace {
// The scroll range in positions (map units offset by 16384).
constexpr int ScrollRange = 32768;

// Qt keeps override cursors on a stack, so each one set needs one restore. The destructor does
// that on every way out of the block, which is why the commands that use it have braces around
// their case.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The zoom tools' cursor: a magnifying glass with a plus (zoom in) or a
// minus (zoom out) in its lens, black on a white rim so that it shows on
// the white map and on black walls alike. The hot spot is the lens centre.
QCursor ZoomCursor(bool in) {
    constexpr int Size = 32, C = 11, R = 8;
    QPixmap pix(Size, Size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // Called twice, wide in white and then narrow in black, which leaves a white rim one pixel
    // wide. The handle is two pixels thicker than the lens each time: 5 then 3, against 3 then 1.
    auto figure = [&](const QColor& colour, int width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        p.drawEllipse(QPoint(C, C), R, R);
        p.drawLine(C - 4, C, C + 4, C);
        if (in) p.drawLine(C, C - 4, C, C + 4);
        p.setPen(QPen(colour, width + 2, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(C + 7, C + 7, C + 15, C + 15);
    };
    figure(Qt::white, 3);
    figure(Qt::black, 1);
    p.end();
    return QCursor(pix, C, C);
}

// Draws an end of an event chain with code 0: a wall or thing where its
// sub-map's list holds it, a room as every wall of the first sub-map that
// has it on a side. An object in no list is not drawn.
void DrawChainEnd(MapDraw& dc, const GameMap& map, const GameObj* object) {
    // The object is compared by address and never dereferenced here; what gets drawn is the entry
    // found in a list. The search ends with the first sub-map that holds it.
    for (int32_t i = 0; i < map.Count(); ++i) {
        const SubMapLists lists = ListsOfSubMap(i);
        if (lists.walls)
            for (const Wall* w : *lists.walls)
                if (w == object) {
                    w->DrawInMap(dc, 0);
                    return;
                }
        if (lists.things)
            for (const Thing* t : *lists.things)
                if (t == object) {
                    t->DrawInMap(dc, 0);
                    return;
                }
        if (lists.rooms && lists.walls)
            for (const Room* r : *lists.rooms)
                if (r == object) {
                    for (const Wall* w : *lists.walls)
                        if (w->GetRoom(Wall::FrontSide) == r || w->GetRoom(Wall::BackSide) == r) w->DrawInMap(dc, 0);
                    return;
                }
    }
}

// The Event tool's way to the event-chain editor; nothing happens once the
// editor's window is gone.
class ChainDialogLink : public ChainEditorLink {
public:
    // Refers to the window's own QPointer rather than a copy, so when the dialog is destroyed and
    // a new one is put into the same slot, this link reaches the new one.
    explicit ChainDialogLink(QPointer<EventChainDlg>& dialog) : dialog_(dialog) {}
    void SetChainSource(GameObj* object) override {
        // The leading :: picks the free function; without it the name would find this member.
        if (dialog_) ::SetChainSource(*dialog_, object);
    }
    void SetChainTarget(GameObj* object) override {
        if (dialog_) ::SetChainTarget(*dialog_, object);
    }

private:
    QPointer<EventChainDlg>& dialog_;
};
}  // namespace

MapWindow::MapWindow(QWidget* parent) : QAbstractScrollArea(parent) {
    current_ = this;
    setWindowTitle("Map Window");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setRange(0, ScrollRange);
    verticalScrollBar()->setRange(0, ScrollRange);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    viewport()->setMouseTracking(true);
    // Qt then does not clear the viewport before a paint. This relies on paintEvent covering all
    // of it, so the canvas must be kept at the viewport's size.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(450, 300);
    // This moves the view only. The scroll bars still stand at 0 until SyncScrollBars sets them
    // from the view.
    view_.ScrollTo(ScrollOffset, ScrollOffset);
    GridLevel = 5;
    BaseTool::SetView(this);
    GameMap& map = TheGameMap();
    map.MakeCurrent(map.CurrentIndex());
    // Made without a parent, the window is not yet inside the frame, so Frame() is null here and
    // the sub-map field is left alone; the first showEvent fills it in.
    SelectSubMap(0);
    // The tool is activated last, when the view host, the current map and the sub-map are already
    // set.
    tools_.Current().Activate();
}

MapWindow::~MapWindow() {
    // Both pointers are cleared only while they still name this window, so closing it does not
    // unhook another one that has taken over.
    if (BaseTool::Host() == this) BaseTool::SetView(nullptr);
    if (current_ == this) current_ = nullptr;
}

// Null while the window is not inside a DecMDIFrame, so callers must test the result.
DecMDIFrame* MapWindow::Frame() const { return dynamic_cast<DecMDIFrame*>(window()); }

void MapWindow::ZoomToFit() {
    const MapRect r = FitBounds();
    view_.FitRect(r.left, r.top, r.right, r.bottom);
    Selection.Clear();
    SyncScrollBars();
    Repaint();
}

void MapWindow::SelectSubMap(int32_t n) {
    if (DecMDIFrame* f = Frame())
        if (QLineEdit* field = f->SubMapField()) field->setText(QString::asprintf("%3d", n));
    GameMap& map = TheGameMap();
    map.SetCurrentIndex(n);
    map.SelectSubMap(-1);
    Selection.Clear();
    Repaint();
}

void MapWindow::SetTool(BaseTool& tool) { tools_.SetTool(tool); }
void MapWindow::RestoreTool() { tools_.RestoreTool(); }

// Later figures cover earlier ones, so the order of the calls is the layering: other sub-maps,
// grid, current walls, things, start player, chain ends, selection and clipboard. The pen guards
// are scoped so that each colour ends with its block.
void MapWindow::DrawMap() {
    GameMap& map = TheGameMap();
    map.SelectSubMap(-1);
    map.StartPlayer().UpdateCamera();
    canvas_.Erase();
    canvas_.SetMode(MapDrawMode::Copy);
    canvas_.SetPen(MapPen{});
    {
        MapPenGuard gray(canvas_, MapPen{MapGray, 1});
        for (int32_t i = 0; i < map.Count(); ++i) {
            if (i == map.CurrentIndex()) continue;
            if (WallFile* walls = ListsOfSubMap(i).walls) walls->DrawInMap(canvas_, 0);
        }
    }
    canvas_.Grid(GridFor(view_));
    const int32_t kind = tools_.Current().kind;
    if (CurrentWalls) CurrentWalls->DrawInMap(canvas_, WallViewCode(kind, viewMode_));
    // At zoom -6 and below things are left out.
    if (view_.Zoom() > -6 && CurrentThings) {
        MapPenGuard red(canvas_, MapPen{MapRed, 1});
        CurrentThings->DrawInMap(canvas_, kind == 3 ? 1 : 0);
    }
    {
        MapPenGuard blue(canvas_, MapPen{MapBlue, 1});
        map.StartPlayer().DrawInMap(canvas_, 0);
        // The chain source shares the start player's blue and the target is green; both appear
        // only while a tool of kind 4 is current.
        if (kind == 4 && ChainSource) DrawChainEnd(canvas_, map, ChainSource);
    }
    if (kind == 4 && ChainTarget) {
        MapPenGuard green(canvas_, MapPen{MapGreen, 1});
        DrawChainEnd(canvas_, map, ChainTarget);
    }
    Selection.Draw(canvas_);
    Clipboard.Draw(canvas_);
    // Clearing the flag here means that a direct call to DrawMap also saves the next paint event
    // from drawing the model again.
    dirty_ = false;
}

// Draws nothing itself. Qt merges pending updates, so several calls in a row normally cost one
// DrawMap at the next paint event. For feedback already in the canvas, viewport()->update() alone
// is enough, as in the mouse handlers.
void MapWindow::Repaint() {
    dirty_ = true;
    viewport()->update();
}

void MapWindow::ShowStatus(const std::string& text) {
    if (DecMDIFrame* f = Frame()) f->statusBar()->showMessage(QString::fromStdString(text));
}

void MapWindow::ReleaseToolButtons() {
    DecMDIFrame* f = Frame();
    if (!f || !f->ToolGroup()) return;
    QActionGroup* g = f->ToolGroup();
    const bool exclusive = g->isExclusive();
    // Exclusivity is lifted so that all buttons can be up at once, and then put back as it was
    // found.
    g->setExclusive(false);
    for (QAction* a : g->actions()) a->setChecked(false);
    g->setExclusive(exclusive);
}

void MapWindow::SetCursor(Cursor c) {
    switch (c) {
    case Cursor::Arrow: viewport()->unsetCursor(); break;
    case Cursor::ZoomIn: viewport()->setCursor(ZoomCursor(true)); break;
    case Cursor::ZoomOut: viewport()->setCursor(ZoomCursor(false)); break;
    }
}

bool MapWindow::IsHeld(Key key) const {
    // Asks for the modifiers as they are now, not as the last event delivered to the application
    // reported them.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case Key::Ctrl: return m & Qt::ControlModifier;
    case Key::Shift: return m & Qt::ShiftModifier;
    // Delete and Space are not modifiers. Each counts as held if either this window's key events
    // or the KeyState table says so.
    case Key::Delete: return deleteDown_ || KeyState::IsDown(KeyState::Keys::Delete);
    case Key::Space: return spaceDown_ || KeyState::IsDown(KeyState::Keys::Space);
    }
    return false;
}

void MapWindow::SyncScrollBars() {
    // setValue emits valueChanged, which runs ScrollBarMoved. Without this guard, setting the
    // horizontal bar would write the vertical bar's old value into the view before that bar had
    // been updated.
    syncing_ = true;
    const int unitsPerLine = view_.Zoom() >= 0 ? 1 : 1 << -view_.Zoom();
    for (QScrollBar* b : {horizontalScrollBar(), verticalScrollBar()}) {
        // A line is 32 pixels expressed in map units: at zoom -3 it is 32 * 8 = 256 units, at zoom
        // 2 it is 32 >> 2 = 8. From zoom 6 up the shift gives 0, so the step is held at 1. The
        // page step does the same with the client width or height.
        b->setSingleStep(std::max(1, 32 * unitsPerLine >> std::max(0, view_.Zoom())));
        const int extent = b == horizontalScrollBar() ? view_.ClientWidth() : view_.ClientHeight();
        b->setPageStep(std::max(1, extent * unitsPerLine >> std::max(0, view_.Zoom())));
    }
    horizontalScrollBar()->setValue(view_.ScrollX());
    verticalScrollBar()->setValue(view_.ScrollZ());
    syncing_ = false;
}

void MapWindow::ScrollBarMoved() {
    if (syncing_) return;
    view_.ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    Repaint();
}

// Goes through the scroll bars rather than the view, so the bars' range limits the movement. Their
// valueChanged signal then moves the view and repaints; at the end of the range the value stays
// the same and nothing happens.
void MapWindow::ScrollLines(int dx, int dz) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx * horizontalScrollBar()->singleStep());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dz * verticalScrollBar()->singleStep());
}

void MapWindow::paintEvent(QPaintEvent*) {
    if (dirty_) DrawMap();
    QPainter p(viewport());
    // Image() ends the canvas painter before the copy; the next figure a tool draws opens a new
    // one.
    p.drawImage(0, 0, canvas_.Image());
}

void MapWindow::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const QSize s = viewport()->size();
    // The client size must be set before SyncScrollBars, which takes the page steps from it. The
    // resized canvas is blank, so a full Repaint has to follow.
    view_.SetClientSize(s.width(), s.height());
    canvas_.Resize(s.width(), s.height());
    SyncScrollBars();
    Repaint();
}

void MapWindow::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    // Only the first show fits the view; later ones keep the zoom and position the user has
    // reached. The sizes are set here again because ZoomToFit needs the real client area.
    if (!fitted_) {
        fitted_ = true;
        if (DecMDIFrame* f = Frame())
            if (QLineEdit* field = f->SubMapField())
                field->setText(QString::asprintf("%3d", TheGameMap().CurrentIndex()));
        ShowStatus(tools_.Current().name);
        const QSize s = viewport()->size();
        view_.SetClientSize(s.width(), s.height());
        canvas_.Resize(s.width(), s.height());
        ZoomToFit();
    }
}

void MapWindow::mousePressEvent(QMouseEvent* e) {
    if (dragButton_ != Qt::NoButton) {
        // One button at a time: a second press during a drag is ignored.
        if (e->buttons() & dragButton_) return;
        // The last press's button is up, but its release went elsewhere (a
        // dialog the press opened took it): that drag is over.
        CancelDrag();
    }
    const MapPoint p = ToMap(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        dragButton_ = Qt::LeftButton;
        // With Space held the tool gets no LButtonDown, but the button still owns the drag, so the
        // moves and the release are passed on to the tool.
        if (IsHeld(Key::Space)) return;
        tools_.Current().LButtonDown(p.x, p.z);
    } else if (e->button() == Qt::RightButton) {
        dragButton_ = Qt::RightButton;
        // A right press marks the current sub-map as modified before the tool runs, whatever the
        // tool then does.
        if (SubMap* sub = TheGameMap().CurrentSubMap()) sub->SetModified(true);
        tools_.Current().RButtonDown(p.x, p.z);
    }
    viewport()->update();
}

void MapWindow::mouseReleaseEvent(QMouseEvent* e) {
    // Ignores the release of a button that does not own the drag, such as a second button pressed
    // while the first was down.
    if (e->button() != dragButton_) return;
    // Cleared before the tool runs, so that losing the mouse grab inside LButtonUp or RButtonUp
    // does not make viewportEvent cancel the drag that is just ending.
    dragButton_ = Qt::NoButton;
    const MapPoint p = ToMap(e->position().toPoint());
    // The up calls carry no position, so this move first brings the tool to the point of release.
    tools_.Current().MouseMove(p.x, p.z);
    if (e->button() == Qt::LeftButton)
        tools_.Current().LButtonUp();
    else
        tools_.Current().RButtonUp();
    viewport()->update();
}

void MapWindow::mouseMoveEvent(QMouseEvent* e) {
    const MapPoint p = ToMap(e->position().toPoint());
    // The frame's fields show the point snapped to the grid, while the tool gets the unsnapped
    // one.
    const MapPoint s = SnapToGrid(p.x, p.z);
    if (DecMDIFrame* f = Frame()) {
        if (f->XField()) f->XField()->setText(QString::asprintf("%5d", s.x));
        if (f->YField()) f->YField()->setText(QString::asprintf("%5d", s.z));
    }
    tools_.Current().MouseMove(p.x, p.z);
    viewport()->update();
}

void MapWindow::keyReleaseEvent(QKeyEvent* e) {
    // A key held down can send auto-repeat releases as well as presses; counting those would clear
    // the flag while the key is still down.
    if (!e->isAutoRepeat()) {
        if (e->key() == Qt::Key_Delete) deleteDown_ = false;
        if (e->key() == Qt::Key_Space) spaceDown_ = false;
    }
    QAbstractScrollArea::keyReleaseEvent(e);
}

// Keys handled here stop here; the rest go to the base class.
void MapWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: Help::Show(tools_.Current().commandId); break;
    case Qt::Key_Delete: deleteDown_ = true; break;
    case Qt::Key_Space: spaceDown_ = true; break;
    case Qt::Key_Up: ScrollLines(0, -1); break;
    case Qt::Key_Down: ScrollLines(0, 1); break;
    case Qt::Key_Left: ScrollLines(-1, 0); break;
    case Qt::Key_Right: ScrollLines(1, 0); break;
    case Qt::Key_PageUp: verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
}

bool MapWindow::event(QEvent* e) {
    // DELETE is also the Delete command's key: the shortcut takes the press,
    // so it is noted here, where every key passes first.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && !k->isAutoRepeat()) deleteDown_ = true;
    }
    return QAbstractScrollArea::event(e);
}

bool MapWindow::viewportEvent(QEvent* e) {
    // A lost grab (another window took the mouse) cancels the drag, so that
    // later drags start afresh.
    if (e->type() == QEvent::UngrabMouse && dragButton_ != Qt::NoButton) CancelDrag();
    return QAbstractScrollArea::viewportEvent(e);
}

// Dropping the drag shape keeps a DragTool from going on with the old figure. The repaint draws
// the canvas anew from the model, which removes feedback left in it.
void MapWindow::CancelDrag() {
    dragButton_ = Qt::NoButton;
    MapTool::Cancel();
    if (auto* d = dynamic_cast<DragTool*>(&tools_.Current())) d->shape = nullptr;
    Repaint();
}

void MapWindow::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // The game window may have published its own lists meanwhile.
    TheGameMap().MakeCurrent(-1);
    Repaint();
}

// Keep this list in step with RunCommand. Ids without a case in its switch, such as the zoom
// tools, are run there through tools_.ByCommand.
bool MapWindow::HandlesCommand(int id) const {
    if (id >= Cmd::SubMap0 && id <= Cmd::SubMap7) return true;
    switch (id) {
    case Cmd::ZoomIn:
    case Cmd::ZoomOut:
    case Cmd::WallTool:
    case Cmd::RoomTool:
    case Cmd::ThingTool:
    case Cmd::SelectTool:
    case Cmd::PlayerTool:
    case Cmd::Cut:
    case Cmd::Copy:
    case Cmd::Paste:
    case Cmd::Move:
    case Cmd::Delete:
    case Cmd::SelectNone:
    case Cmd::Rotate90Cw:
    case Cmd::Rotate90Ccw:
    case Cmd::ViewMode:
    case Cmd::CheckSubMap:
    case Cmd::CleanSubMap:
    case Cmd::CompileSubMap:
    case Cmd::EditWallTool:
    case Cmd::EditRoomTool:
    case Cmd::EditThingTool:
    case Cmd::Grid:
    case Cmd::EventTool: return true;
    default: return false;
    }
}

void MapWindow::RunCommand(int id) {
    GameMap& map = TheGameMap();
    if (id >= Cmd::SubMap0 && id <= Cmd::SubMap7) {
        SelectSubMap(id - Cmd::SubMap0);
        return;
    }
    // The three edit tools and the Event tool may be found by id too, but they need their dialogs
    // opened and linked first, so they are left to the switch below.
    if (BaseTool* t = tools_.ByCommand(id); t && id != Cmd::EditWallTool && id != Cmd::EditRoomTool &&
                                             id != Cmd::EditThingTool && id != Cmd::EventTool) {
        SetTool(*t);
        return;
    }
    switch (id) {
    case Cmd::EditWallTool: OpenInspector(ToolSet::WallEdit); break;
    case Cmd::EditRoomTool: OpenInspector(ToolSet::RoomEdit); break;
    case Cmd::EditThingTool: OpenInspector(ToolSet::ThingEdit); break;
    case Cmd::EventTool: OpenEventChains(); break;
    case Cmd::Cut:
        Clipboard.Cut(map);
        Repaint();
        break;
    case Cmd::Copy:
        Clipboard.Copy();
        // Draws at once instead of marking the view dirty; the update that follows then only has
        // to copy the canvas.
        DrawMap();
        viewport()->update();
        break;
    case Cmd::Paste:
        Clipboard.Paste(view_.Zoom());
        // The Move tool is set before drawing because DrawMap's result depends on the kind of the
        // current tool.
        SetTool(tools_.Tool(ToolSet::Move));
        DrawMap();
        viewport()->update();
        break;
    case Cmd::Move: SetTool(tools_.Tool(ToolSet::Move)); break;
    case Cmd::Delete:
        // The current tool decides through its flags whether the selection may be deleted; under
        // other tools the command does nothing.
        if (tools_.Current().flags & BaseTool::AllowsDelete) {
            Selection.DeleteAll(map);
            Repaint();
        }
        break;
    case Cmd::SelectNone:
        Clipboard.Forget();
        Repaint();
        break;
    case Cmd::Rotate90Cw:
        Clipboard.Rotate90cw();
        Repaint();
        break;
    case Cmd::Rotate90Ccw:
        Clipboard.Rotate90ccw();
        Repaint();
        break;
    case Cmd::ViewMode:
        // Steps through 0, 1, 2, 3 and back to 0.
        viewMode_ = (viewMode_ + 1) % 4;
        Repaint();
        break;
    case Cmd::Grid:
        GridLevel = SetGridDlg::RunGrid(this, GridLevel);
        Repaint();
        break;
    case Cmd::CheckSubMap: {
        WaitCursor wait;
        map.SelectSubMap(-1);
        Check(map, map.CurrentIndex(), 0);
        break;
    }
    case Cmd::CleanSubMap: {
        WaitCursor wait;
        Clean(map, map.CurrentIndex());
        break;
    }
    case Cmd::CompileSubMap: {
        WaitCursor wait;
        if (SubMap* sub = map.CurrentSubMap()) Compile(*sub);
        break;
    }
    default: break;
    }
}

std::optional<CommandState> MapWindow::CommandEnabler(int id) const {
    // With three sub-maps, offsets 0 to 2 are enabled and 3 to 7 are disabled.
    if (id >= Cmd::SubMap0 && id <= Cmd::SubMap7) return CommandState{TheGameMap().Count() > id - Cmd::SubMap0};
    switch (id) {
    case Cmd::Cut:
    case Cmd::Copy:
    case Cmd::Delete: return CommandState{Selection.Count() > 0};
    // These depend on what the clipboard holds, whereas Cut, Copy and Delete depend on the
    // selection.
    case Cmd::Paste:
    case Cmd::Move:
    case Cmd::SelectNone:
    case Cmd::Rotate90Cw:
    case Cmd::Rotate90Ccw: return CommandState{Clipboard.entries.Count() > 0};
    default: return std::nullopt;
    }
}

void PlugMapWindow(EditClient& client) {
    CheckMapDlg::Install();
    // The handler keeps a reference to the client, so the client must live as long as the command
    // can be run.
    client.PlugCommand(Cmd::MapWindow, [&client] {
        if (MapWindow* open = MapWindow::Current()) {
            for (QMdiSubWindow* sub : client.subWindowList())
                if (sub->widget() == open) client.setActiveSubWindow(sub);
            return;
        }
        auto* w = new MapWindow;
        QMdiSubWindow* sub = client.addSubWindow(w);
        // Closing then deletes the sub-window together with the map window inside it. That runs
        // the destructor which clears MapWindow::current_, and the command can make a new window.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle("Map Window");
        sub->resize(450, 300);
        sub->show();
        w->setFocus();
    });
}

ObjectEditDialog* MapWindow::Inspector(ToolSet::Index tool) const {
    switch (tool) {
    case ToolSet::WallEdit: return wallEdit_;
    case ToolSet::RoomEdit: return roomEdit_;
    case ToolSet::ThingEdit: return thingEdit_;
    default: return nullptr;
    }
}

// Makes the dialog on first use, or again if the earlier one has been destroyed, and otherwise
// shows the existing one.
void MapWindow::OpenInspector(ToolSet::Index tool) {
    QPointer<ObjectEditDialog>& slot = tool == ToolSet::WallEdit ? wallEdit_ : tool == ToolSet::RoomEdit ? roomEdit_ : thingEdit_;
    if (!slot) {
        if (tool == ToolSet::WallEdit)
            slot = new WallEditDlg(this);
        else if (tool == ToolSet::RoomEdit)
            slot = new RoomEditDlg(this);
        else
            slot = new ThingEditDlg(this);
        slot->setModal(false);
    }
    // The tool's pointer is set on every call, since the dialog may be a new one, and before
    // SetTool makes the tool current.
    if (auto* t = dynamic_cast<InspectTool*>(&tools_.Tool(tool))) t->inspector = slot.data();
    slot->show();
    SetTool(tools_.Tool(tool));
}

void MapWindow::OpenEventChains() {
    if (!chainDlg_) chainDlg_ = new EventChainDlg(this);
    // One link serves for the window's lifetime, even if the dialog is made again.
    if (!chainLink_) chainLink_ = std::make_unique<ChainDialogLink>(chainDlg_);
    static_cast<EventTool&>(tools_.Tool(ToolSet::Event)).editor = chainLink_.get();
    chainDlg_->show();
    chainDlg_->raise();
    chainDlg_->activateWindow();
    SetTool(tools_.Tool(ToolSet::Event));
}

// Builds a dialog for this one object and destroys it on return, apart from the modeless
// inspectors. An object that is not a StdWall, Room or Thing gets no dialog and no repaint.
void MapWindow::RunModalInspector(GameObj* object) {
    std::unique_ptr<ObjectEditDialog> dlg;
    if (dynamic_cast<StdWall*>(object))
        dlg = std::make_unique<WallEditDlg>(this, object);
    else if (dynamic_cast<Room*>(object))
        dlg = std::make_unique<RoomEditDlg>(this, object);
    else if (dynamic_cast<Thing*>(object))
        dlg = std::make_unique<ThingEditDlg>(this, object);
    if (!dlg) return;
    dlg->Execute();
    Repaint();
}

void MapWindow::RunPlayerPosDialog(int32_t (&record)[4]) { PlayerPosDlg(this, record).Execute(); }

void MapWindow::RunSelObjDialog(int& mask) { SelObjDlg(this, mask).Execute(); }

EventChainDlg* MapWindow::ChainEditor() const { return chainDlg_; }
