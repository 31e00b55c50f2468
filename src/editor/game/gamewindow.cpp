/*
 * Ties the tick's state machine to Qt and the engine. A 20 ms timer calls the tick, and the tick
 * calls back through the host methods below to read keys, draw frames, run the session and post
 * the level's result. Focus, close and command handlers do not play the game themselves; they
 * start, pause or stop the tick. The frame's listener asks for a repaint of whichever widget shows
 * the frame, the window itself or the full-screen view, and that widget scales the frame to its
 * own size when it paints.
 */
#include "editor/game/gamewindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>

#include "editor/app/gamedata.h"
#include "editor/app/help.h"
#include "editor/game/session_seam.h"
#include "engine/game/clock.h"
#include "engine/game/input.h"
#include "engine/game/joystick.h"
#include "engine/game/gamestate.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "foundation/frame.h"
#include "platform/keystate.h"
#include "platform/post.h"
#include "platform/prompt.h"
#include "platform/qt/qtframesink.h"
#include "platform/qt/qtkeysource.h"

namespace {
GameWindow* g_instance = nullptr;
GameWindow::EditPanelHook g_editPanel;

// The millisecond clock as the tick reads it: whatever source is installed.
class InstalledClock final : public Clock::Source {
public:
    uint32_t Now() override { return Clock::Now(); }
};
// The tick keeps a reference to its clock, so the clock has static storage and outlives every
// window.
InstalledClock g_clock;

KeyState::Key TickKeyCode(TickKey k) {
    return k == TickKey::Space ? KeyState::Keys::Space : k == TickKey::P ? KeyState::Keys::P : KeyState::Keys::W;
}

// The full-screen view: a frameless window over the whole screen showing
// the frame; its keys feed the key state as the game window's do.
class FullScreenView final : public QWidget {
public:
    FullScreenView() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        // Qt does not erase the background first, so paintEvent has to cover the whole widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::BlankCursor);
        setFocusPolicy(Qt::StrongFocus);
        new QtKeySource(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), FrameDib().Scaled(size()));
    }
};
}  // namespace

// Built on the first call, so it does not depend on the order in which globals of other files are
// initialized.
Player& LivePlayer() {
    static Player player;
    return player;
}

GameWindow* GameWindow::Instance() { return g_instance; }
void GameWindow::SetEditPanelHook(EditPanelHook hook) { g_editPanel = std::move(hook); }

// The tick gets *this before the window is fully built; its constructor only stores the reference
// and calls nothing on the host.
GameWindow::GameWindow(QWidget* parent, PostTarget* client)
    : QWidget(parent), client_(client), tick_(*this, g_clock) {
    g_instance = this;
    setWindowTitle("Game Window");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(320, 240);
    // LevelEnd tests this flag first, so one left over from an earlier game would end the new
    // level at once.
    GameAbort = 0;
    // The game reads the keyboard through the key state this source feeds.
    new QtKeySource(this);
    // Qt's default coarse timer may be off by 5 percent, which is 1 ms in each 20 ms tick.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TickMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Nothing may open a modal box in the middle of a tick.
        NoModalPrompts hold;
        tick_.Tick();
    });
    FrameDib().SetListener([this] { Repaint(); });
    CalibrateJoystick();
    // Comes after the calibration, whose box runs an event loop in which keys can still be
    // pressed.
    tick_.ForgetKeys();
}

// Covers a window destroyed without a close event. The tick calls the host's virtual methods while
// stopping, which works here because the GameWindow part still exists in the destructor's body.
GameWindow::~GameWindow() {
    CanClose();
    // The listener captured this; left in place, the next change of the frame would call into a
    // destroyed window.
    FrameDib().SetListener({});
    // A newer window may have taken the pointer already and must keep it.
    if (g_instance == this) g_instance = nullptr;
}

void GameWindow::CalibrateJoystick() {
    Joystick* stick = GameJoystick.get();
    if (!stick || !stick->enabled || !stick->needsCalibration) return;
    // The calibration reads the stick once a tick while the window system
    // goes on; ESC (which the calibration reads itself) or the box's Cancel
    // ends it.
    QMessageBox box(QMessageBox::Information, "Calibrate joystick",
                    "Move joystick to extremes,\nthen center and press firebutton 1.\n\nPress ESC to abort.",
                    QMessageBox::Cancel, parentWidget());
    box.setTextFormat(Qt::PlainText);
    stick->BeginCalibration();
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    // The box is the connection's context, so the lambda, which refers to locals, cannot be called
    // once the box is gone.
    connect(&step, &QTimer::timeout, &box, [&] {
        if (stick->StepCalibration() != Joystick::CalibrationResult::Running) box.done(0);
    });
    // Started before exec, which blocks; the steps run inside the box's own event loop.
    step.start(TickMs);
    box.exec();
    step.stop();
    // Still calibrating here means the box was closed by the user and not by a finished step, so
    // the half-done calibration is dropped.
    if (stick->Calibrating()) stick->AbandonCalibration();
}

