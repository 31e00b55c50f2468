// The analogue joystick that steers the player.
//
// Raw positions (0..65535 per axis, from platform/joystick.h) are scaled so
// that the calibrated travel of an axis spans 1024 units, limited in how fast
// they may change, and turned into steps from -MAXPOS to +MAXPOS: 0 inside a
// dead zone around the centre, then MAXPOS equal steps out to each end,
// optionally bent by a progressive curve (with MAXPOS 8, linear steps 1..8
// give 1, 1, 1, 1, 2, 2, 4, 8). The calibration and the tuning live in the
// JOYSTICK section of the game ini.
//
// A calibration with XDIR (YDIR) negative stores a negative XSCALE (YSCALE):
// the scaled axis then runs the other way and so do its limits and step
// widths; reading mirrors the steps accordingly.
//
// The PC game port is not read: only the system's joystick service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct JoyReading {
    int32_t x = 0, y = 0;
    int32_t button1 = 0, button2 = 0;
    // 1 at +MAXPOS, -1 at -MAXPOS, else 0.
    int32_t xEnd = 0, yEnd = 0;
};

class Joystick {
public:
    enum class CalibrationResult { Running, Done, Cancelled, Failed };

    // Joystick n (1 or 2; only the first stick of the system is read).
    // Detects the stick: none gives the "No Joystick" warning and a disabled
    // joystick. Needs calibration until settings or a calibration say
    // otherwise.
    explicit Joystick(int n = 1);

    // True when the system offers a stick that answers; warns otherwise.
    bool Detect();

    // Raw x, y (0..65535) and buttons; false and all 0 when it cannot be read.
    bool ReadRaw(JoyReading& out);

    // The filter starts from the stick's current position.
    void Centre();

    // The interactive calibration, one reading per step: the user moves the
    // stick to its extremes, centres it and presses button 1 (a button held
    // when the calibration begins must be let go first). ESC cancels and
    // switches the joystick off for the rest of the run. A travel or centre
    // that gives no usable scale or step width fails: the joystick is switched
    // off, keeps its old settings and needs calibration, and the user is told.
    void BeginCalibration();
    CalibrationResult StepCalibration();
    bool Calibrating() const { return calibrating_; }
    void AbandonCalibration() { calibrating_ = false; }

    int Number() const { return number_; }

    // The filtered step reading; all 0 while the joystick is off or not
    // calibrated.
    void Read(JoyReading& out);

    // The JOYSTICK section of an ini file; writing keeps the rest of the file
    // as it was. Returns false when a key could not be written.
    void LoadSettings(const std::string& ini);
    bool SaveSettings(const std::string& ini) const;

    // Calibration results (16.16 scales and widths, scaled-unit limits).
    int32_t LTHRES = 0, RTHRES = 0, FTHRES = 0, BTHRES = 0;
    int32_t enabled = 0;
    int32_t lastX = 0, lastY = 0;
    int32_t XSCALE = 0, YSCALE = 0;
    int32_t LSCALE = 0, RSCALE = 0, FSCALE = 0, BSCALE = 0;
    uint32_t lastTime = 0;
    int32_t needsCalibration = 1;
    // Tuning.
    int32_t XFILTER = 1, YFILTER = 1, TFILTER = 1;
    int32_t CENTERSIZE = 100, MAXPOS = 8, PROGRESSIVE = 1, XDIR = 1, YDIR = 1;

private:
    bool Finish(int32_t cX, int32_t cY);

    int number_;
    bool calibrating_ = false;
    bool waitForRelease_ = false;
    int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

// The game's joystick, built by InitGameInput; none before.
extern std::unique_ptr<Joystick> GameJoystick;

// Message box "No Joystick", captioned "WARNING", with no owner window.
void NoJoystickWarning();
