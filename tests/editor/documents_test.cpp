// The main frame's commands, their enablers and the document commands of
// the MDI client on the default data set.
#include <QAction>
#include <QKeyEvent>
#include <set>

#include "editor/frame/commands.h"
#include "editorworld.h"
#include "engine/map/gamemap.h"
#include "editor/app/gamedata.h"
#include "editor/frame/logownd.h"
#include "editor/mapview/mapwindow.h"
#include "engine/game/gamestate.h"
#include "support/files.h"

namespace {

using Documents = EditorWorld;

TEST(CommandTable, IdsAreUniqueAndEveryMenuItemHasText) {
    std::set<int> ids;
    for (const CommandInfo& c : CommandTable()) {
        SCOPED_TRACE(c.id);
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(ids.insert(c.id).second);
        if (*c.popup) {
            EXPECT_STRNE(c.text, "");
        }
        // Compares addresses: the search must return the table's own entry, not a copy.
        EXPECT_EQ(FindCommand(c.id), &c);
    }
    EXPECT_EQ(FindCommand(Cmd::FileSave)->hint, std::string("Saves this document"));
    EXPECT_EQ(FindCommand(12345), nullptr);
}

TEST_F(Documents, EveryCommandIsRoutedToItsOwnerAndEnabledOnlyWhenItCanRun) {
    Start();
    // The index is the numeric value of CommandOwner: 1 the application, 2 the frame, 3 the
    // client. Entry 0 stands for nobody and is never called, since the loop below starts at 1.
    CommandTarget* owners[] = {nullptr, app.get(), &Frame(), &Client()};
    // The client's commands whose windows come with their own work: until
    // they are plugged in nobody handles them and they stay disabled.
    const std::set<int> waiting = {Cmd::MapWindow, Cmd::ConvertBitmap};
    for (const CommandInfo& c : CommandTable()) {
        SCOPED_TRACE(c.id);
        // A waiting command counts as ownerless only while the client does not handle it; once
        // plugged in, it is checked like any other client command. For an owner value outside 1 to
        // 3, none of the three targets may claim the command.
        const int o = waiting.count(c.id) && !Client().HandlesCommand(c.id) ? 0 : int(c.owner);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(owners[i]->HandlesCommand(c.id), i == o);
        // Nothing handles what belongs to no window or to windows not open.
        if (o == 0 || c.owner == CommandOwner::MapWindow || c.owner == CommandOwner::GameWindow) {
            EXPECT_FALSE(app->Router().State(c.id).enabled);
        }
        QAction* a = Frame().Action(c.id);
        ASSERT_NE(a, nullptr);
        // The menu action and the router must agree, or the user could pick a command that the
        // router then refuses.
        EXPECT_EQ(a->isEnabled(), app->Router().State(c.id).enabled);
    }

    struct Case {
        int id;
        bool atStart, afterOpen, afterChange;
    };
    // Columns are the state right after start, after opening an unchanged map, and after a change.
    // FileSave follows the change, FileSaveAs needs an opened map, and the two game windows need a
    // map that is compiled.
    const Case cases[] = {
        {Cmd::FileNew, true, true, true},          {Cmd::FileOpen, true, true, true},
        {Cmd::FileSave, false, false, true},       {Cmd::FileSaveAs, false, true, true},
        {Cmd::GameWindow, false, true, false},     {Cmd::GameEditWin, false, true, false},
        {Cmd::HelpContents, true, true, true},     {Cmd::MapInfo, true, true, true},
    };
    auto check = [&](int stage) {
        // The actions are refreshed first, so that router and menu are compared for the same state
        // of the map.
        Frame().UpdateCommandStates();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " command " << c.id);
            const bool want = stage == 0 ? c.atStart : stage == 1 ? c.afterOpen : c.afterChange;
            EXPECT_EQ(app->Router().State(c.id).enabled, want);
            EXPECT_EQ(Frame().Action(c.id)->isEnabled(), want);
        }
    };
    check(0);
    Client().OpenMapFile(MapPath("demo1.map"));
    check(1);
    // A geometry change leaves the sub-map not compiled: it cannot be played.
    TheGameMap().SubMapAt(0).SetCompiled(false);
    check(2);
}