// Never refuses. It can run twice for one window, from closeEvent and again from the destructor;
// the second time there is no full-screen view left to close.
bool GameWindow::CanClose() {
    tick_.Stop();
    LeaveFullScreen();
    return true;
}

void GameWindow::Repaint() {
    if (fullScreen_)
        fullScreen_->update();
    else
        update();
}

void GameWindow::RenderFrame() {
    const auto s = tick_.GetState();
    // A game that has not started or was paused by key is not redrawn.
    if ((s != GameTick::Paused && s != GameTick::Running) || !IsReady()) return;
    UpdateCamera();
    TheFrameRenderer.Draw();
    PresentFrame();
}

// ---------------------------------------------------------------- the host
int GameWindow::Mode() const { return GameMode; }
// The first test keeps TheGameMap from being asked for when there is no map.
bool GameWindow::IsReady() const { return HaveGameMap() && TheGameMap().IsReady(); }

bool GameWindow::KeyDown(TickKey key) { return KeyState::Query(TickKeyCode(key)).Any(); }



void GameWindow::SetTimer(bool on) {
    // Starting an active QTimer would begin its interval anew and delay the next tick.
    if (on && !timer_.isActive()) timer_.start();
    if (!on) timer_.stop();
}

void GameWindow::PrepareStart() {
    GameMap& map = TheGameMap();
    // The index has to be set first, since MakeCurrent is not told which sub-map is meant.
    map.SetCurrentIndex(map.StartPlayer().subMap);
    map.MakeCurrent(-1);
    LivePlayer().UpdateCamera();
    LivePlayer().StartGame(-1);
    ResetGameRuntime();
}

void GameWindow::Resume(uint32_t t) {
    LivePlayer().UpdateCamera();
    ::SetGameTime(int32_t(t));
    ResetKeyboard();
}

uint32_t GameWindow::GameTime() { return uint32_t(GetGameTime()); }
// The :: selects the engine's function; without it the method would call itself forever.
void GameWindow::SetGameTime(uint32_t t) { ::SetGameTime(int32_t(t)); }
void GameWindow::UpdateCamera() { LivePlayer().UpdateCamera(); }

void GameWindow::DrawStartScreen() {
    // The world behind the start screen: four times the distance shading,
    // drawn as in the edit mode so that nothing moves.
    const int32_t shift = DepthShift, mode = GameMode;
    DepthShift = shift - 2;
    GameMode = 2;
    TheFrameRenderer.DrawFrame();
    // Both are globals that other code reads, GameMode for one through Mode and the command
    // states, so they are put back before the start screen is drawn.
    DepthShift = shift;
    GameMode = mode;
    SessionSeam::DrawStartScreen();
}

void GameWindow::StartGame() {
    // A flag left from the mission before would make LevelEnd report 2 straight away.
    MissionDone = 0;
    SessionSeam::StartGame();
    GameMap& map = TheGameMap();
    // The live player names the sub-map here, whereas PrepareStart takes it from the map's start
    // player.
    map.SetCurrentIndex(LivePlayer().subMap);
    map.SelectSubMap(-1);
}

void GameWindow::StopGame() {
    SessionSeam::StopGame();
    // The session is stopped even when the map is already gone; only the sub-map reset needs one.
    if (HaveGameMap()) {
        TheGameMap().SetCurrentIndex(0);
        TheGameMap().MakeCurrent(-1);
    }
}

void GameWindow::GameFrame() { TheFrameRenderer.GameFrame(); }

bool GameWindow::DrawAndPickCentre() {
    // Cleared first so that a miss leaves no object from an earlier pick for OpenPicked to find.
    picked_ = DrawObj{};
    TheFrameRenderer.DrawAndPick(picked_, 160, 120, 1);
    // The depth is 16.16 fixed point: an object at 100 units (0x640000) is in reach, one at 128
    // (0x800000) is not.
    return picked_.object && picked_.depth <= OpenReach;
}

// Relies on the pick of the last DrawAndPickCentre and does not test the reach again, so it
// belongs right after a call that returned true.
void GameWindow::OpenPicked() {
    GameObj* obj = picked_.object;
    if (!obj) return;
    GameObj::SendMessage(obj, Open, 0, 0);
    if (auto* wall = dynamic_cast<StdWall*>(obj)) {
        // The room on the far side of the piece that was hit.
        Room* room = wall->GetRoom((picked_.flags & DrawFlag::FrontSide) ? Wall::BackSide : Wall::FrontSide);
        if (room) GameObj::SendMessage(room, Open, 0, 0);
    }
}

