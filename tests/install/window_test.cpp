// The installer's window and options dialog, offscreen.
#include "install/window.h"
#include "install/app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

#include "foundation/except.h"
#include "install/options.h"
#include "install/progressdialog.h"
#include "support/files.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

class InstallShell : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made, so this has to run ahead of
    // each test.
    void SetUp() override { TestApplication(); }
    // A frame with its client, set up on the temporary source folder; the
    // set-up's message, if it failed.
    std::string SetUpShell() {
        // The client comes first because the frame takes it, and set-up runs last because it also
        // sets the frame's title. The fixture never deletes the client it hands over. A failure is
        // returned as text, so a test can compare it or check for an empty string.
        client = new InstallWindow(dir.str());
        frame = std::make_unique<SDIDecFrame>(client);
        frame->resize(320, 240);
        try {
            client->SetupWindow();
        } catch (const xmsg& e) {
            return e.why();
        }
        return "";
    }
    // Grabbing the client makes it paint, so the pixel is there without waiting for a screen.
    // Tests also call this for the painting alone, as that is what brings up the options dialog.
    QRgb BackdropPixel() {
        frame->show();
        return client->grab().toImage().pixel(10, 10);
    }

    TempDir dir;
    InstallWindow* client = nullptr;
    std::unique_ptr<SDIDecFrame> frame;
};

TEST_F(InstallShell, WithoutInstallIniNothingIsShown) {
    EXPECT_EQ(SetUpShell(), "Can't find INSTALL.INI");
    EXPECT_EQ(client->Options(), nullptr);
}

TEST_F(InstallShell, DefaultsAndTheBlueBackdrop) {
    WriteText(dir / "INSTALL.INI", "[FILES]\r\na= 1, 0, a\r\n");
    ASSERT_EQ(SetUpShell(), "");
    EXPECT_EQ(frame->windowTitle(), "Install Program");
    InstallOptions* o = client->Options();
    ASSERT_NE(o, nullptr);
    // Set-up fills the dialog but leaves it hidden. Painting alone doesn't show it either: the
    // events have to be processed once more, as done at the end of this test.
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(o->DirectoryEdit()->text(), "Application");
    EXPECT_EQ(o->GroupEdit()->text(), "Program Group");
    EXPECT_TRUE(o->ReadMe()->toPlainText().startsWith("Install program in specified directory and group."));
    EXPECT_EQ(BackdropPixel(), qRgb(0, 0, 255));
    // The options dialog comes up after the first painting.
    QApplication::processEvents();
    EXPECT_TRUE(o->isVisible());
}

TEST_F(InstallShell, LogoIsTheBackdrop) {
    WriteText(dir / "install.ini", "[INSTALL]\r\nTITLE=Maze\r\n");
    // The logo is only 4 by 4 pixels and the pixel read lies at 10, 10, so its colour shows there
    // only if the logo is spread beyond its own size.
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(qRgb(200, 40, 0));
    // The format is named because Qt can't tell it from the ending .lgo. The mixed case shows that
    // this name, too, is matched without case.
    ASSERT_TRUE(logo.save(QString::fromStdString(dir / "Install.lgo"), "BMP"));
    ASSERT_EQ(SetUpShell(), "");
    EXPECT_EQ(frame->windowTitle(), "Install Maze");
    EXPECT_EQ(BackdropPixel(), qRgb(200, 40, 0));
}

// A logo may be missing, which gives the blue backdrop, but one that is there and can't be read
// stops the set-up.
TEST_F(InstallShell, UnreadableLogoFailsTheSetup) {
    WriteText(dir / "install.ini", "[INSTALL]\r\n");
    WriteText(dir / "install.lgo", "not a bitmap");
    EXPECT_EQ(SetUpShell().substr(0, 21), "GDI file read failure");
}

TEST_F(InstallShell, InstallHandsOverToTheProgressDialog) {
    WriteText(dir / "install.ini", "[FILES]\r\na= 1, 0, a\r\n");
    ASSERT_EQ(SetUpShell(), "");
    InstallOptions* o = client->Options();
    o->DirectoryEdit()->setText(QString::fromStdString(dir / "target/"));
    o->GroupEdit()->setText("Games");
    o->CmInstall();
    // The typed path ends in a slash and the stored one doesn't, so the dialog's text went through
    // the same trimming as in ApplyOptions.
    EXPECT_EQ(client->Settings()->directory, dir / "target");
    EXPECT_EQ(client->Settings()->group, "Games");
    InstallProgressDialog* p = client->Progress();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(o->isVisible());
    // The tick is called directly, so the test doesn't wait for the timer. The first one reads the
    // keys and leaves the steps in state 1.
    p->Steps().EvTimer();
    EXPECT_EQ(p->Steps().State(), 1);
}

