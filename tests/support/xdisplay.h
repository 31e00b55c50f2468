// A virtual X display for tests that run a built program as a user would,
// and the child processes they start (never through a shell).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testx {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A child process with its own environment and directory; never a shell.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& dir = "") {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            bool replaced = false;
            for (const std::string& o : env)
                if (kv.substr(0, kv.find('=') + 1) == o.substr(0, o.find('=') + 1)) replaced = true;
            if (!replaced) all.push_back(kv);
        }
        all.insert(all.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        return true;
    }
    // The exit code once Running has seen the process end (-1: killed by a signal).
    int ExitCode() const { return exitCode_; }
    // Waits for the process to end; its exit code, or -1.
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && Running(); ++i) std::this_thread::sleep_for(20ms);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

class Display {
public:
    Display() {
        for (int n = 91; n < 140 && !server_; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            name_ = ":" + std::to_string(n);
            auto s = std::make_unique<Child>(
                std::vector<std::string>{"Xvfb", name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                std::vector<std::string>{});
            for (int i = 0; i < 100 && s->Running(); ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    // Two test programs may pick the same free number at
                    // once; the server that lost the race exits at once, so
                    // the socket is ours only if our server still runs.
                    std::this_thread::sleep_for(300ms);
                    if (s->Running()) server_ = std::move(s);
                    break;
                }
                std::this_thread::sleep_for(30ms);
            }
        }
    }
    bool Up() const { return server_ != nullptr; }
    const std::string& Name() const { return name_; }
    std::vector<std::string> Env() const { return {"DISPLAY=" + name_}; }

    // Runs an X tool to its end; its exit code.
    int Run(std::vector<std::string> args) const { return Child(args, Env()).Wait(); }
    void Keys(std::initializer_list<const char*> keys) const {
        for (const char* k : keys) {
            Run({"xdotool", "key", k});
            std::this_thread::sleep_for(300ms);
        }
    }
    // Waits up to `seconds` for a window whose name matches `name` (a
    // pattern of xdotool's), focuses it and presses `key`; false when no such
    // window came up in time.
    bool Answer(const std::string& name, const char* key, int seconds = 60) const {
        if (Run({"timeout", std::to_string(seconds), "xdotool", "search", "--sync", "--name", name, "windowfocus",
                 "--sync"}) != 0)
            return false;
        // A key sent before the box is ready for input is lost on a loaded
        // machine: press again until the box has gone.
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::this_thread::sleep_for(300ms);
            Keys({key});
            for (int poll = 0; poll < 20; ++poll) {
                if (Run({"xdotool", "search", "--onlyvisible", "--name", name}) != 0) return true;
                std::this_thread::sleep_for(250ms);
            }
            Run({"timeout", "10", "xdotool", "search", "--onlyvisible", "--name", name, "windowfocus", "--sync"});
        }
        return false;
    }

private:
    std::string name_;
    std::unique_ptr<Child> server_;
};

}  // namespace testx

using testx::Child;
using testx::Display;
using testx::OnPath;
