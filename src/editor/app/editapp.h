// The application: builds the game objects before any window and frees them
// after the last, makes the main frame with its MDI client, routes commands
// and gives context help (F1 held, or F8 then a command, shows the
// command's help page instead of running it).
#pragma once

#include <QObject>
#include <memory>

#include "editor/frame/commands.h"

class DecMDIFrame;
class EditClient;
class QtPrompter;

class EditApp : public QObject, public CommandTarget {
public:
    static constexpr const char* Name = "3D Game Editor";

    // Installs the toolkit's message boxes when no prompter is installed
    // yet, then InitGameData; its message exception leaves the constructor.
    EditApp();
    // FreeGameData; each step's failure is reported and the rest still run.
    ~EditApp() override;

    // Creates the client and the frame and shows it (maximised unless
    // showMinimised).
    void InitMainWindow(bool show = true);
    // The event loop; the exit code.
    int Run();
    bool CanClose();

    DecMDIFrame* Frame() const { return frame_.get(); }
    EditClient* Client() const { return client_; }
    CommandRouter& Router() { return router_; }
    bool ContextHelpPending() const { return contextHelp_; }
    int HelpUsed() const { return helpUsed_; }

    bool HandlesCommand(int id) const override;
    void RunCommand(int id) override;

protected:
    // F8 and F1 before any window sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ProcessCommand(int id);
    bool ReportException(const char* text);

    CommandRouter router_;
    std::unique_ptr<DecMDIFrame> frame_;
    EditClient* client_ = nullptr;
    std::unique_ptr<QtPrompter> prompter_;
    bool contextHelp_ = false;
    bool f1Down_ = false;
    int helpUsed_ = 0;
};

// The program: builds, runs and destroys the application; a message
// exception on the way is shown in a box captioned "Exception" and gives -1.
int OwlMain(int argc, char** argv);
