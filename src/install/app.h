// The installer application: its frame and client, how the frame is shown,
// and the program's entry.
#pragma once

#include <memory>
#include <string>

class SDIDecFrame;
class InstallWindow;

class InstallApp {
public:
    static constexpr const char* Name = "Install";

    // How the program was asked to show its window: normally it fills the
    // screen; started minimized ("--minimized") it stays so.
    enum class Show { Hidden, Minimized, Normal };

    explicit InstallApp(std::string sourceFolder = ".");
    ~InstallApp();

    // Creates the frame with its client and sets the client up (raises the
    // client's xmsg), then shows the frame as asked.
    void InitMainWindow(Show show = Show::Normal);
    // The event loop; the exit code.
    int Run();

    SDIDecFrame* Frame() { return frame_.get(); }
    InstallWindow* Client() { return client_; }

private:
    std::string source_;
    InstallWindow* client_ = nullptr;  // owned by the frame
    std::unique_ptr<SDIDecFrame> frame_;
};

// Runs the installer in the current directory: 0 after a finished or
// abandoned installation, 1 after a failure or a missing or unusable
// install.ini (reported in a message box).
int OwlMain(int argc, char** argv);
