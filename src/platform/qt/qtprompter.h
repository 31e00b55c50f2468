// Message boxes of the windows for the program's prompts.
#pragma once

#include "platform/prompt.h"

class QWidget;

class QtPrompter final : public Prompter {
public:
    // Boxes are owned by the parent's window (none: no owner), except those
    // asked for without an owner.
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    PromptAnswer Ask(const PromptRequest& request) override;

private:
    QWidget* parent_;
};
