// The mode indicators at the right end of the status bar: Caps Lock, Num
// Lock, Scroll Lock and Overtype, each a small recessed pane that shows its
// name ("CAPS", "NUM", "SCRL", "OVR") while the mode is on and is blank
// while it is off.
//
// The three locks are the keyboard's, read through the platform's lock-key
// reader whenever a lock key goes down or up in any of the program's
// windows, when the program or one of its windows becomes active (another
// program may have changed them meanwhile) and twice a second besides. Overtype belongs to the status bar
// itself: the Insert key, pressed alone, toggles it.
#pragma once

#include <QObject>
#include <array>

class QLabel;
class QStatusBar;
class QTimer;

class ModeIndicators : public QObject {
public:
    enum Mode { CapsLock, NumLock, ScrollLock, Overtype };
    static constexpr int Modes = 4;

    // Adds the panes to bar, whose child this becomes, and reads the locks.
    explicit ModeIndicators(QStatusBar* bar);
    ~ModeIndicators() override;

    bool IsOn(Mode mode) const { return on_[size_t(mode)]; }
    QLabel* Pane(Mode mode) const { return panes_[size_t(mode)]; }
    void SetOvertype(bool on) { Show(Overtype, on); }
    // Reads the lock keys again.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(Mode mode, bool on);

    std::array<QLabel*, Modes> panes_{};
    std::array<bool, Modes> on_{};
    QTimer* timer_ = nullptr;
};
