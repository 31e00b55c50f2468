/*
 * Composes the full message before the base class is built, and Panic throws a panic, so a handler
 * for xmsg catches it.
 */
#include "foundation/except.h"

xerror::xerror(const std::string& kind, const std::string& condition, const std::string& source, int line)
    : xmsg(kind + " failed " + source + " " + std::to_string(line) + ": " + condition),
      kind_(kind), condition_(condition), source_(source), line_(line) {}

void Panic(const std::string& message, const char* source, int line) {
    throw panic(message, source, line);
}
