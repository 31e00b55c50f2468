/*
 * Splits a game list into names and steps a cursor through them. Load refills the list and
 * rewinds, Next advances, and CurrentPath takes the prefix off again to find the file.
 */
#include "engine/map/gamefile.h"

#include <cctype>
#include <memory>

#include "foundation/stream.h"
#include "platform/paths.h"

namespace {
const std::string MapsPrefix = "maps\\";

bool IsBlank(uint8_t c) { return std::isspace(c) != 0; }
}  // namespace

void GameFile::Load(const std::string& path) {
    Flush(myShouldDelete::Delete);
    cursor = 0;
    refused_ = 0;
    ibstream in;
    if (!in.Open(Paths::Resolve(path))) return;
    std::string token;
    auto store = [&] {
        if (token.empty()) return;
        if (token.size() > MaxName || !Paths::IsConfined(token)) {
            ++refused_;
        } else {
            auto name = std::make_unique<std::string>(MapsPrefix + token);
            // The list takes over the string only once Add succeeds.
            if (Add(name.get())) name.release();
        }
        token.clear();
    };
    while (!in.AtEnd()) {
        const uint8_t c = in.ReadU8();
        // A token stops growing at 251 characters, one past MaxName, so a 300-character name is
        // still refused.
        if (IsBlank(c))
            store();
        else if (token.size() <= MaxName)
            token += static_cast<char>(c);
    }
    // The last name may end without a blank.
    store();
}

const std::string* GameFile::Next() {
    if (cursor < Count()) ++cursor;
    return Current();
}

std::optional<std::string> GameFile::CurrentPath() const {
    const std::string* name = Current();
    if (!name) return std::nullopt;
    return Paths::ResolveUnder("maps", std::string_view(*name).substr(MapsPrefix.size()));
}