void GameWindow::Present() { PresentFrame(); }

// The order settles ties: a player who dies in the tick that completes the mission gets 1, not 2.
int GameWindow::LevelEnd() const {
    if (GameAbort) return 0;
    if (LivePlayer().IsDead()) return 1;
    if (MissionDone) return 2;
    return -1;
}

void GameWindow::DyingStep() { LivePlayer().DyingStep(); }
// Result 1 alone leads to the game-over screen; the session seam draws the done screen for the
// others.
void GameWindow::DrawEndScreen(int result) { SessionSeam::DrawEndScreen(result != 1); }

void GameWindow::ToggleFullScreen() {
    if (fullScreen_) {
        LeaveFullScreen();
        PresentFrame();
    } else {
        SetSizeMode(FullScreen);
    }
}

void GameWindow::PostNextMap(int result) { PostWindowMessage(client_, WM_NEXTMAP, uintptr_t(result), 0); }

// ---------------------------------------------------------------- sizes
void GameWindow::SetSizeMode(int mode) {
    if (mode == FullScreen) {
        EnterFullScreen();
        return;
    }
    LeaveFullScreen();
    QSize target(320, 240);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize desk = screen ? screen->size() : QSize(640, 480);
    if (mode == Double) target = {640, 480};
    // Each side is divided, not the area: a 1920 x 1080 screen gives 480 x 270 here and 960 x 540
    // for the half size.
    if (mode == QuarterScreen) target = desk / 4;
    if (mode == HalfScreen) target = desk / 2;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The sub-window's borders and title come on top of the client: with a 332 x 270
        // sub-window around 320 x 240, the extra is 12 x 30 and the double size needs 652 x 510.
        const QSize extra = sub->size() - size();
        sub->resize(target + extra);
    }
    resize(target);
    sizeMode_ = mode;
    PresentFrame();
}

void GameWindow::EnterFullScreen() {
    if (fullScreen_) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString platform = QGuiApplication::platformName();
    // These Qt platforms have no real screen to fill; the size mode stays as it was.
    if (!screen || platform == "offscreen" || platform == "minimal") {
        ShowPrompt("Function not supported", "", PromptButtons::Ok);
        return;
    }
    // The view has no parent to delete it; LeaveFullScreen does that.
    auto* view = new FullScreenView;
    view->setGeometry(screen->geometry());
    view->showFullScreen();
    view->activateWindow();
    view->setFocus();
    fullScreen_ = view;
    sizeMode_ = FullScreen;
    PresentFrame();
}

void GameWindow::LeaveFullScreen() {
    if (!fullScreen_) return;
    QWidget* view = fullScreen_;
    // Cleared before the view is hidden, so repaints and focus events that follow already treat
    // the window as the one showing the frame.
    fullScreen_ = nullptr;
    view->hide();
    // Deleted from the event loop, as one of the view's own events may still be in progress.
    view->deleteLater();
    if (sizeMode_ == FullScreen) sizeMode_ = Original;
    update();
}

std::optional<QPoint> GameWindow::FramePoint(QSize client, QPoint point) {
    if (client.width() <= 0 || client.height() <= 0) return std::nullopt;
    // The product is taken in 64 bits so it cannot overflow. In a 640 x 480 client the point (320,
    // 120) gives x = 320 * 320 / 640 = 160 and y = (480 - 120) * 240 / 480 = 180, counted from the
    // bottom.
    int x = int(int64_t(point.x()) * FrameWidth / client.width());
    int y = int(int64_t(client.height() - point.y()) * FrameHeight / client.height());
    // The bottom edge of the client maps to row 0 and the top edge would be
    // row 240, one past the frame.
    x = std::clamp(x, 0, int(FrameWidth) - 1);
    y = std::clamp(y, 0, int(FrameHeight) - 1);
    return QPoint(x, y);
}

void GameWindow::PickInEditMode(int mode, int editFlag, QPoint point) {
    const auto s = tick_.GetState();
    if ((s != GameTick::Paused && s != GameTick::Running) || !IsReady()) return;
    const std::optional<QPoint> cell = FramePoint(size(), point);
    if (!cell) return;
    UpdateCamera();
    DrawObj record;
    TheFrameRenderer.DrawAndPick(record, cell->x(), cell->y(), mode);
    // The pick has also drawn the view, so the frame is shown even when nothing was hit.
    PresentFrame();
    if (!record.object) return;
    record.X1 = cell->x();
    record.Z1 = cell->y();
    // The record is a local: the hook may use its reference only during the call.
    if (g_editPanel) g_editPanel(record, editFlag);
}

