/*
 * Turns raw stick positions into small signed steps and works out the calibration that this needs.
 * A reading passes through scaling, a limit on its rate of change, and the dead zone with its
 * steps; the limited position and its time are kept for the next reading. Calibration gathers the
 * extremes over many calls, then derives scale, limits and step widths for both axes at once. One
 * table of settings serves both loading and saving, and a zero among the calibration values keeps
 * readings at 0.
 */
#include "engine/game/joystick.h"

#include <algorithm>
#include <climits>

#include "foundation/ini.h"
#include "platform/clock.h"
#include "platform/joystick.h"
#include "platform/keystate.h"
#include "platform/prompt.h"

std::unique_ptr<Joystick> GameJoystick;

namespace {

constexpr const char* Section = "JOYSTICK";
// The range of the settings that have no tighter one.
constexpr int32_t SettingMin = -2147483647;
constexpr int32_t SettingMax = 2147483646;

bool FitsSetting(int64_t v) { return v >= SettingMin && v <= SettingMax; }

// (v * scale) >> 16 with an arithmetic shift.
int64_t Scale(int64_t v, int32_t scale) { return (v * scale) >> 16; }

// Steps of one axis for limits lo <= hi and positive step widths.
int32_t Steps(int64_t v, int64_t lo, int64_t hi, int64_t loWidth, int64_t hiWidth, int32_t maxPos,
              bool progressive) {
    if (v < lo) {
        // Adding the width less one before dividing rounds away from zero, so the first unit
        // outside the dead zone already counts as step -1.
        int64_t p = ((v - lo) * 65536 - (loWidth - 1)) / loWidth;
        p = std::max<int64_t>(p, -maxPos);
        // Mirror of the curve on the high side: with maxPos 8, p = -8 gives 8 / -1 = -8 and p = -1
        // gives 8 / -8 = -1.
        if (progressive) p = maxPos / (-1 - (p + maxPos));
        return static_cast<int32_t>(p);
    }
    if (v > hi) {
        int64_t p = ((v - hi) * 65536 + hiWidth - 1) / hiWidth;
        // The clamp must come before the curve, as it keeps the divisor there at 1 or more. With
        // maxPos 8, step 5 becomes 8 / 4 = 2 and step 8 stays 8.
        p = std::min<int64_t>(p, maxPos);
        if (progressive) p = maxPos / (maxPos - p + 1);
        return static_cast<int32_t>(p);
    }
    return 0;
}

// A calibration with a negative scale keeps its axis, limits and widths
// negated; reading it is reading the plain axis and mirroring the steps.
int32_t AxisSteps(int64_t v, int32_t scale, int32_t lo, int32_t hi, int32_t loWidth, int32_t hiWidth,
                  int32_t maxPos, bool progressive) {
    // Under a negative scale lo lies above hi and both widths are negative. Negating everything
    // restores the order Steps expects, and the outer minus puts the direction back.
    if (scale < 0) return -Steps(-v, -int64_t(lo), -int64_t(hi), -int64_t(loWidth), -int64_t(hiWidth), maxPos, progressive);
    return Steps(v, lo, hi, loWidth, hiWidth, maxPos, progressive);
}

// Keeps v within a span of the last value that grows with the time passed: with both filters at 1
// and dt 20, the axis moves at most 20 units. A tFilter of 0 gives a span of 0, which holds the
// axis still.
int64_t Limit(int64_t v, int64_t last, uint32_t dt, int32_t filter, int32_t tFilter) {
    int64_t span = tFilter != 0 ? int64_t(dt) * filter / tFilter : 0;
    span = std::clamp<int64_t>(span, 0, 10000);
    return std::clamp(v, last - span, last + span);
}

// Works on curved steps as well, because the progressive curve maps maxPos to itself.
int32_t EndFlag(int32_t p, int32_t maxPos) { return p == maxPos ? 1 : p == -maxPos ? -1 : 0; }

// One axis of a calibration, in 64 bits. False when the travel, the centre
// or CENTERSIZE leave no usable scale or step width.
struct AxisCalibration {
    int32_t scale, lo, hi, loWidth, hiWidth;
};
bool CalibrateAxis(int64_t minV, int64_t maxV, int64_t centre, int32_t dir, int32_t centerSize, int32_t maxPos,
                   AxisCalibration& out) {
    // The strict comparisons also refuse a calibration that never got a reading, where the minimum
    // is still 65536 and the maximum 0.
    if (maxV <= minV || centre <= minV || centre >= maxV) return false;
    // Gives a travel of about 1024 scaled units: raw 0..32768 gives scale 2048, so the ends land
    // on 0 and 1024 and a centre of 16384 on 512.
    int64_t scale = (int64_t(1) << 26) / (maxV - minV);
    if (dir < 0) scale = -scale;
    const int64_t mn = Scale(minV, int32_t(scale)), mx = Scale(maxV, int32_t(scale)), c = Scale(centre, int32_t(scale));
    // Scaling drops fractions, so a centre near an end can fall onto it; the divisions below would
    // then divide by zero.
    if (c == mn || c == mx) return false;
    const int64_t l = (int64_t(1) << 25) / (c - mn);
    const int64_t r = (int64_t(1) << 25) / (mx - c);
    // In the example above l is 65536, and CENTERSIZE 100 gives a dead zone of 50 units each way,
    // 462 to 562. CENTERSIZE 1024 would use up the whole half and is refused below.
    const int64_t lo = c - ((centerSize * l) >> 17);
    const int64_t hi = c + ((centerSize * r) >> 17);
    // Dividing by maxPos + 1 makes full deflection come before the end of the travel: with MAXPOS
    // 8 a step is about 51 units, and step 8 starts at 922 of 1024.
    const int64_t loWidth = ((lo - mn) * 65536) / (maxPos + 1);
    const int64_t hiWidth = ((mx - hi) * 65536) / (maxPos + 1);
    // Widths share the scale's sign; a dead zone reaching an end leaves a
    // width of 0 or of the wrong sign.
    const int64_t sign = scale < 0 ? -1 : 1;
    if (loWidth * sign <= 0 || hiWidth * sign <= 0) return false;
    if (!FitsSetting(scale) || !FitsSetting(lo) || !FitsSetting(hi) || !FitsSetting(loWidth) ||
        !FitsSetting(hiWidth))
        return false;
    out = {int32_t(scale), int32_t(lo), int32_t(hi), int32_t(loWidth), int32_t(hiWidth)};
    return true;
}

void NotCalibratedWarning() {
    ShowPrompt("Joystick not calibrated.\nMove the joystick to its extremes, then center it and press "
               "firebutton 1.\nThe joystick is off.",
               "WARNING", PromptButtons::Ok, PromptIcon::Warning);
}

}  // namespace

