/*
 * Each way of asking ends in the ShowPrompt that takes a request, which alone chooses between the
 * installed prompter and the silent answer. That choice rests on two globals shared by the whole
 * program: the prompter pointer and a count of living NoModalPrompts.
 */
#include "platform/prompt.h"

namespace {
Prompter* g_prompter = nullptr;
// A count rather than a flag: with two nested guards it goes 2, 1, 0, and prompts stay held off
// until the outer one ends.
int g_heldOff = 0;
}  // namespace

PromptAnswer SilentAnswer(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel: return PromptAnswer::Cancel;
    }
    // Reached only by a value outside the enumerators.
    return PromptAnswer::Cancel;
}

void SetPrompter(Prompter* prompter) { g_prompter = prompter; }
Prompter* CurrentPrompter() { return g_prompter; }

PromptAnswer ShowPrompt(const std::string& text, const std::string& caption, PromptButtons buttons,
                        PromptIcon icon) {
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    return ShowPrompt(request);
}

PromptAnswer ShowPrompt(const PromptRequest& request) {
    if (!g_prompter || g_heldOff > 0) return SilentAnswer(request.buttons);
    return g_prompter->Ask(request);
}

PromptAnswer ShowUnownedPrompt(const std::string& text, const std::string& caption, PromptButtons buttons,
                               PromptIcon icon) {
    PromptRequest request{text, caption, buttons, icon};
    request.noOwner = true;
    return ShowPrompt(request);
}

NoModalPrompts::NoModalPrompts() { ++g_heldOff; }
NoModalPrompts::~NoModalPrompts() { --g_heldOff; }
bool ModalPromptsAllowed() { return g_heldOff == 0; }
