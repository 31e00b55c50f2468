/*
 * Watches a window's events and turns its key presses and releases into KeyState calls, using PC
 * set-1 make codes. The code comes from the native scan code where the platform has a usable one,
 * otherwise from the Qt key through the tables below. down_ remembers which code each held key was
 * pressed with, so that its release matches. Losing the focus or being hidden lets go of
 * everything, and the events themselves still travel on to the window.
 */
#include "platform/qt/qtkeysource.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

namespace K = KeyState::Keys;

// Evdev codes of the 0xE0-prefixed keys, with their set-1 make codes.
struct Extended {
    uint32_t evdev;
    KeyState::Key code;
};
// The code of a prefixed key is its make code with the top bit set: keypad / sends 0xE0 0x35, so
// it becomes 0x35 + 0x80 = 0xB5. That keeps it apart from the main / key, which is 0x35.
constexpr Extended ExtendedKeys[] = {
    {96, K::KeypadEnter}, {97, K::RightCtrl}, {98, 0xB5 /* keypad / */}, {99, 0xB7 /* Print Screen */},
    {100, K::RightAlt},   {102, K::Home},     {103, K::Up},              {104, K::PageUp},
    {105, K::Left},       {106, K::Right},    {107, K::End},             {108, K::Down},
    {109, K::PageDown},   {110, K::Insert},   {111, K::Delete},          {125, 0xDB /* left Windows */},
    {126, 0xDC /* right Windows */},          {127, 0xDD /* menu */},
};

// Qt reports the symbol typed, not the key, so both symbols of a US key need an entry with the
// same code: minus and underscore are both 0x0C.
struct QtKey {
    int key;
    KeyState::Key code;
};
// Keys whose code does not depend on the keypad flag; the letters follow
// their US positions.
constexpr QtKey PlainKeys[] = {
    {Qt::Key_Escape, K::Esc},       {Qt::Key_Minus, 0x0C},         {Qt::Key_Underscore, 0x0C},
    {Qt::Key_Equal, 0x0D},          {Qt::Key_Backspace, 0x0E},     {Qt::Key_Tab, K::Tab},
    {Qt::Key_Backtab, K::Tab},      {Qt::Key_Q, K::Q},             {Qt::Key_W, K::W},
    {Qt::Key_E, K::E},              {Qt::Key_R, K::R},             {Qt::Key_T, K::T},
    {Qt::Key_Y, K::Y},              {Qt::Key_U, K::U},             {Qt::Key_I, K::I},
    {Qt::Key_O, K::O},              {Qt::Key_P, K::P},             {Qt::Key_BracketLeft, 0x1A},
    {Qt::Key_BraceLeft, 0x1A},      {Qt::Key_BracketRight, 0x1B},  {Qt::Key_BraceRight, 0x1B},
    {Qt::Key_Return, K::Enter},     {Qt::Key_Enter, K::KeypadEnter}, {Qt::Key_Control, K::LeftCtrl},
    {Qt::Key_A, K::A},              {Qt::Key_S, K::S},             {Qt::Key_D, K::D},
    {Qt::Key_F, K::F},              {Qt::Key_G, K::G},             {Qt::Key_H, K::H},
    {Qt::Key_J, K::J},              {Qt::Key_K, K::K},             {Qt::Key_L, K::L},
    {Qt::Key_Semicolon, 0x27},      {Qt::Key_Colon, 0x27},         {Qt::Key_Apostrophe, 0x28},
    {Qt::Key_QuoteDbl, 0x28},       {Qt::Key_QuoteLeft, 0x29},     {Qt::Key_AsciiTilde, 0x29},
    {Qt::Key_Shift, K::LeftShift},  {Qt::Key_Backslash, 0x2B},     {Qt::Key_Bar, 0x2B},
    {Qt::Key_Z, K::Z},              {Qt::Key_X, K::X},             {Qt::Key_C, K::C},
    {Qt::Key_V, K::V},              {Qt::Key_B, K::B},             {Qt::Key_N, K::N},
    {Qt::Key_M, K::M},              {Qt::Key_Comma, 0x33},         {Qt::Key_Less, 0x33},
    {Qt::Key_Greater, 0x34},        {Qt::Key_Question, 0x35},      {Qt::Key_Alt, K::LeftAlt},
    {Qt::Key_AltGr, K::RightAlt},   {Qt::Key_Space, K::Space},     {Qt::Key_CapsLock, 0x3A},
    {Qt::Key_NumLock, 0x45},        {Qt::Key_ScrollLock, 0x46},    {Qt::Key_Clear, K::Keypad5},
    {Qt::Key_F11, K::F11},          {Qt::Key_F12, K::F12},         {Qt::Key_Meta, 0xDB},
    {Qt::Key_Menu, 0xDD},           {Qt::Key_Print, 0xB7},         {Qt::Key_Exclam, 0x02},
    {Qt::Key_At, 0x03},             {Qt::Key_NumberSign, 0x04},    {Qt::Key_Dollar, 0x05},
    {Qt::Key_Percent, 0x06},        {Qt::Key_AsciiCircum, 0x07},   {Qt::Key_Ampersand, 0x08},
    {Qt::Key_ParenLeft, 0x0A},      {Qt::Key_ParenRight, 0x0B},
};

