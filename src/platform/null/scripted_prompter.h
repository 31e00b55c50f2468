// A prompter for tests and headless play: records every box it is asked to
// show and answers from a script, then silently once the script is used up.
#pragma once

#include <deque>
#include <vector>

#include "platform/prompt.h"

class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(std::deque<PromptAnswer> script) : script_(std::move(script)) {}

    PromptAnswer Ask(const PromptRequest& request) override;

    void Answer(PromptAnswer a) { script_.push_back(a); }
    const std::vector<PromptRequest>& Asked() const { return asked_; }
    void Clear() { asked_.clear(); script_.clear(); }

private:
    std::deque<PromptAnswer> script_;
    std::vector<PromptRequest> asked_;
};

// Installs a prompter for the life of the guard, restoring the previous one.
class PrompterScope {
public:
    explicit PrompterScope(Prompter* p) : old_(CurrentPrompter()) { SetPrompter(p); }
    ~PrompterScope() { SetPrompter(old_); }
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;

private:
    Prompter* old_;
};
