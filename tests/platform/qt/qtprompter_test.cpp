// The toolkit's message boxes: what a request asks for is what the box
// shows, over the prompter's window unless the request wants no owner.
#include "platform/qt/qtprompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <string>

namespace {

QApplication& App() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "qtprompter_test";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // lives for the process
    return *app;
}

struct Shown {
    bool seen = false;
    std::string caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

// Asks the prompter and answers the box with its escape button once it is
// up; what the box showed.
Shown AskAndRecord(QtPrompter& prompter, const PromptRequest& request) {
    Shown shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || shown.seen) return;
        shown = {true, box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                 box->parentWidget()};
        box->escapeButton()->click();
    });
    watch.start(10);
    EXPECT_EQ(prompter.Ask(request), PromptAnswer::Ok);
    return shown;
}

TEST(QtPrompter, ABoxWithoutOwnerStaysOffThePrompterWindow) {
    App();
    QWidget window;
    window.show();
    QtPrompter prompter(&window);
    for (const bool noOwner : {false, true}) {
        SCOPED_TRACE(noOwner);
        PromptRequest request;
        request.text = "No Joystick";
        request.caption = "WARNING";
        request.icon = PromptIcon::Warning;
        request.noOwner = noOwner;
        const Shown shown = AskAndRecord(prompter, request);
        ASSERT_TRUE(shown.seen);
        EXPECT_EQ(shown.caption, "WARNING");
        EXPECT_EQ(shown.text, "No Joystick");
        EXPECT_EQ(shown.icon, QMessageBox::Warning);
        EXPECT_EQ(shown.parent, noOwner ? nullptr : &window);
    }
}

}  // namespace