TEST_F(Documents, CaptionsFollowNewSaveAsAndOpen) {
    Start();
    EXPECT_EQ(Caption(), "WENDROVIK - [UNTITLED]");
    Client().OpenMapFile(MapPath("demo1.map"));
    const std::string copy = dir / "copy.map";
    // files holds the answers of the file dialogs, so a name must be queued before the command
    // that opens the dialog runs.
    files.push_back(copy);
    ASSERT_TRUE(app->Router().Run(Cmd::FileSaveAs));
    // Save As writes a different title in front of the name than New and Open do; the checks below
    // show the usual title returning when the same file is opened.
    EXPECT_EQ(Caption(), "3D Game Editor - [" + copy + "]");
    // The dialog is offered the bare file name, although the client keeps the full path.
    EXPECT_EQ(requests.back().fileName, "demo1.map");
    files.push_back(copy);
    app->Router().Run(Cmd::FileOpen);
    EXPECT_EQ(Caption(), "WENDROVIK - [" + copy + "]");
    app->Router().Run(Cmd::FileNew);
    EXPECT_EQ(Caption(), "WENDROVIK - [UNTITLED]");
    EXPECT_EQ(Client().MapPath(), "UNTITLED");
}

TEST_F(Documents, AskSaveChangesOverModifiedAndTheAnswer) {
    Start();
    struct Case {
        const char* name;
        bool modified;
        PromptAnswer answer;
        bool saveDialogChoosesFile;
        bool goesOn, saved;
    };
    // goesOn is the return value, telling the caller whether it may replace the map. A Yes whose
    // Save As is cancelled must count as a stop, or the changes would be lost without a file.
    const Case cases[] = {
        {"unchanged map: no question", false, PromptAnswer::Yes, true, true, false},
        {"Yes saves through Save As", true, PromptAnswer::Yes, true, true, true},
        {"Yes, then Save As cancelled: not saved, stop", true, PromptAnswer::Yes, false, false, false},
        {"No discards", true, PromptAnswer::No, true, true, false},
        {"Cancel stops", true, PromptAnswer::Cancel, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An UNTITLED map holding the demo's content.
        TheGameMap().SubMapAt(0).SetModified(false);
        // New names the document UNTITLED, and LoadFile then goes straight to the map, past the
        // client, so the name stays while the map gains content. A Yes therefore has to go through
        // Save As.
        Client().New();
        TheGameMap().LoadFile(MapPath("demo1.map"));
        ASSERT_EQ(Client().MapPath(), "UNTITLED");
        // Each case gets its own file name, so a file saved by an earlier case cannot satisfy the
        // exists check.
        const std::string target = dir / ("saved" + std::to_string(n++) + ".map");
        if (c.modified) TheGameMap().SubMapAt(0).SetModified(true);
        prompts.Clear();
        prompts.Answer(c.answer);
        // The unchanged case uses neither its answer nor its file; leftovers like these would
        // otherwise be served to the next case.
        files.clear();
        files.push_back(c.saveDialogChoosesFile ? std::optional<std::string>(target) : std::nullopt);

        EXPECT_EQ(Client().AskSaveChanges(), c.goesOn);
        // Fatal on a wrong count, because the checks below index the first question.
        ASSERT_EQ(prompts.Asked().size(), c.modified ? 1u : 0u);
        if (c.modified) {
            EXPECT_EQ(prompts.Asked()[0].text, EditClient::ChangedText);
            EXPECT_EQ(prompts.Asked()[0].buttons, PromptButtons::YesNoCancel);
            EXPECT_EQ(prompts.Asked()[0].caption, "UNTITLED");
        }
        EXPECT_EQ(std::filesystem::exists(target), c.saved);
        // No lets the caller go on but leaves the map marked as modified; only a completed save
        // clears the mark.
        EXPECT_EQ(TheGameMap().IsModified(), c.modified && !c.saved);
    }
}

TEST_F(Documents, NewOnAnUntitledChangedMapAsksAndYesWithCancelledSaveAsKeepsIt) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    app->Router().Run(Cmd::FileNew);
    // Draw into the untitled map: load the demo's content as a change.
    TheGameMap().LoadFile(MapPath("demo1.map"));
    // The mark is what makes the second FileNew ask; the first one ran on an unchanged map and
    // needed no answer.
    TheGameMap().SubMapAt(0).SetModified(true);
    prompts.Answer(PromptAnswer::Yes);
    files.push_back(std::nullopt);  // Save As cancelled
    app->Router().Run(Cmd::FileNew);
    EXPECT_TRUE(TheGameMap().IsModified());
    EXPECT_FALSE(TheGameMap().IsEmpty());
    // Exactly one file dialog was opened, the cancelled Save As. OpenMapFile is given its path and
    // asks for none.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
}

