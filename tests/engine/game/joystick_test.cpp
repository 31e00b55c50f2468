// The joystick: calibration by a scripted stick, the step reading and the
// JOYSTICK section of the ini.
#include "engine/game/joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/manual_clock.h"
#include "platform/null/scripted_joystick.h"
#include "platform/null/scripted_keys.h"
#include "platform/null/scripted_prompter.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using Position = JoystickDevice::Position;

// Drives a Joystick with no hardware: stick supplies positions, clock the milliseconds the rate
// filter measures, keys the ESC press and prompter records the warnings. Tests either calibrate
// through Calibrate or set round numbers with Plain, then check readings through ReadX.
class JoystickTest : public ::testing::Test {
protected:
    // Runs a calibration over positions: the last one with button 1 ends the
    // collecting and the one after it is the centre.
    Joystick::CalibrationResult Calibrate(Joystick& j, std::vector<Position> script) {
        // Starts with no button down, since a button held at the start has to be let go before it
        // can end the collecting. The script is loaded after BeginCalibration, so its positions
        // are left for the steps.
        stick.Set(32768, 32768);
        j.BeginCalibration();
        stick.Play(std::move(script));
        Joystick::CalibrationResult r = Joystick::CalibrationResult::Running;
        // The bound keeps a script that never finishes from hanging the test; Running is then
        // returned and the caller's check fails.
        for (int i = 0; i < 100 && r == Joystick::CalibrationResult::Running; ++i) r = j.StepCalibration();
        return r;
    }
    // A stick whose scaled units are raw units: dead zone 400..600 on both
    // axes and steps 10 units wide, with no rate limit to speak of.
    static void Plain(Joystick& j) {
        // Scales are 16.16 fixed point, so 65536 is one and raw 605 stays 605. With steps 10 units
        // wide, that is 5 past the right limit and falls in the first step.
        j.XSCALE = j.YSCALE = 65536;
        j.LTHRES = j.FTHRES = 400;
        j.RTHRES = j.BTHRES = 600;
        j.LSCALE = j.RSCALE = j.FSCALE = j.BSCALE = 10 * 65536;
        j.XFILTER = j.YFILTER = 1000000;
        // A new stick asks for calibration; settings put in by hand have to clear that by hand.
        j.needsCalibration = 0;
    }
    // The clock moves first because the filter allows no change over 0 ms. Raw y stays at 500, the
    // middle of Plain's dead zone, so with those settings y reads 0.
    int32_t ReadX(Joystick& j, uint32_t rawX, JoyReading* out = nullptr) {
        clock.Advance(20);
        stick.Set(rawX, 500);
        JoyReading r;
        j.Read(r);
        if (out) *out = r;
        return r.x;
    }

    ManualClock clock{1000};
    Clock::ScopedSource source{clock};
    ScriptedKeys keys;
    ScriptedJoystick stick;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{&prompter};
};

TEST_F(JoystickTest, DetectionNeedsAStickThatAnswers) {
    Joystick found;
    EXPECT_EQ(found.enabled, 1);
    EXPECT_EQ(found.needsCalibration, 1);
    EXPECT_TRUE(prompter.Asked().empty());
    // Variant 0 has no stick at all; variant 1 has one that is counted but fails to answer. Both
    // must end the same way.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        stick.SetCount(variant == 0 ? 0 : 1);
        stick.SetFailing(variant == 1);
        Joystick none;
        EXPECT_EQ(none.enabled, 0);
        // The prompter is not cleared between variants, so its list grows by one warning each time
        // and the newest is at the back.
        ASSERT_EQ(prompter.Asked().size(), size_t(variant + 1));
        EXPECT_EQ(prompter.Asked().back().text, "No Joystick");
        EXPECT_EQ(prompter.Asked().back().caption, "WARNING");
        EXPECT_EQ(prompter.Asked().back().icon, PromptIcon::Warning);
        EXPECT_EQ(prompter.Asked().back().buttons, PromptButtons::Ok);
        EXPECT_TRUE(prompter.Asked().back().noOwner);
        // Starts with ones everywhere, so the zeros checked below must have been written by Read.
        // The combined OR is 0 only if all six fields are.
        JoyReading r{1, 1, 1, 1, 1, 1};
        none.Read(r);
        EXPECT_EQ(r.x | r.y | r.button1 | r.button2 | r.xEnd | r.yEnd, 0);
    }
}