// Keys that are on the keypad when the keypad flag is set: the code there,
// and the code elsewhere.
struct KeypadKey {
    int key;
    KeyState::Key keypad, main;
};
// Searched before PlainKeys. Keypad 7 comes as Key_7 or Key_Home depending on Num Lock, and with
// the keypad flag both give Keypad7; without it they give 0x08 and Home. Asterisk and plus away
// from the keypad take the codes of the US keys 8 and =.
constexpr KeypadKey KeypadKeys[] = {
    {Qt::Key_Home, K::Keypad7, K::Home},       {Qt::Key_Up, K::Keypad8, K::Up},
    {Qt::Key_PageUp, K::Keypad9, K::PageUp},   {Qt::Key_Left, K::Keypad4, K::Left},
    {Qt::Key_Right, K::Keypad6, K::Right},     {Qt::Key_End, K::Keypad1, K::End},
    {Qt::Key_Down, K::Keypad2, K::Down},       {Qt::Key_PageDown, K::Keypad3, K::PageDown},
    {Qt::Key_Insert, K::Keypad0, K::Insert},   {Qt::Key_Delete, K::KeypadDot, K::Delete},
    {Qt::Key_7, K::Keypad7, 0x08},             {Qt::Key_8, K::Keypad8, 0x09},
    {Qt::Key_9, K::Keypad9, 0x0A},             {Qt::Key_4, K::Keypad4, 0x05},
    {Qt::Key_5, K::Keypad5, 0x06},             {Qt::Key_6, K::Keypad6, 0x07},
    {Qt::Key_1, K::Keypad1, 0x02},             {Qt::Key_2, K::Keypad2, 0x03},
    {Qt::Key_3, K::Keypad3, 0x04},             {Qt::Key_0, K::Keypad0, K::Digit0},
    {Qt::Key_Period, K::KeypadDot, 0x34},      {Qt::Key_Asterisk, 0x37, 0x09},
    {Qt::Key_Plus, 0x4E, 0x0D},                {Qt::Key_Slash, 0xB5, 0x35},
};
// Keypad minus is Qt::Key_Minus with the keypad flag.
constexpr KeyState::Key KeypadMinus = 0x4A;

// On these platforms Qt's native scan code is the evdev code plus 8, which FromNativeScanCode
// relies on. The prefix test also takes in variants such as wayland-egl.
bool NativePlatform() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
}

}  // namespace

// Auto is settled once, here, so the QGuiApplication must already exist. The window becomes the Qt
// parent and deletes this object with itself.
QtKeySource::QtKeySource(QWidget* window, Codes codes)
    : QObject(window), window_(window), native_(codes == Codes::Native || (codes == Codes::Auto && NativePlatform())) {
    if (window) window->installEventFilter(this);
}

