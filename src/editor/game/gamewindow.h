// The window a map is played in (game mode 1) or edited in 3-D (game mode
// 2). It owns the game tick and its 20 ms timer, shows the frame at one of
// five sizes or full screen, pauses when it loses the focus and resumes
// when it gets it back, and in game mode 2 picks what the mouse points at
// for the in-game edit panel.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/frame/commands.h"
#include "editor/game/gametick.h"
#include "engine/render/drawobj.h"

class Player;
class PostTarget;

// The player that plays; the map's stored start player is copied into it
// before a game.
Player& LivePlayer();

// Message to the MDI client when a level is over; wParam is the result.
inline constexpr uint32_t WM_NEXTMAP = 0x970;

class GameWindow : public QWidget, public CommandTarget, private GameTickHost {
public:
    enum SizeMode { Original = 0, Double = 1, QuarterScreen = 2, HalfScreen = 3, FullScreen = 4 };
    static constexpr int TickMs = 20;
    static constexpr int32_t OpenReach = 0x7FFFFF;  // 16.16 depth, just under 128 units

    // client: where WM_NEXTMAP goes.
    GameWindow(QWidget* parent, PostTarget* client);
    ~GameWindow() override;

    // The one game window, or none.
    static GameWindow* Instance();

    // What the in-game edit panel does with a picked record and the edit
    // flag (8, or 0x10 with Ctrl); none installed: nothing happens.
    using EditPanelHook = std::function<void(const DrawObj& picked, int editFlag)>;
    static void SetEditPanelHook(EditPanelHook hook);

    void Start() { tick_.Start(); }
    void Pause() { tick_.Pause(); }
    void Reset() { tick_.Reset(); }
    // Draws the current view once (after an edit) and shows it.
    void RenderFrame();
    // The window may close: a started game is stopped first, also a paused one.
    bool CanClose();

    GameTick& Tick() { return tick_; }
    int GetSizeMode() const { return sizeMode_; }
    bool IsFullScreen() const { return fullScreen_ != nullptr; }
    bool Stretched() const { return stretch_; }
    bool TimerActive() const { return timer_.isActive(); }
    // Picking in game mode 2 at a point of the client (mode 1..3).
    void PickInEditMode(int mode, int editFlag, QPoint point);
    // The frame cell a client point maps to (x 0..319, y 0..239 upward),
    // none for a client without area.
    static std::optional<QPoint> FramePoint(QSize client, QPoint point);

    // Size commands.
    void SetSizeMode(int mode);

    bool HandlesCommand(int id) const override;
    void RunCommand(int id) override;
    std::optional<CommandState> CommandEnabler(int id) const override;

    QSize sizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // The tick's host.
    int Mode() const override;
    bool IsReady() const override;
    bool KeyDown(TickKey key) override;
    void SetTimer(bool on) override;
    void PrepareStart() override;
    void Resume(uint32_t t) override;
    uint32_t GameTime() override;
    void SetGameTime(uint32_t t) override;
    void UpdateCamera() override;
    void DrawStartScreen() override;
    void StartGame() override;
    void StopGame() override;
    void GameFrame() override;
    bool DrawAndPickCentre() override;
    void OpenPicked() override;
    void Present() override;
    int LevelEnd() const override;
    void DyingStep() override;
    void DrawEndScreen(int result) override;
    void ToggleFullScreen() override;
    void PostNextMap(int result) override;

    // A joystick that is on but not calibrated is calibrated first.
    void CalibrateJoystick();
    void EnterFullScreen();
    void LeaveFullScreen();
    void Repaint();

    PostTarget* client_;
    QTimer timer_;
    GameTick tick_;
    int sizeMode_ = Original;
    bool stretch_ = false;
    bool leftDown_ = false, rightDown_ = false;
    QWidget* fullScreen_ = nullptr;
    DrawObj picked_;
};