// ---------------------------------------------------------------- commands
bool GameWindow::HandlesCommand(int id) const {
    // These are the ids RunCommand switches on; a new command needs a case in both.
    switch (id) {
    case Cmd::OriginalSize:
    case Cmd::DoubleSize:
    case Cmd::QuarterScreen:
    case Cmd::HalfScreen:
    case Cmd::FullScreen:
    case Cmd::PauseToggle:
    case Cmd::GameStart:
    case Cmd::GamePause:
    case Cmd::GameRedraw: return true;
    default: return false;
    }
}

void GameWindow::RunCommand(int id) {
    switch (id) {
    case Cmd::OriginalSize: SetSizeMode(Original); break;
    case Cmd::DoubleSize: SetSizeMode(Double); break;
    case Cmd::QuarterScreen: SetSizeMode(QuarterScreen); break;
    case Cmd::HalfScreen: SetSizeMode(HalfScreen); break;
    case Cmd::FullScreen: ToggleFullScreen(); break;
    case Cmd::PauseToggle: tick_.PauseToggle(); break;
    case Cmd::GameStart: Start(); break;
    case Cmd::GamePause: Pause(); break;
    case Cmd::GameRedraw: RenderFrame(); break;
    default: break;
    }
}

std::optional<CommandState> GameWindow::CommandEnabler(int id) const {
    switch (id) {
    // In full screen sizeMode_ is FullScreen, so none of the four window sizes is checked.
    case Cmd::OriginalSize: return CommandState{true, sizeMode_ == Original};
    case Cmd::DoubleSize: return CommandState{true, sizeMode_ == Double};
    case Cmd::QuarterScreen: return CommandState{true, sizeMode_ == QuarterScreen};
    case Cmd::HalfScreen: return CommandState{true, sizeMode_ == HalfScreen};
    case Cmd::FullScreen: return CommandState{GameMode == 1, fullScreen_ != nullptr};
    // Checked only for a pause by key; a pause from losing the focus does not show here.
    case Cmd::PauseToggle: return CommandState{GameMode == 1, tick_.GetState() == GameTick::PausedByKey};
    default: return std::nullopt;
    }
}

// ---------------------------------------------------------------- events
void GameWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (tick_.GetState() == GameTick::NotStarted || fullScreen_) {
        // The background is not erased by Qt, so the window is blackened here when it has no frame
        // to show.
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(QPoint(0, 0), FrameDib().Scaled(size()));
}

void GameWindow::resizeEvent(QResizeEvent*) {
    const QSize s = size();
    // One pixel of tolerance each way: 321 x 239 still counts as unstretched, 322 x 240 does not.
    stretch_ = !(s.width() >= 319 && s.width() <= 321 && s.height() >= 239 && s.height() <= 241);
}

void GameWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        Help::Show(GameMode == 1 ? 101 : 119);
        return;
    }
    QWidget::keyPressEvent(e);
}

void GameWindow::focusInEvent(QFocusEvent*) {
    const auto s = tick_.GetState();
    // A pause by key outlasts a change of focus, and focus alone does not start a new game; only a
    // plain pause resumes.
    if (s == GameTick::NotStarted || s == GameTick::PausedByKey)
        update();
    else if (IsReady())
        Start();
}

void GameWindow::focusOutEvent(QFocusEvent*) {
    // The full-screen view takes the focus from this window, and that must not pause the game.
    if (!fullScreen_) Pause();
}

void GameWindow::mousePressEvent(QMouseEvent* e) {
    if (GameMode != 2) return;
    if (e->button() == Qt::LeftButton) {
        // A second press without a release in between picks nothing.
        if (leftDown_) return;
        leftDown_ = true;
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        // Shift chooses the pick mode and Ctrl the edit flag independently: with both held, mode 2
        // and flag 0x10 are passed.
        PickInEditMode(shift ? 2 : 1, ctrl ? 0x10 : 8, e->position().toPoint());
    } else if (e->button() == Qt::RightButton) {
        if (rightDown_) return;
        rightDown_ = true;
        PickInEditMode(3, 8, e->position().toPoint());
    }
}

void GameWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) leftDown_ = false;
    if (e->button() == Qt::RightButton) rightDown_ = false;
}

void GameWindow::closeEvent(QCloseEvent* e) {
    CanClose();
    QWidget::closeEvent(e);
}

void GameWindow::showEvent(QShowEvent* e) {
    ResetGameRuntime();
    QWidget::showEvent(e);
}