void NoJoystickWarning() {
    ShowUnownedPrompt("No Joystick", "WARNING", PromptButtons::Ok, PromptIcon::Warning);
}

Joystick::Joystick(int n) : number_(n) { enabled = Detect() ? 1 : 0; }

bool Joystick::Detect() {
    JoystickDevice::Position p;
    if (JoystickDevice::Count() > 0 && JoystickDevice::Read(p)) return true;
    NoJoystickWarning();
    return false;
}

bool Joystick::ReadRaw(JoyReading& out) {
    JoystickDevice::Position p;
    const bool ok = JoystickDevice::Read(p);
    out = JoyReading{};
    if (!ok) return false;
    // Capped while still unsigned, so a large device value cannot turn negative in the cast.
    out.x = static_cast<int32_t>(std::min<uint32_t>(p.x, 65535));
    out.y = static_cast<int32_t>(std::min<uint32_t>(p.y, 65535));
    out.button1 = p.button1 ? 1 : 0;
    out.button2 = p.button2 ? 1 : 0;
    return true;
}

// Moves no stick: it makes the present position the filter's starting point, so that the next Read
// does not creep there from an old one.
void Joystick::Centre() {
    JoyReading raw;
    ReadRaw(raw);
    lastX = static_cast<int32_t>(Scale(raw.x, XSCALE));
    lastY = static_cast<int32_t>(Scale(raw.y, YSCALE));
    lastTime = Clock::Now();
}

void Joystick::BeginCalibration() {
    // Both start values lie at or beyond the opposite end of the raw range, so the first reading
    // sets minimum and maximum alike.
    minX_ = minY_ = 65536;
    maxX_ = maxY_ = 0;
    KeyState::Query(KeyState::Keys::Esc);  // forget earlier presses
    JoyReading raw;
    // A button already down at the start would otherwise end the calibration on its first step.
    waitForRelease_ = ReadRaw(raw) && raw.button1;
    calibrating_ = true;
}

Joystick::CalibrationResult Joystick::StepCalibration() {
    if (!calibrating_) return CalibrationResult::Cancelled;
    if (KeyState::Query(KeyState::Keys::Esc).Any()) {
        calibrating_ = false;
        enabled = 0;
        return CalibrationResult::Cancelled;
    }
    JoyReading raw;
    if (!ReadRaw(raw)) return CalibrationResult::Running;  // a lost reading widens nothing
    // The extremes widen on every good reading, also while the button from before the start is
    // still held.
    minX_ = std::min(minX_, raw.x);
    maxX_ = std::max(maxX_, raw.x);
    minY_ = std::min(minY_, raw.y);
    maxY_ = std::max(maxY_, raw.y);
    if (!raw.button1) {
        waitForRelease_ = false;
        return CalibrationResult::Running;
    }
    if (waitForRelease_) return CalibrationResult::Running;
    calibrating_ = false;
    // The centre is a fresh reading taken at the press; CalibrateAxis refuses it unless it lies
    // strictly between the extremes.
    JoyReading centre;
    if (ReadRaw(centre) && Finish(centre.x, centre.y)) return CalibrationResult::Done;
    enabled = 0;
    needsCalibration = 1;
    NotCalibratedWarning();
    return CalibrationResult::Failed;
}