TEST_F(InstallShell, OptionsThatCannotBeUsedKeepTheDialog) {
    WriteText(dir / "install.ini", "[FILES]\r\na= 1, 0, a\r\n");
    ASSERT_EQ(SetUpShell(), "");
    client->Options()->DirectoryEdit()->setText(QString(int(MaxDirectoryLength) + 1, 'd'));
    // The refusal is a message box; answer it as soon as it is up.
    QTimer::singleShot(0, [] {
        // The message box runs its own event loop inside CmInstall, so this call has to be queued
        // beforehand; with nobody to close the box, CmInstall would not return.
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    client->Options()->CmInstall();
    // A refusal must start nothing and change nothing: there is no progress dialog and the stored
    // directory is still the default.
    EXPECT_EQ(client->Progress(), nullptr);
    EXPECT_EQ(client->Settings()->directory, "Application");
}

TEST_F(InstallShell, CancelAsksAndOnlyYesEndsTheProgram) {
    WriteText(dir / "install.ini", "[FILES]\r\na= 1, 0, a\r\n");
    ASSERT_EQ(SetUpShell(), "");
    InstallOptions* o = client->Options();
    BackdropPixel();  // the options dialog comes up after the first painting
    QApplication::processEvents();
    ASSERT_TRUE(o->isVisible());
    o->DirectoryEdit()->setText(QString::fromStdString(dir / "target"));
    o->GroupEdit()->setText("Games");
    // Answers the question box with the given button as soon as it is up.
    std::string asked;
    auto answer = [&](QMessageBox::StandardButton b) {
        // The button is captured by value because the timer fires after this function has
        // returned. It has to be queued before the call that opens the box, whose own loop then
        // runs it. If no message box is up, asked stays empty and the comparison of the texts
        // fails.
        QTimer::singleShot(0, [&asked, b] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            asked = box->windowTitle().toStdString() + ": " + box->text().toStdString();
            box->button(b)->click();
        });
    };
    answer(QMessageBox::No);
    EXPECT_EQ(client->EvInstallAbort(), 0);  // what the progress dialog goes on by
    EXPECT_EQ(asked, "Cancel: Abort Installation ?");
    asked.clear();
    answer(QMessageBox::No);
    // The dialog's Cancel asks the same question as the window does. After No the dialog must
    // still be there with what the user typed.
    o->CmCancel();
    EXPECT_EQ(asked, "Cancel: Abort Installation ?");
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->DirectoryEdit()->text().toStdString(), dir / "target");
    EXPECT_EQ(o->GroupEdit()->text(), "Games");
    EXPECT_EQ(client->Progress(), nullptr);

    // Yes ends the program's loop with exit code 0 before anything is made.
    asked.clear();
    // Neither answer gives -1, so a question that was never put can't pass for a Yes.
    int confirmed = -1;
    // The question is asked from inside the running loop, because a request to quit made before
    // exec would have no effect and exec would then go on running.
    QTimer::singleShot(0, [&] {
        answer(QMessageBox::Yes);
        confirmed = client->EvInstallAbort();
    });
    QTimer guard;  // a loop that nothing ends fails instead of hanging
    guard.setSingleShot(true);
    // The exit code 99 differs from the expected 0, so a loop ended by the guard after ten seconds
    // shows up as a failure.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(asked, "Cancel: Abort Installation ?");
    EXPECT_EQ(client->Progress(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "target"));
}

}  // namespace

namespace {

TEST_F(InstallShell, ShownFullScreenUnlessStartedMinimized) {
    WriteText(dir / "install.ini", "[FILES]\r\na= 1, 0, a\r\n");
    // The application makes a frame of its own for each way of starting, so the fixture's frame
    // and client stay unused here. The two states exclude each other, while the frame goes without
    // a border in both.
    for (InstallApp::Show show : {InstallApp::Show::Normal, InstallApp::Show::Minimized}) {
        InstallApp app(dir.str());
        app.InitMainWindow(show);
        EXPECT_EQ(app.Frame()->isMinimized(), show == InstallApp::Show::Minimized);
        EXPECT_EQ(app.Frame()->isFullScreen(), show == InstallApp::Show::Normal);
        EXPECT_TRUE(app.Frame()->windowFlags() & Qt::FramelessWindowHint);
    }
}

}  // namespace
