// The editor on the default data set, headless: a data set written to a
// temporary directory made current, the application with its main window
// (not shown), scripted prompts and file dialogs, and the help pages it asks
// for recorded.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datakit/datakit.h"
#include "editor/app/editapp.h"
#include "editor/app/help.h"
#include "editor/dialogs/dialogkit.h"
#include "editor/frame/decmdiframe.h"
#include "editor/frame/editclient.h"
#include "engine/classes.h"
#include "platform/null/scripted_prompter.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

class EditorWorld : public ::testing::Test {
protected:
    EditorWorld() : oldDir_(std::filesystem::current_path()) {
        TestApplication();
        RegisterAllClasses();
        datakit::WriteDataSet(datakit::Output(dir.str()));
        std::filesystem::current_path(dir.path());
    }
    ~EditorWorld() override {
        SetFileChooser({});
        Help::SetObserver({});
        app.reset();
        SetPrompter(nullptr);
        std::filesystem::current_path(oldDir_);
    }

    // Builds the application and its window; prompts and file dialogs are
    // answered by the scripts below from then on.
    void Start() {
        SetPrompter(&prompts);
        app = std::make_unique<EditApp>();
        app->InitMainWindow(false);
        SetFileChooser([this](QWidget*, const FileRequest& r) -> std::optional<std::string> {
            requests.push_back(r);
            if (files.empty()) return std::nullopt;
            std::optional<std::string> f = files.front();
            files.pop_front();
            return f;
        });
        Help::SetObserver([this](int c) { helpShown.push_back(c); });
    }

    EditClient& Client() { return *app->Client(); }
    DecMDIFrame& Frame() { return *app->Frame(); }
    std::string Caption() { return Frame().windowTitle().toStdString(); }
    std::string MapPath(const char* name) { return (dir.path() / "maps" / name).string(); }

    TempDir dir;
    std::unique_ptr<EditApp> app;
    ScriptedPrompter prompts;
    std::deque<std::optional<std::string>> files;  // answers of the file dialogs
    std::vector<FileRequest> requests;
    std::vector<int> helpShown;

private:
    std::filesystem::path oldDir_;
};