TEST_F(Documents, SaveAndOpenRoundTripIsByteIdentical) {
    Start();
    const std::string a = dir / "a.map", b = dir / "b.map";
    Client().OpenMapFile(MapPath("demo2.map"));
    ASSERT_TRUE(Client().SaveMapFile(a));
    Client().OpenMapFile(a);
    ASSERT_TRUE(Client().SaveMapFile(b));
    // The first comparison shows that reading and writing keep a supplied map's bytes; the second
    // shows that the editor's own output survives another round.
    EXPECT_EQ(ReadText(a), ReadText(MapPath("demo2.map")));
    EXPECT_EQ(ReadText(a), ReadText(b));
}

TEST_F(Documents, FailuresLeaveTheMapItsNameAndItsFlags) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    const std::string before = Caption();
    const std::string bad = dir / "bad.map";
    WriteText(bad, "not a map at all");
    // For a malformed file any exception will do, while a missing file must raise panic.
    EXPECT_ANY_THROW(Client().OpenMapFile(bad));
    EXPECT_THROW(Client().OpenMapFile(dir / "missing.map"), panic);
    EXPECT_EQ(Client().MapPath(), MapPath("demo1.map"));
    EXPECT_EQ(Caption(), before);
    // The old content is still there, so a failed load must not have emptied the map.
    EXPECT_FALSE(TheGameMap().IsEmpty());

    // A file that cannot be written: reported, nothing changes.
    TheGameMap().SubMapAt(0).SetModified(true);
    prompts.Clear();
    // The directory does not exist, so the file cannot be created. SaveMapFile answers false after
    // one message instead of throwing, and the modified mark stays for a later attempt.
    EXPECT_FALSE(Client().SaveMapFile(dir / "no/such/dir/x.map"));
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(Client().MapPath(), MapPath("demo1.map"));
    EXPECT_TRUE(TheGameMap().IsModified());
    EXPECT_EQ(Caption(), before);

    // A command's exception is reported and the program goes on.
    prompts.Clear();
    // The map is still marked as modified from the failed save, so Open first asks about saving.
    // The answers are queued in the order of the questions: first the save question, then the
    // error report.
    prompts.Answer(PromptAnswer::No);  // Save? No
    prompts.Answer(PromptAnswer::Ok);  // OK to resume
    files.push_back(bad);
    app->Router().Run(Cmd::FileOpen);
    ASSERT_EQ(prompts.Asked().size(), 2u);  // Save? then the report
    EXPECT_NE(prompts.Asked()[1].text.find("OK to resume?"), std::string::npos);
}

TEST_F(Documents, F8ThenACommandShowsItsHelpInsteadOfRunningIt) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the pending state can be checked at once.
    QApplication::sendEvent(&Frame(), &f8);
    EXPECT_TRUE(app->ContextHelpPending());
    app->Router().Run(Cmd::FileNew);
    // The command's id is also its help context, and the page is shown in place of the action.
    EXPECT_EQ(helpShown, std::vector<int>{Cmd::FileNew});
    EXPECT_EQ(Client().MapPath(), MapPath("demo1.map"));  // New did not run
    // Only once: the next command runs.
    app->Router().Run(Cmd::FileNew);
    EXPECT_EQ(Client().MapPath(), "UNTITLED");
    // The Help menu's own commands; F1 help does not count as help used.
    EXPECT_EQ(app->HelpUsed(), 0);
    app->Router().Run(Cmd::HelpOrder);
    // HelpOrder opens context 999, not its own id, and unlike the F8 help above it raises the
    // count of help used.
    EXPECT_EQ(helpShown.back(), 999);
    EXPECT_EQ(app->HelpUsed(), 1);
}

TEST_F(Documents, EveryHelpContextHasAPage) {
    Start();
    std::vector<int> contexts = datakit::HelpContexts();
    for (const CommandInfo& c : CommandTable()) {
        // An empty popup means the command is in no menu, so no page is demanded for it.
        if (!*c.popup) continue;
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(std::filesystem::exists(Help::PagePath(c.id)));
    }
    // Contexts that are checked in addition to the ids of the menu commands.
    for (int c : {999, 4, 25000, Help::ContentsContext, Help::UsingHelpContext, 23, 16, 10970}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(std::filesystem::exists(Help::PagePath(c)));
        // An absolute path keeps the page reachable when the working directory changes.
        EXPECT_TRUE(std::filesystem::path(Help::PagePath(c)).is_absolute());
    }
}

