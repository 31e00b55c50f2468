/*
 * Records each request before answering, and takes scripted answers first in, first out.
 */
#include "platform/null/scripted_prompter.h"

PromptAnswer ScriptedPrompter::Ask(const PromptRequest& request) {
    asked_.push_back(request);
    if (script_.empty()) return SilentAnswer(request.buttons);
    PromptAnswer a = script_.front();
    script_.pop_front();
    return a;
}
