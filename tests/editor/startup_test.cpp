// Start-up of the program with the toolkit's own message boxes, as it runs
// for a user: the joystick is looked for through SDL while the application
// is built, and a machine without one says so in a box of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "editorworld.h"
#include "engine/game/joystick.h"
#include "platform/sdl/sdljoystick.h"

namespace {

struct Shown {
    std::string caption, text;
    QMessageBox::Icon icon;
    bool owned;
};

class StartUp : public EditorWorld {
protected:
    // Builds the application with no prompter given, answering every box
    // that comes up meanwhile with its escape button; the boxes shown.
    std::vector<Shown> Build() {
        std::vector<Shown> shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                             box->parentWidget() != nullptr});
            if (QAbstractButton* b = box->escapeButton())
                b->click();
            else
                box->reject();
        });
        watch.start(10);
        SetPrompter(nullptr);
        app = std::make_unique<EditApp>();
        watch.stop();
        return shown;
    }
};

TEST_F(StartUp, NoJoystickIsSaidOnceWithoutOwnerWhileTheApplicationIsBuilt) {
    {
        SdlJoystick probe;
        if (probe.Count() > 0) GTEST_SKIP() << "this machine has a joystick";
    }
    const std::vector<Shown> shown = Build();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "WARNING");
    EXPECT_EQ(shown[0].text, "No Joystick");
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(shown[0].owned);
    ASSERT_NE(GameJoystick, nullptr);
    EXPECT_EQ(GameJoystick->enabled, 0);
    // The main window comes up after it, and the boxes it shows from then on
    // are the toolkit's.
    app->InitMainWindow(false);
    EXPECT_NE(CurrentPrompter(), nullptr);
    app.reset();
    EXPECT_EQ(CurrentPrompter(), nullptr);
}

TEST_F(StartUp, AStickThatAnswersStartsWithoutABox) {
    SdlJoystick probe;  // keeps SDL's joystick subsystem up for the virtual stick
    if (probe.Count() > 0) GTEST_SKIP() << "this machine has a joystick";
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    const std::vector<Shown> shown = Build();
    EXPECT_TRUE(shown.empty());
    ASSERT_NE(GameJoystick, nullptr);
    EXPECT_EQ(GameJoystick->enabled, 1);
    app.reset();
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