TEST(NextMap, ResultAndGameListGiveTheNextStep) {
    struct Case {
        int result;
        bool haveList, hasNext;
        NextMapAction action;
    };
    // Result 0 closes the game and 1 restarts the map, whatever the list holds. Result 2 opens the
    // next map only when there is a list with one left, and closes the game otherwise; 3 does
    // nothing.
    const Case cases[] = {
        {0, false, false, NextMapAction::CloseGame}, {0, true, true, NextMapAction::CloseGame},
        {0, true, false, NextMapAction::CloseGame},  {1, false, false, NextMapAction::Restart},
        {1, true, true, NextMapAction::Restart},     {1, true, false, NextMapAction::Restart},
        {2, false, false, NextMapAction::CloseGame}, {2, true, true, NextMapAction::OpenNext},
        {2, true, false, NextMapAction::CloseGame},  {3, true, true, NextMapAction::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << " list " << c.haveList << " next " << c.hasNext);
        EXPECT_EQ(DecideNextMap(c.result, c.haveList, c.hasNext), c.action);
    }
}

TEST(MidiTarget, ReplacesTheFileNamesExtensionOnly) {
    struct Case {
        const char* source;
        std::optional<std::string> target;
    };
    // Only a dot in the last path component starts an extension, so a dotted directory does not
    // count with either kind of slash. Of several dots the last one decides: a.b.mid becomes
    // a.b.mus. Without an extension there is no target.
    const Case cases[] = {
        {"music/song.mid", "music/song.mus"},
        {"music/a.b.mid", "music/a.b.mus"},
        {"music/song", std::nullopt},
        {"my.music/song", std::nullopt},
        {"C:\\x.y\\song", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(EditClient::MidiTarget(c.source), c.target);
    }
}

}  // namespace

namespace {

TEST_F(Documents, RunGamePlaysTheListAndGoesOnWhenALevelEnds) {
    Start();
    // Opens a map window first, so that the test can show it being closed when the game loads its
    // own map.
    ASSERT_TRUE(app->Router().Run(Cmd::MapWindow));
    ASSERT_NE(MapWindow::Current(), nullptr);
    files.push_back(MapPath("demo.gam"));
    ASSERT_TRUE(app->Router().Run(Cmd::RunGame));
    EXPECT_EQ(requests.back().filter, EditClient::GameFilter);
    EXPECT_EQ(Client().MapPath(), MapPath("demo1.map"));
    // The game replaced the map: the map window was closed first.
    EXPECT_EQ(MapWindow::Current(), nullptr);
    ASSERT_EQ(Client().subWindowList().size(), 1);
    ASSERT_NE(Client().GetGameWindow(), nullptr);
    EXPECT_EQ(GameMode, 1);

    // The player died: the same map again.
    Client().EvNextMap(1);
    EXPECT_EQ(Client().MapPath(), MapPath("demo1.map"));
    ASSERT_NE(Client().GetGameWindow(), nullptr);
    // Mission done: the next map of the list, then the end of the list.
    Client().EvNextMap(2);
    EXPECT_EQ(Client().MapPath(), MapPath("demo2.map"));
    ASSERT_NE(Client().GetGameWindow(), nullptr);
    // The list is used up after demo2.map, so the same result now closes the game window and
    // leaves the last map loaded.
    Client().EvNextMap(2);
    EXPECT_EQ(Client().GetGameWindow(), nullptr);
    EXPECT_EQ(Client().MapPath(), MapPath("demo2.map"));
}

TEST_F(Documents, RunGameOffersToSaveAChangedMapFirst) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    TheGameMap().SubMapAt(0).SetModified(true);
    prompts.Clear();
    prompts.Answer(PromptAnswer::Cancel);
    // The list file is queued although Cancel should stop the command: if the answer were ignored,
    // a game could start and the window check below would fail.
    files.push_back(MapPath("demo.gam"));
    app->Router().Run(Cmd::RunGame);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, EditClient::ChangedText);
    EXPECT_TRUE(TheGameMap().IsModified());
    EXPECT_EQ(Client().GetGameWindow(), nullptr);
}