TEST_F(JoystickTest, CalibrationGivesTheHandComputedSettings) {
    Joystick j;
    // The first two positions set the ends of both axes. The third lies between them and must not
    // change the result.
    const auto r = Calibrate(j, {{1000, 2000}, {64000, 63000}, {20000, 40000}, {32500, 32000, true}, {32500, 32000}});
    ASSERT_EQ(r, Joystick::CalibrationResult::Done);
    // x: travel 63000 -> 2^26 / 63000 = 1065; min, max and centre scale to
    // 16, 1040 and 528; half-travels 512 give provisional widths 65536, so the
    // dead zone is 528 -/+ (100 * 65536) >> 17 = 50; each of the 9 steps of a
    // side is (478 - 16) * 65536 / 9 wide.
    EXPECT_EQ(j.XSCALE, 1065);
    EXPECT_EQ(j.LTHRES, 478);
    EXPECT_EQ(j.RTHRES, 578);
    // The left side spans 478 - 16 = 462 units and the right 1040 - 578 = 462, so both widths are
    // 462 * 65536 / 9, cut to 3364181.
    EXPECT_EQ(j.LSCALE, 3364181);
    EXPECT_EQ(j.RSCALE, 3364181);
    // y: 2^26 / 61000 = 1100; 33, 1057 and 537; widths 2^25 / 504 = 66576 and
    // 2^25 / 520 = 64527 give limits 537 - 50 and 537 + 49.
    EXPECT_EQ(j.YSCALE, 1100);
    EXPECT_EQ(j.FTHRES, 487);
    EXPECT_EQ(j.BTHRES, 586);
    // Here the sides differ: 487 - 33 = 454 units give 454 * 65536 / 9 = 3305927, and 1057 - 586 =
    // 471 give 3429717.
    EXPECT_EQ(j.FSCALE, 3305927);
    EXPECT_EQ(j.BSCALE, 3429717);
    EXPECT_EQ(j.needsCalibration, 0);
    EXPECT_EQ(j.enabled, 1);
    EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(JoystickTest, AButtonHeldAtTheStartMustBeLetGoFirst) {
    Joystick j;
    stick.Set(1000, 1000, true);
    j.BeginCalibration();
    EXPECT_EQ(j.StepCalibration(), Joystick::CalibrationResult::Running);
    // The first position still holds the old press and the second lets go. The new press in the
    // third ends the collecting, and the fourth is the centre.
    stick.Play({{64000, 64000, true}, {64000, 64000}, {32000, 32000, true}, {32000, 32000}});
    Joystick::CalibrationResult r;
    int steps = 0;
    while ((r = j.StepCalibration()) == Joystick::CalibrationResult::Running) ++steps;
    EXPECT_EQ(r, Joystick::CalibrationResult::Done);
    // Had the old press counted, the collecting would have ended before the stick was released.
    EXPECT_EQ(steps, 2);
}

TEST_F(JoystickTest, EscCancelsAndSwitchesTheStickOff) {
    Joystick j;
    // Gives XSCALE a known value, so the last check can tell that cancelling stored nothing over
    // it.
    Plain(j);
    keys.Tap(KeyState::Keys::Esc);  // an earlier press is forgotten
    stick.Set(1000, 1000);
    j.BeginCalibration();
    EXPECT_EQ(j.StepCalibration(), Joystick::CalibrationResult::Running);
    keys.Tap(KeyState::Keys::Esc);
    EXPECT_EQ(j.StepCalibration(), Joystick::CalibrationResult::Cancelled);
    EXPECT_FALSE(j.Calibrating());
    EXPECT_EQ(j.enabled, 0);
    EXPECT_EQ(j.XSCALE, 65536);  // settings untouched
}

TEST_F(JoystickTest, DegenerateCalibrationsFailWithoutATrap) {
    struct Case {
        const char* name;
        std::vector<Position> script;
        int32_t centerSize;
    };
    // Each case would bring a zero or negative divisor or width. No travel leaves nothing to
    // divide 2^26 by, and a centre on an end leaves a half-travel of 0, or a negative one when it
    // lies beyond. With CENTERSIZE 1024 the dead zone reaches 512 units either way, from 528 to
    // the ends 16 and 1040, so the steps have no width left.
    const Case cases[] = {
        {"stick never moved", {{30000, 30000, true}, {30000, 30000}}, 100},
        {"x never moved", {{30000, 1000}, {30000, 60000, true}, {30000, 30000}}, 100},
        {"centre on the left end", {{1000, 1000}, {60000, 60000, true}, {1000, 30000}}, 100},
        {"centre beyond the right end", {{1000, 1000}, {60000, 60000, true}, {65000, 30000}}, 100},
        {"centre on the top end", {{1000, 1000}, {60000, 60000, true}, {30000, 60000}}, 100},
        {"dead zone reaches the ends", {{1000, 2000}, {64000, 63000, true}, {32500, 32000}}, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case so that exactly one warning can be expected below.
        prompter.Clear();
        Joystick j;
        Plain(j);
        j.CENTERSIZE = c.centerSize;
        EXPECT_EQ(Calibrate(j, c.script), Joystick::CalibrationResult::Failed);
        EXPECT_EQ(j.enabled, 0);
        // Plain had set this to 0, so the failure itself must have raised it again.
        EXPECT_EQ(j.needsCalibration, 1);
        EXPECT_EQ(j.XSCALE, 65536);  // the old settings stay
        ASSERT_EQ(prompter.Asked().size(), 1u);
        EXPECT_EQ(prompter.Asked()[0].caption, "WARNING");
        EXPECT_NE(prompter.Asked()[0].text.find("not calibrated"), std::string::npos);
        JoyReading r;
        j.Read(r);
        EXPECT_EQ(r.x, 0);
    }
}

// A two-unit travel at the top of the range scales by 2^25: the products
// need more than 32 bits and must still come out right.
TEST_F(JoystickTest, ProductsBeyondThirtyTwoBitsCalibrate) {
    Joystick j;
    ASSERT_EQ(Calibrate(j, {{65533, 65533}, {65535, 65535, true}, {65534, 65534}}), Joystick::CalibrationResult::Done);
    EXPECT_EQ(j.XSCALE, 1 << 25);
    // The centre is 65534 * 512 = 33553408, and the dead zone is 50 either side of it. The left
    // end is 65533 * 512, which leaves 462 units and hence the same step width as in the
    // hand-computed case.
    EXPECT_EQ(j.LTHRES, 33553358);
    EXPECT_EQ(j.RTHRES, 33553458);
    EXPECT_EQ(j.LSCALE, 3364181);
    // Over the 20 ms of ReadX this allows 2 * 10^10 units, so the filter's own product passes 32
    // bits as well.
    j.XFILTER = j.YFILTER = 1000000000;
    j.Centre();
    JoyReading r;
    // 65535 scales to 33553920, 462 units past the right limit. That is nine step widths, held to
    // the top position 8.
    EXPECT_EQ(ReadX(j, 65535, &r), 8);
    EXPECT_EQ(r.xEnd, 1);
}

TEST_F(JoystickTest, StepsOutsideTheDeadZone) {
    Joystick j;
    Plain(j);
    stick.Set(500, 500);
    j.Centre();
    // Linear step k lies (10k - 5) units beyond a limit.
    const int32_t progressive[8] = {1, 1, 1, 1, 2, 2, 4, 8};
    for (int pr = 0; pr < 2; ++pr) {
        j.PROGRESSIVE = pr;
        // Readings are taken in the middle of a step, away from its edges. For k = 5 raw 645 is 45
        // units past 600, which is linear step 5 and progressive 2; raw 355 mirrors it on the
        // left.
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << "progressive " << pr << ", step " << k);
            const int32_t want = pr ? progressive[k - 1] : k;
            EXPECT_EQ(ReadX(j, uint32_t(600 + 10 * k - 5)), want);
            EXPECT_EQ(ReadX(j, uint32_t(400 - 10 * k + 5)), -want);
        }
    }
    struct Case {
        uint32_t raw;
        int32_t x, xEnd;
    };
    // The limits 400 and 600 belong to the dead zone, and one unit beyond them already gives step
    // 1. Raw 100 is 300 units out, far past step 8, so the position stops at -8 and the end flag
    // is set.
    const Case cases[] = {{400, 0, 0}, {500, 0, 0}, {600, 0, 0}, {601, 1, 0}, {399, -1, 0},
                          {0, -8, -1}, {65535, 8, 1}, {100, -8, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        JoyReading r;
        EXPECT_EQ(ReadX(j, c.raw, &r), c.x);
        EXPECT_EQ(r.xEnd, c.xEnd);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.yEnd, 0);
    }
    stick.Set(500, 500, true, true);
    JoyReading r;
    j.Read(r);
    EXPECT_EQ(r.button1, 1);
    EXPECT_EQ(r.button2, 1);
}

