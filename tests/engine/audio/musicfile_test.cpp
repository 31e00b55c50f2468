// The .mus file: round trip, and refusal of counts the file cannot hold.
#include <gtest/gtest.h>

#include "engine/audio/musicfile.h"
#include "midibuild.h"
#include "support/tempdir.h"

namespace {

// Checks the song file format in both directions: a song saved and loaded must come back equal,
// and a count that does not fit the bytes behind it must be refused by an exception. Saving
// reports failure by its return value, while loading throws.
TEST(MusFile, WritesAndReadsBack) {
    TempDir dir;
    const MusicSong song = {{0, 0x403C90}, {120, 0x3C80}, {0xFFFFFFFF, 0x05C2}};
    ASSERT_TRUE(SaveMusFile(dir / "a.mus", song));
    EXPECT_EQ(LoadMusFile(dir / "a.mus"), song);
    obstream os;
    WriteMusSong(os, song);
    // A four-byte count, then eight bytes an event: 28 bytes for these three.
    ASSERT_EQ(os.Bytes().size(), 4 + 8 * song.size());
    EXPECT_EQ(os.Bytes()[0], 3);
    EXPECT_EQ(os.Bytes()[4 + 8 + 0], 120);  // delay, little-endian
    EXPECT_FALSE(SaveMusFile(dir / "none/a.mus", song));
    EXPECT_THROW(LoadMusFile(dir / "missing.mus"), xmsg);
}

TEST(MusFile, RefusesBadCounts) {
    // The count written is independent of the events that follow, so the two can disagree. With
    // 0x20000001 the byte size wraps to 8 in 32 bits, exactly the one event present.
    auto file = [](uint32_t n, size_t events) {
        obstream os;
        os.WriteU32(n);
        for (size_t i = 0; i < events; ++i) {
            os.WriteU32(10);
            os.WriteU32(0x90);
        }
        return os.Bytes();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no events", file(0, 0)},
        {"negative count", file(0xFFFFFFFF, 2)},
        {"more than the file holds", file(3, 2)},
        {"byte size overflows 32 bits", file(0x20000001, 1)},
        {"count cut short", {1, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ibstream is(c.bytes, "x.mus");
        EXPECT_THROW(ReadMusSong(is), XStrmObj);
    }
    // Bytes after the last event are not part of the song.
    std::vector<uint8_t> extra = file(1, 2);
    ibstream is(extra);
    EXPECT_EQ(ReadMusSong(is).size(), 1u);
}

}  // namespace
