// Feeds untrusted bytes to the ini reader and writer as the contents of a
// file. Reads must not fail or run away; a write that succeeds must read back,
// and must leave the bytes before the changed entry as they were.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile.h"
#include "../support/files.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/wr-fuzz-profile-" + std::to_string(::getpid()) + ".ini";
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    char buf[16];
    for (const char* section : {"S", "JOYSTICK", ""})
        for (const char* key : {"K", "XMin", ""}) {
            std::size_t n = Profile::GetString(path.c_str(), section, key, "d", buf, sizeof buf);
            Check(n < sizeof buf && buf[n] == '\0');
        }

    // A whole section read at once says what lookups of its keys say (keys
    // with a zero byte cannot be named to a lookup).
    if (auto entries = Profile::Entries(path.c_str(), "S"))
        for (const auto& [key, value] : *entries)
            if (key.find('\0') == std::string::npos)
                Check(Profile::Lookup(path.c_str(), "S", key.c_str()) == std::optional<std::string>(value));

    const std::string before = ReadText(path);
    if (Profile::WriteString(path.c_str(), "S", "K", "value")) {
        Check(Profile::Lookup(path.c_str(), "S", "K") == std::optional<std::string>("value"));
        const std::string after = ReadText(path);
        // Whatever changed, the file's text up to the first difference is
        // the old text, and the old text's tail after the edit is kept.
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        // One entry line changed or was added: the difference is small.
        Check(after.size() - head - tail <= std::strlen("K=value\r\n[S]\r\n\r\n"));
    }
    std::remove(path.c_str());
    return 0;
}
