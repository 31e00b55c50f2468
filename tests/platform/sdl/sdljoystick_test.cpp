// The SDL joystick backend: no stick on a machine without one, and a virtual
// stick's axes and buttons in the game's ranges.
#include "platform/sdl/sdljoystick.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/game/joystick.h"
#include "platform/null/scripted_prompter.h"

namespace {

using Position = JoystickDevice::Position;

TEST(SdlJoystick, AxisValuesMapOntoTheGameRange) {
    EXPECT_EQ(SdlJoystick::AxisToRange(-32768), 0u);
    EXPECT_EQ(SdlJoystick::AxisToRange(0), 32768u);
    EXPECT_EQ(SdlJoystick::AxisToRange(32767), 65535u);
}

TEST(SdlJoystick, NoStickMeansNoJoystick) {
    SdlJoystick sdl;
    if (sdl.Count() > 0) GTEST_SKIP() << "this machine has a joystick";
    Position p{1, 1, true, true};
    EXPECT_FALSE(sdl.Read(p));
    EXPECT_EQ(p.x, 0u);
    EXPECT_FALSE(p.button1);
    // The game's joystick finds none and warns.
    JoystickDevice::Device* old = JoystickDevice::Install(&sdl);
    ScriptedPrompter prompter;
    PrompterScope scope(&prompter);
    Joystick j;
    EXPECT_EQ(j.enabled, 0);
    ASSERT_EQ(prompter.Asked().size(), 1u);
    EXPECT_EQ(prompter.Asked()[0].text, "No Joystick");
    JoystickDevice::Install(old);
}

TEST(SdlJoystick, AVirtualStickReadsInTheGameRange) {
    for (SDL_JoystickType type : {SDL_JOYSTICK_TYPE_UNKNOWN, SDL_JOYSTICK_TYPE_GAMECONTROLLER}) {
        SCOPED_TRACE(int(type));
        SdlJoystick sdl;
        if (sdl.Count() > 0) GTEST_SKIP() << "this machine has a joystick";
        const int index = SDL_JoystickAttachVirtual(type, 6, 12, 0);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(sdl.Count(), 1);
        // A virtual game controller gets SDL's standard layout: left stick
        // on axes 0 and 1, A and B on buttons 0 and 1.
        EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, type == SDL_JOYSTICK_TYPE_GAMECONTROLLER);
        SDL_JoystickSetVirtualAxis(handle, 0, -32768);
        SDL_JoystickSetVirtualAxis(handle, 1, 32767);
        SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
        Position p;
        ASSERT_TRUE(sdl.Read(p));
        EXPECT_EQ(p.x, 0u);
        EXPECT_EQ(p.y, 65535u);
        EXPECT_TRUE(p.button1);
        EXPECT_FALSE(p.button2);
        SDL_JoystickSetVirtualAxis(handle, 0, 0);
        SDL_JoystickSetVirtualButton(handle, 0, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(handle, 1, SDL_PRESSED);
        ASSERT_TRUE(sdl.Read(p));
        EXPECT_EQ(p.x, 32768u);
        EXPECT_FALSE(p.button1);
        EXPECT_TRUE(p.button2);
        // Unplugged: no reading, and no stick.
        SDL_JoystickClose(handle);
        SDL_JoystickDetachVirtual(index);
        EXPECT_FALSE(sdl.Read(p));
        EXPECT_EQ(sdl.Count(), 0);
    }
}

}  // namespace