TEST_F(Documents, AnUnreadableLogoIsReportedAndStartUpGoesOn) {
    // The picture is removed before Start, because it is read during start-up.
    std::filesystem::remove(dir.path() / "WRovik.bmp");
    Start();
    int logo = 0;
    // Adds one for each matching message, so the report must appear exactly once; other messages
    // do not disturb the count.
    for (const PromptRequest& a : prompts.Asked()) logo += a.text == "Can't read the logo picture WRovik.bmp";
    EXPECT_EQ(logo, 1);
    EXPECT_EQ(Caption(), "WENDROVIK - [UNTITLED]");
    // The logo window is still created, only without a picture.
    ASSERT_NE(Client().CurrentLogo(), nullptr);
    EXPECT_FALSE(Client().CurrentLogo()->HasLogo());
}

TEST_F(Documents, ExitRunsEveryStepWhenTheIniIsGone) {
    Start();
    app.reset();  // a clean exit first: nothing to report
    // Sets the game data up again without an application, so that FreeGameData can be called
    // directly and its list of errors examined.
    InitGameData();
    std::filesystem::remove(dir.path() / "WRovik.ini");
    std::filesystem::remove(dir.path() / "sound" / "sound.cfg");
    const std::vector<std::string> errors = FreeGameData();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Can't open WRovik.ini");
    // The file was deleted above, so its presence shows that it was written anew: the missing ini
    // did not end the sequence early. The map is released as well.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "sound" / "sound.cfg"));
    EXPECT_FALSE(HaveGameMap());
}

}  // namespace

namespace {

TEST_F(Documents, CommandsOfLaterWindowsPlugIntoTheClient) {
    Start();
    // The picture converter plugs its command in when the application
    // starts; plugging again replaces handler and enabler.
    EXPECT_TRUE(Client().HandlesCommand(Cmd::ConvertBitmap));
    EXPECT_TRUE(app->Router().State(Cmd::ConvertBitmap).enabled);
    int ran = 0;
    bool allowed = false;
    // The handler counts its runs and the enabler reads allowed at the time of asking, so changing
    // the variable is enough and nothing has to be plugged in again.
    Client().PlugCommand(Cmd::ConvertBitmap, [&] { ++ran; }, [&] { return CommandState{allowed, false}; });
    // Run returns false for a disabled command. The count of 1 at the end also proves that this
    // refused run did not reach the handler.
    EXPECT_FALSE(app->Router().Run(Cmd::ConvertBitmap));
    allowed = true;
    EXPECT_TRUE(app->Router().Run(Cmd::ConvertBitmap));
    EXPECT_EQ(ran, 1);
    // The map window plugs its command in when the application starts.
    EXPECT_TRUE(Client().HandlesCommand(Cmd::MapWindow));
    EXPECT_TRUE(app->Router().State(Cmd::MapWindow).enabled);
}

}  // namespace

namespace {

TEST_F(Documents, ConvertMidiAsksBeforeReplacingASongAndMarksTheMapChanged) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    const std::string midi = (dir.path() / "music" / "default.mid").string();
    const std::string song = (dir.path() / "music" / "default.mus").string();
    ASSERT_TRUE(std::filesystem::exists(song));
    // The supplied song is kept as the expected result of the conversion. The short text written
    // over it makes any write to the file visible.
    const std::string before = ReadText(song);
    WriteText(song, "old");

    prompts.Clear();
    prompts.Answer(PromptAnswer::No);
    files.push_back(midi);
    app->Router().Run(Cmd::ConvertMidi);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(ReadText(song), "old");
    // Refusing to replace the song must leave the map unmarked too, since nothing it uses has
    // changed.
    EXPECT_FALSE(TheGameMap().IsModified());

    prompts.Clear();
    prompts.Answer(PromptAnswer::Yes);
    files.push_back(midi);
    app->Router().Run(Cmd::ConvertMidi);
    // The first prompt is the question about replacing the file, the second the report of success.
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[1].text, "File converted");
    EXPECT_EQ(prompts.Asked()[1].caption, "Midi To Mus");
    // The converter must reproduce the supplied song byte for byte from its midi source.
    EXPECT_EQ(ReadText(song), before);
    EXPECT_TRUE(TheGameMap().IsModified());
}

}  // namespace
