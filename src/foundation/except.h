// The system's exception family: xmsg (a message exception), xerror and panic.
#pragma once

#include <stdexcept>
#include <string>

// A message exception: carries the text shown to the user.
class xmsg : public std::exception {
public:
    explicit xmsg(std::string text) : text_(std::move(text)) {}
    const std::string& why() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

class xerror : public xmsg {
public:
    xerror(const std::string& kind, const std::string& condition, const std::string& source, int line);
    const std::string& Kind() const noexcept { return kind_; }
    const std::string& Condition() const noexcept { return condition_; }
    const std::string& Source() const noexcept { return source_; }
    int Line() const noexcept { return line_; }

private:
    std::string kind_, condition_, source_;
    int line_;
};

// A failed assertion: "Panic failed GAMESRC\PALETTE 55: condition".
class panic : public xerror {
public:
    panic(const std::string& condition, const std::string& source, int line)
        : xerror("Panic", condition, source, line) {}
};

// Asserts a condition. The source tag and line are the assertion's fixed
// identity (for example "GAMESRC\\PALETTE", 55), not the place in this code.
#define WR_ASSERT(cond, source, line)                        \
    do {                                                     \
        if (!(cond)) throw panic(#cond, (source), (line));   \
    } while (0)

// Raises a panic with a message of its own in place of the condition text.
[[noreturn]] void Panic(const std::string& message, const char* source, int line);