TEST_F(JoystickTest, TheRateFilterHoldsThePosition) {
    Joystick j;
    Plain(j);
    j.XFILTER = 3;
    j.TFILTER = 2;  // 1.5 units per ms
    stick.Set(500, 500);
    j.Centre();
    stick.Set(65535, 500);
    JoyReading r;
    // No time has passed since Centre, so the allowance is 0 and the jump to 65535 is held back
    // entirely.
    j.Read(r);  // 0 ms later: no change allowed
    EXPECT_EQ(j.lastX, 500);
    EXPECT_EQ(r.x, 0);
    clock.Advance(100);
    j.Read(r);
    // 100 ms at 3 / 2 units per ms allows 150 units, so the position goes from 500 to 650, which
    // is 50 past the right limit.
    EXPECT_EQ(j.lastX, 650);
    EXPECT_EQ(r.x, 2);  // linear step 5 of 8, progressive 2
    EXPECT_EQ(j.lastY, 500);
}

// With XDIR -1 the calibration stores negative x settings and the readings
// mirror those of XDIR 1.
TEST_F(JoystickTest, NegativeDirectionMirrorsTheAxis) {
    const std::vector<Position> script = {{1000, 1000}, {64000, 64000, true}, {32500, 32500}};
    const uint32_t raws[] = {1000, 5000, 20000, 32500, 45000, 60000, 64000};
    // With limits 478 and 578 and steps about 51 units wide, raw 20000 scales to 325, 153 units
    // out: linear step 3, progressive 1. Raw 5000 scales to 81, 397 units out: linear step 8,
    // progressive 8.
    const int32_t plain[] = {-8, -8, -1, 0, 1, 8, 8};
    for (int32_t dir : {1, -1}) {
        SCOPED_TRACE(dir);
        Joystick j;
        // Set before calibrating, because the calibration works the direction into the sign of the
        // x settings.
        j.XDIR = dir;
        ASSERT_EQ(Calibrate(j, script), Joystick::CalibrationResult::Done);
        EXPECT_EQ(j.XSCALE, 1065 * dir);
        EXPECT_EQ(j.YSCALE, 1065);
        // The default filter of 1 unit per ms would let the stick move just 20 units per reading
        // and hide the real position.
        j.XFILTER = j.YFILTER = 1000000;
        j.Centre();
        for (size_t i = 0; i < std::size(raws); ++i) {
            JoyReading r;
            EXPECT_EQ(ReadX(j, raws[i], &r), plain[i] * dir) << raws[i];
            // The end flag follows the mirrored reading: raw 64000 gives 1 with XDIR 1 and -1 with
            // XDIR -1.
            EXPECT_EQ(r.xEnd, plain[i] == 8 ? dir : plain[i] == -8 ? -dir : 0);
        }
    }
}

