// A headless stand-in for the installer's progress dialog and window: records
// what the steps show and answers their questions from small scripts.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "install/core/progress.h"

class FakeInstallUi : public ProgressView, public InstallParent {
public:
    // ProgressView
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetGauge(int percent) override { gauge = percent; }
    void StartTimer(int periodMs) override {
        timerOn = true;
        period = periodMs;
    }
    void StopTimer() override { timerOn = false; }
    bool AskDisk(const std::string& text) override {
        diskPrompts.push_back(text);
        if (onDiskPrompt) onDiskPrompt(int(diskPrompts.size()));
        return Next(diskAnswers, true);
    }
    Overwrite AskOverwrite(const std::string& path) override {
        overwriteAsked.push_back(path);
        return Next(overwriteAnswers, Overwrite::No);
    }
    void ShowFailure(const std::string& text) override { failures.push_back(text); }

    // InstallParent
    int EvInstallAbort() override {
        ++aborts;
        return Next(abortAnswers, 0);
    }
    int EvInstallDone() override {
        ++done;
        return 1;
    }
    int EvInstallFail() override {
        ++failed;
        return 1;
    }

    // Ticks while the timer runs (a confirmed abort leaves it off) until the
    // steps are done or failed, at most limit times; returns the ticks.
    int Run(InstallProgress& steps, int limit = 100000) {
        int ticks = 0;
        while (ticks < limit && timerOn && done == 0 && failed == 0) {
            steps.EvTimer();
            ++ticks;
        }
        return ticks;
    }

    std::vector<std::string> statuses, diskPrompts, overwriteAsked, failures;
    int gauge = -1;
    bool timerOn = false;
    int period = 0;
    int aborts = 0, done = 0, failed = 0;
    std::deque<bool> diskAnswers;             // then OK
    std::deque<Overwrite> overwriteAnswers;   // then No
    std::deque<int> abortAnswers;             // then 0 (declined)
    std::function<void(int)> onDiskPrompt;    // called with the prompt's number

private:
    template <class T>
    T Next(std::deque<T>& q, T otherwise) {
        if (q.empty()) return otherwise;
        T v = q.front();
        q.pop_front();
        return v;
    }
};
