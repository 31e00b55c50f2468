#include "editor/frame/modeindicators.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "platform/lockkeys.h"

namespace {
constexpr const char* Names[ModeIndicators::Modes] = {"CAPS", "NUM", "SCRL", "OVR"};
}  // namespace

ModeIndicators::ModeIndicators(QStatusBar* bar) : QObject(bar) {
    for (int m = 0; m < Modes; ++m) {
        auto* pane = new QLabel(bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setLineWidth(1);
        pane->setAlignment(Qt::AlignCenter);
        // Sized for its name, so the pane keeps its place when blank.
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QLatin1String(Names[m])) + 12);
        bar->addPermanentWidget(pane);
        panes_[size_t(m)] = pane;
    }
    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
    timer_->start();
    qApp->installEventFilter(this);
    Refresh();
}

ModeIndicators::~ModeIndicators() {
    if (qApp) qApp->removeEventFilter(this);
}

void ModeIndicators::Show(Mode mode, bool on) {
    const size_t m = size_t(mode);
    if (on_[m] == on) return;
    on_[m] = on;
    panes_[m]->setText(on ? QLatin1String(Names[m]) : QString());
}

void ModeIndicators::Refresh() {
    const LockKeyState::Locks locks = LockKeyState::Read();
    Show(CapsLock, locks.caps);
    Show(NumLock, locks.num);
    Show(ScrollLock, locks.scroll);
}

bool ModeIndicators::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key event goes to the window first and then on to the focus
            // widget and its parents; only the window's delivery counts, so
            // that each key counts once. A held key's repeats change no lock
            // and do not toggle Overtype again.
            const auto* e = static_cast<const QKeyEvent*>(event);
            if (!watched->isWindowType() || e->isAutoRepeat()) break;
            // Reading the locks is a round trip to the display server, so
            // only the lock keys themselves ask at once; the timer catches
            // the rest.
            if (e->key() == Qt::Key_CapsLock || e->key() == Qt::Key_NumLock || e->key() == Qt::Key_ScrollLock)
                Refresh();
            // Shift+Insert and Ctrl+Insert are Paste and Copy, not the mode key.
            constexpr Qt::KeyboardModifiers chords =
                Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
            if (event->type() == QEvent::KeyPress && e->key() == Qt::Key_Insert && !(e->modifiers() & chords))
                Show(Overtype, !IsOn(Overtype));
            break;
        }
        // Back from another program, or into another of this program's
        // windows: the locks may have changed meanwhile.
        case QEvent::ApplicationStateChange:
            Refresh();
            break;
        case QEvent::FocusIn:
            if (watched->isWindowType()) Refresh();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
