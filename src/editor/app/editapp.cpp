/*
 * Ties the game data, the main window, command routing and context help to the lifetime of one
 * object. The constructor loads the data and hands the router its callbacks; Run then creates the
 * client and frame those callbacks reach and enters the event loop. Key events pass through
 * eventFilter, which sets two flags that ProcessCommand consults when a command arrives. The
 * destructor removes the windows before it frees the game data.
 */
#include "editor/app/editapp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <filesystem>

#include "editor/app/gamedata.h"
#include "editor/app/help.h"
#include "editor/dialogs/aboutdlg.h"
#include "editor/dialogs/elevatordlg.h"
#include "editor/frame/decmdiframe.h"
#include "editor/frame/editclient.h"
#include "editor/dialogs/newtexdlgs.h"
#include "editor/mapview/mapwindow.h"
#include "foundation/except.h"
#include "platform/prompt.h"
#include "platform/qt/qtprompter.h"

EditApp::EditApp() {
    // Message boxes of the toolkit, unless the program was given other ones.
    // They exist before the game data, so that what its start-up has to say
    // (no joystick, a picture that cannot be read) reaches the user; until
    // the main window exists they have no owner.
    if (!CurrentPrompter()) {
        prompter_ = std::make_unique<QtPrompter>();
        SetPrompter(prompter_.get());
    }
    try {
        InitGameData();
        Help::SetDirectory((std::filesystem::current_path() / "help").string());
    } catch (...) {
        // A constructor that throws gets no destructor call, yet prompter_ is still destroyed, so
        // the global pointer to it has to be cleared here. The comparison leaves a prompter
        // installed by someone else in place.
        if (prompter_ && CurrentPrompter() == prompter_.get()) SetPrompter(nullptr);
        throw;
    }
    router_.SetFilter([this](int id) { return ProcessCommand(id); });
    router_.SetReporter([this](const char* text) { return ReportException(text); });
    // Builds the list anew on each call, so it follows the active child window: that window's
    // widget if it is a CommandTarget, then the client, the frame and the application.
    router_.SetChain([this] {
        std::vector<CommandTarget*> chain;
        if (client_)
            if (QMdiSubWindow* sub = client_->activeSubWindow())
                if (auto* t = dynamic_cast<CommandTarget*>(sub->widget())) chain.push_back(t);
        chain.push_back(client_);
        chain.push_back(frame_.get());
        chain.push_back(this);
        return chain;
    });
    qApp->installEventFilter(this);
}

EditApp::~EditApp() {
    qApp->removeEventFilter(this);
    Help::Quit();
    if (prompter_ && CurrentPrompter() == prompter_.get()) SetPrompter(nullptr);
    client_ = nullptr;  // goes with the frame
    frame_.reset();
    // The frame is gone by now, so these boxes have no owner.
    for (const std::string& e : FreeGameData())
        QMessageBox::warning(nullptr, "Exception", QString::fromStdString(e));
}

void EditApp::InitMainWindow(bool show) {
    client_ = new EditClient;
    PlugMapWindow(*client_);
    PlugElevatorCommand(*client_);
    PlugTextureDialogs(*client_);
    frame_ = std::make_unique<DecMDIFrame>(Name, client_, router_);
    // The sink uses frame_, so it is set once the frame exists.
    client_->SetCaptionSink([this](const QString& t) { frame_->setWindowTitle(t); });
    if (prompter_) prompter_->SetParent(client_);
    frame_->resize(1024, 768);
    if (show) frame_->showMaximized();
    client_->SetupWindow();
    frame_->UpdateCommandStates();
}

int EditApp::Run() {
    InitMainWindow();
    return QApplication::exec();
}

bool EditApp::CanClose() { return !client_ || client_->CanClose(); }

// True means the command was used up by help. F8 counts for one command, while F1 counts for as
// long as it is held: after F8, a command with id 120 asks for 120.html and the next one runs
// normally.
bool EditApp::ProcessCommand(int id) {
    if (!contextHelp_ && !f1Down_) return false;
    contextHelp_ = false;
    Help::Show(id);
    return true;
}

bool EditApp::ReportException(const char* text) {
    const PromptAnswer a =
        ShowPrompt(std::string(text) + "\n\nOK to resume?", Name, PromptButtons::OkCancel, PromptIcon::Stop);
    // Cancel ends the event loop with exit code 1, but only if a prompter is installed and modal
    // prompts are allowed; otherwise the program goes on.
    if (a == PromptAnswer::Cancel && ModalPromptsAllowed() && CurrentPrompter()) QApplication::exit(1);
    return true;
}

bool EditApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Auto-repeat events are ignored, so the flag changes only on a real press or release. F1
        // is still passed on, unlike the F8 press below.
        if (k->key() == Qt::Key_F1 && !k->isAutoRepeat()) f1Down_ = event->type() == QEvent::KeyPress;
        if (k->key() == Qt::Key_F8 && event->type() == QEvent::KeyPress) {
            // The next command shows its help instead of running.
            contextHelp_ = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Keep these ids in step with the cases of RunCommand.
bool EditApp::HandlesCommand(int id) const {
    return id == Cmd::About || id == Cmd::HelpContents || id == Cmd::HelpUsing || id == Cmd::HelpOrder;
}

void EditApp::RunCommand(int id) {
    switch (id) {
    case Cmd::About: {
        EditAboutDlg dlg(frame_.get());
        dlg.Execute();
        break;
    }
    case Cmd::HelpContents: helpUsed_ = Help::Show(Help::ContentsContext); break;
    case Cmd::HelpUsing: helpUsed_ = Help::Show(Help::UsingHelpContext); break;
    case Cmd::HelpOrder: helpUsed_ = Help::Show(Help::OrderContext); break;
    default: break;
    }
}

int OwlMain(int, char**) {
    try {
        EditApp app;
        return app.Run();
    } catch (const xmsg& e) {
        // The application has already been destroyed by unwinding here. Plain text keeps
        // characters such as < in the message from being read as markup.
        QMessageBox box(QMessageBox::NoIcon, "Exception", QString::fromStdString(e.why()), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return -1;
    }
}
