// The MDI client: owns the document (the one map) and its commands, opens
// the game window and the palette window as MDI children, runs game lists
// and goes on when a level ends.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "editor/frame/commands.h"

class GameWindow;
class LogoWnd;
class QMdiSubWindow;
class QtPostTarget;
struct PostedMessage;

// What happens when a level is over, by its result and the running game list.
enum class NextMapAction { Nothing, CloseGame, Restart, OpenNext };
// result 0 aborted, 1 the player died, 2 the mission is done; haveList: a
// game list runs; hasNext: it has a map after the current one.
NextMapAction DecideNextMap(int result, bool haveList, bool hasNext);

class EditClient : public QMdiArea, public CommandTarget {
public:
    static constexpr const char* Untitled = "UNTITLED";
    static constexpr const char* MapFilter = "Map Files (*.MAP)|*.map|All Files (*.*)|*.*|";
    static constexpr const char* GameFilter = "Game Files (*.GAM)|*.gam";
    static constexpr const char* ChangedText = "Current MAP has changed !\n\n              Save ?";

    // setCaption: how the main frame's caption is set.
    explicit EditClient(QWidget* parent = nullptr);
    ~EditClient() override;

    // Publishes the client for prompts and runs New (after the frame exists).
    void SetupWindow();
    // The main frame's caption changes through this (none: the client's own title).
    void SetCaptionSink(std::function<void(const QString&)> sink) { caption_ = std::move(sink); }

    const std::string& MapPath() const { return mapPath_; }
    const std::string& StartupDirectory() const { return startDir_; }

    // Asks to save a changed map: true to go on (saved, or No), false on
    // Cancel or when the save did not happen.
    bool AskSaveChanges();
    bool CanClose();

    void New();
    void Open();
    // Save / Save As: true when the map was written.
    bool Save();
    bool SaveAs();
    // Reads a map file into the map; on failure the map and its path stay
    // as they were and the error is raised.
    void OpenMapFile(const std::string& path);
    // Writes the map through a temporary file; the path and the modified
    // flags change only when it was written. A failure is reported; false.
    bool SaveMapFile(const std::string& path);
    void OpenGameWindow();
    void RunGame();
    void EvNextMap(int result);
    // Convert Midi: the target of a source path (".mus" in place of the file
    // name's extension), none when the file name has no extension.
    static std::optional<std::string> MidiTarget(const std::string& source);
    void ConvertMidi();

    GameWindow* GetGameWindow() const;
    LogoWnd* CurrentLogo() const;
    void DeleteLogo();
    void Intro();

    // Commands whose windows come with their own work (the map window, the
    // picture converter) are plugged in by them: the handler and, when the
    // command is not always possible, its enabler.
    void PlugCommand(int id, std::function<void()> run, std::function<CommandState()> enabler = {});

    bool HandlesCommand(int id) const override;
    void RunCommand(int id) override;
    std::optional<CommandState> CommandEnabler(int id) const override;

    // Delivers WM_NEXTMAP messages waiting now (tests; the event loop does it).
    void DeliverPosted();

private:
    void SetCaption(const std::string& text);
    void CloseGameWindow();
    void CloseMapWindow();
    void PlayGameWindow(int mode);
    void OnPosted(const PostedMessage& m);
    // The file of the game list's current name, or none.
    std::optional<std::string> CurrentListMap() const;

    std::string startDir_;
    std::string mapPath_ = Untitled;
    std::string gameDir_;  // where the running game list is
    QPointer<QMdiSubWindow> gameChild_;
    QPointer<GameWindow> gameWindow_;
    QPointer<LogoWnd> logo_;
    std::unique_ptr<QtPostTarget> post_;
    std::function<void(const QString&)> caption_;
    struct Plugged {
        std::function<void()> run;
        std::function<CommandState()> enabler;
    };
    std::map<int, Plugged> plugged_;
};