bool Joystick::Finish(int32_t cX, int32_t cY) {
    AxisCalibration x, y;
    // Both axes must pass before a field is written, so a failure leaves the old calibration
    // whole.
    if (!CalibrateAxis(minX_, maxX_, cX, XDIR, CENTERSIZE, MAXPOS, x) ||
        !CalibrateAxis(minY_, maxY_, cY, YDIR, CENTERSIZE, MAXPOS, y))
        return false;
    XSCALE = x.scale;
    LTHRES = x.lo;
    RTHRES = x.hi;
    LSCALE = x.loWidth;
    RSCALE = x.hiWidth;
    YSCALE = y.scale;
    FTHRES = y.lo;
    BTHRES = y.hi;
    FSCALE = y.loWidth;
    BSCALE = y.hiWidth;
    needsCalibration = 0;
    return true;
}

void Joystick::Read(JoyReading& out) {
    out = JoyReading{};
    if (!enabled || needsCalibration) return;
    JoyReading raw;
    ReadRaw(raw);
    int64_t x = Scale(raw.x, XSCALE);
    int64_t y = Scale(raw.y, YSCALE);
    const uint32_t now = Clock::Now();
    // Unsigned subtraction keeps the difference right when the clock wraps round.
    const uint32_t dt = now - lastTime;
    x = Limit(x, lastX, dt, XFILTER, TFILTER);
    y = Limit(y, lastY, dt, YFILTER, TFILTER);
    // The limited value is stored, not the raw one, so a fast move is caught up over several
    // calls.
    lastX = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    lastY = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    lastTime = now;
    const bool progressive = PROGRESSIVE != 0;
    out.x = AxisSteps(lastX, XSCALE, LTHRES, RTHRES, LSCALE, RSCALE, MAXPOS, progressive);
    out.y = AxisSteps(lastY, YSCALE, FTHRES, BTHRES, FSCALE, BSCALE, MAXPOS, progressive);
    out.button1 = raw.button1;
    out.button2 = raw.button2;
    out.xEnd = EndFlag(out.x, MAXPOS);
    out.yEnd = EndFlag(out.y, MAXPOS);
}

namespace {

// Ties an ini key to the member it fills, with its default and range.
struct Setting {
    const char* name;
    int32_t Joystick::*field;
    int32_t def, min, max;
};

// The settings in the order they are written back.
constexpr Setting Settings[] = {
    {"MAXPOS", &Joystick::MAXPOS, 8, 1, 16},
    {"CENTERSIZE", &Joystick::CENTERSIZE, 100, 0, 1024},
    {"PROGRESSIVE", &Joystick::PROGRESSIVE, 1, 0, 1},
    {"XFILTER", &Joystick::XFILTER, 1, 1, SettingMax},
    {"YFILTER", &Joystick::YFILTER, 1, 1, SettingMax},
    {"TFILTER", &Joystick::TFILTER, 1, 1, SettingMax},
    {"XDIR", &Joystick::XDIR, 1, SettingMin, SettingMax},
    {"YDIR", &Joystick::YDIR, 1, SettingMin, SettingMax},
    {"XSCALE", &Joystick::XSCALE, 0, SettingMin, SettingMax},
    {"YSCALE", &Joystick::YSCALE, 0, SettingMin, SettingMax},
    {"LSCALE", &Joystick::LSCALE, 0, SettingMin, SettingMax},
    {"RSCALE", &Joystick::RSCALE, 0, SettingMin, SettingMax},
    {"FSCALE", &Joystick::FSCALE, 0, SettingMin, SettingMax},
    {"BSCALE", &Joystick::BSCALE, 0, SettingMin, SettingMax},
    {"LTHRES", &Joystick::LTHRES, 0, SettingMin, SettingMax},
    {"RTHRES", &Joystick::RTHRES, 0, SettingMin, SettingMax},
    {"FTHRES", &Joystick::FTHRES, 0, SettingMin, SettingMax},
    {"BTHRES", &Joystick::BTHRES, 0, SettingMin, SettingMax},
};

}  // namespace

void Joystick::LoadSettings(const std::string& ini) {
    for (const Setting& k : Settings) this->*k.field = ProfileGetInt(ini.c_str(), Section, k.name, k.def, k.min, k.max);
    // The widths are divisors in Steps; with this flag set, Read returns before reaching them.
    needsCalibration = (XSCALE == 0 || YSCALE == 0 || LSCALE == 0 || RSCALE == 0 || FSCALE == 0 ||
                        BSCALE == 0 || LTHRES == 0 || RTHRES == 0 || FTHRES == 0 || BTHRES == 0)
                           ? 1
                           : 0;
}

bool Joystick::SaveSettings(const std::string& ini) const {
    bool ok = true;
    // The write stands before "&& ok", so one failed key does not stop the later ones from being
    // written.
    for (const Setting& k : Settings)
        ok = ProfileWriteLong(ini.c_str(), Section, k.name, this->*k.field, 10) != 0 && ok;
    return ok;
}
