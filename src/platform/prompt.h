// Message boxes that ask the user: text, caption, buttons, icon, answer.
//
// The program installs one Prompter at start-up (the editor a message box of
// its toolkit; tests and play a scripted or silent one from null/). Code that
// asks goes through ShowPrompt, which answers silently when no prompter is
// installed or while modal prompts are held off (during a game tick nothing
// may open a modal box: the question gets its silent answer at once).
#pragma once

#include <string>

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { None, Information, Question, Warning, Stop };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
    std::string text;     // plain text, never markup
    std::string caption;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
    // Shown on its own, not over the program's window, even once that
    // window exists.
    bool noOwner = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the box modally and returns the button chosen; closing the box
    // without choosing gives Cancel, or No when there is no Cancel button.
    virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// The answer of a box that is not shown: Ok for Ok-only boxes, No for Yes/No
// boxes, Cancel for boxes with a Cancel button.
PromptAnswer SilentAnswer(PromptButtons buttons);

// Installs the program's prompter (none: every prompt is answered silently).
// The prompter is not owned.
void SetPrompter(Prompter* prompter);
Prompter* CurrentPrompter();

// Asks the installed prompter, or answers silently (see above).
PromptAnswer ShowPrompt(const std::string& text, const std::string& caption, PromptButtons buttons,
                        PromptIcon icon = PromptIcon::None);
PromptAnswer ShowPrompt(const PromptRequest& request);
// The same box shown on its own, not over the program's window.
PromptAnswer ShowUnownedPrompt(const std::string& text, const std::string& caption, PromptButtons buttons,
                               PromptIcon icon = PromptIcon::None);

// While one of these lives, ShowPrompt opens nothing and answers silently.
// The game holds one around every tick. Nests.
class NoModalPrompts {
public:
    NoModalPrompts();
    ~NoModalPrompts();
    NoModalPrompts(const NoModalPrompts&) = delete;
    NoModalPrompts& operator=(const NoModalPrompts&) = delete;
};

// False while a NoModalPrompts lives.
bool ModalPromptsAllowed();