TEST_F(JoystickTest, SettingsLoadClampedAndSaveInKeyOrder) {
    TempDir dir;
    const std::string ini = dir / "joy.ini";
    // MAXPOS, CENTERSIZE and TFILTER are out of range on purpose and come back as 16, 0 and 1.
    // XFILTER and YDIR are left out to show their defaults.
    WriteText(ini,
              "[JOYSTICK]\r\nMAXPOS=40\r\nCENTERSIZE=-5\r\nPROGRESSIVE=off\r\nTFILTER=0\r\nXDIR=-1\r\n"
              "XSCALE=1065\r\nYSCALE=1100\r\nLSCALE=7\r\nRSCALE=7\r\nFSCALE=7\r\nBSCALE=7\r\n"
              "LTHRES=1\r\nRTHRES=2\r\nFTHRES=3\r\nBTHRES=4\r\n");
    Joystick j;
    j.LoadSettings(ini);
    EXPECT_EQ(j.MAXPOS, 16);
    EXPECT_EQ(j.CENTERSIZE, 0);
    EXPECT_EQ(j.PROGRESSIVE, 0);
    EXPECT_EQ(j.XFILTER, 1);
    EXPECT_EQ(j.TFILTER, 1);
    EXPECT_EQ(j.XDIR, -1);
    EXPECT_EQ(j.YDIR, 1);
    EXPECT_EQ(j.BTHRES, 4);
    // All ten scales and limits are nonzero, so the stored calibration is taken as complete.
    EXPECT_EQ(j.needsCalibration, 0);

    const std::string fresh = dir / "fresh.ini";
    WriteText(fresh, "[OTHER]\nA=1\n");
    ASSERT_TRUE(j.SaveSettings(fresh));
    // A file without a JOYSTICK section gets one at its end, with every key written and the file's
    // own \n line ends. The values are the clamped ones, not those first read from the ini.
    EXPECT_EQ(ReadText(fresh),
              "[OTHER]\nA=1\n[JOYSTICK]\nMAXPOS=16\nCENTERSIZE=0\nPROGRESSIVE=0\nXFILTER=1\n"
              "YFILTER=1\nTFILTER=1\nXDIR=-1\nYDIR=1\nXSCALE=1065\nYSCALE=1100\nLSCALE=7\n"
              "RSCALE=7\nFSCALE=7\nBSCALE=7\nLTHRES=1\nRTHRES=2\nFTHRES=3\nBTHRES=4\n");

    // A zero anywhere in the calibration asks for a new one.
    WriteText(ini, "[JOYSTICK]\nXSCALE=1065\nYSCALE=1100\nLSCALE=7\nRSCALE=7\nFSCALE=7\nBSCALE=7\n"
                   "LTHRES=1\nRTHRES=0\nFTHRES=3\nBTHRES=4\n");
    // RTHRES alone is 0 here; the other nine values are valid and do not make up for it.
    j.LoadSettings(ini);
    EXPECT_EQ(j.needsCalibration, 1);
    // A missing file raises no error: the settings go to their defaults, and with no calibration
    // stored a new one is needed.
    j.LoadSettings(dir / "missing.ini");
    EXPECT_EQ(j.MAXPOS, 8);
    EXPECT_EQ(j.CENTERSIZE, 100);
    EXPECT_EQ(j.XDIR, 1);
    EXPECT_EQ(j.needsCalibration, 1);
}

}  // namespace