QtKeySource::~QtKeySource() {
    if (window_) window_->removeEventFilter(this);
    // Once the filter is gone no release can arrive, so keys still held are let go now.
    AllUp();
}

KeyState::Key QtKeySource::FromNativeScanCode(uint32_t scanCode) {
    // Smaller values would wrap around in the unsigned subtraction below. As an example of the
    // normal path, scan code 9 gives evdev 1, which is Esc, and 104 gives 96, found in the table
    // as keypad Enter.
    if (scanCode < 8) return 0;
    const uint32_t evdev = scanCode - 8;
    // Up to the keypad's dot, and the three keys after it that the PC
    // keyboard has, evdev codes are the set-1 make codes.
    if ((evdev >= 1 && evdev <= 83) || (evdev >= 86 && evdev <= 88)) return static_cast<KeyState::Key>(evdev);
    for (const Extended& e : ExtendedKeys)
        if (e.evdev == evdev) return e.code;
    return 0;
}

KeyState::Key QtKeySource::FromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Has to come before the tables: PlainKeys knows Key_Minus only as the main key, 0x0C.
    if (key == Qt::Key_Minus && keypad) return KeypadMinus;
    for (const KeypadKey& k : KeypadKeys)
        if (k.key == key) return keypad ? k.keypad : k.main;
    // F1 to F10 are consecutive both in Qt and in set 1, so F3 is K::F1 + 2. F11 and F12 lie
    // outside that run and have entries in PlainKeys.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return static_cast<KeyState::Key>(K::F1 + (key - Qt::Key_F1));
    for (const QtKey& k : PlainKeys)
        if (k.key == key) return k.code;
    return 0;
}

KeyState::Key QtKeySource::CodeOf(const QKeyEvent& e) const {
    // Events made by software may carry no scan code, and a scan code may have no entry; both
    // cases fall back to the Qt key.
    if (native_ && e.nativeScanCode() != 0) {
        if (KeyState::Key code = FromNativeScanCode(e.nativeScanCode())) return code;
    }
    return FromQtKey(e.key(), e.modifiers());
}

bool QtKeySource::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        // A key that is a menu shortcut comes as a shortcut override and
        // then, when the shortcut takes it, as no press at all.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* e = static_cast<const QKeyEvent*>(event);
            // X11 can report a held key as repeated release and press pairs; passing those on
            // would make the key flicker.
            if (e->isAutoRepeat()) break;
            // A key is known by its scan code when it has one, else by its Qt key.
            const uint32_t id = e->nativeScanCode() != 0 ? e->nativeScanCode() : (0x80000000u | uint32_t(e->key()));
            if (event->type() != QEvent::KeyRelease) {
                const KeyState::Key code = CodeOf(*e);
                if (code == 0) break;
                // A shortcut override followed by its key press comes through here twice with the
                // same id, which leaves a single entry.
                down_[id] = code;
                KeyState::Press(code);
            } else {
                auto it = down_.find(id);
                // The code stored at the press wins, as the Qt key can differ by now: on a German
                // layout Shift+7 is pressed as / (0x35) and, with Shift let go first, released as
                // 7 (0x08). Without the stored code 0x35 would stay down. A release with no known
                // press is worked out afresh.
                const KeyState::Key code = it != down_.end() ? it->second : CodeOf(*e);
                if (it != down_.end()) down_.erase(it);
                if (code != 0) KeyState::Release(code);
            }
            break;
        }
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            // The releases of keys held at this moment may go to another window and never reach
            // this filter.
            AllUp();
            break;
        default:
            break;
    }
    // The base class returns false, so the window still gets the event.
    return QObject::eventFilter(watched, event);
}

void QtKeySource::AllUp() {
    // Cleared together with KeyState so that the two agree. A key still physically held counts as
    // up until it is pressed anew, since its repeats are skipped.
    down_.clear();
    KeyState::ReleaseAll();
}
