// LZ expansion of the disks' compressed files, on hand-built streams, on our
// own encoder's output and against Debian's mscompress tools.
#include "install/core/lz.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "support/files.h"
#include "support/tempdir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the 14 bytes before the stream: eight fixed ones, the mode, one character and the
// expanded length with its lowest byte first. Header(11) therefore ends in 0B 00 00 00. The
// character at index 9 is the one Compress takes as its third argument.
Bytes Header(uint32_t length, uint8_t mode = 'A') {
    return {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, mode, 'x', uint8_t(length), uint8_t(length >> 8),
            uint8_t(length >> 16), uint8_t(length >> 24)};
}

// The first part is taken by value and extended, so calls can be nested to put a header, items and
// a match in a row.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A match item's two bytes.
Bytes Match(unsigned from, unsigned length) {
    // The low byte of the window position comes first. The second byte holds position bits 8 to 11
    // above and the length less 3 below, so lengths run from 3 to 18. Match(4080, 10) gives F0 F7.
    return {uint8_t(from & 0xFF), uint8_t((from >> 4 & 0xF0) | (length - 3))};
}

struct Case {
    const char* name;
    Bytes in;
    bool ok;
    std::string out;  // the expansion, or a word of the reason
};

TEST(LzExpand, HandBuiltStreams) {
    // Control bits are used from the lowest up, 1 for a literal and 0 for a match. The window has
    // 4096 bytes, starts as spaces and is filled from position 4080. Eighteen literals A to R thus
    // put P at 4095, Q at 0 and R at 1, and Match(4094, 4) reads O, P, Q, R across the end. The
    // declared length decides where the output stops: with length 4, one literal and a match of 18
    // give only four bytes.
    const Case cases[] = {
        {"a match into the initial spaces", Cat(Cat(Header(7), {0x03, 'a', 'b'}), Match(0, 5)), true, "ab     "},
        {"an overlapping run repeats the byte just written",
         Cat(Cat(Header(11), {0x01, 'a'}), Match(4080, 10)), true, "aaaaaaaaaaa"},
        {"a match reading across the window's end",
         Cat(Cat(Header(22), {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0xFF, 'I', 'J', 'K', 'L', 'M', 'N',
                              'O', 'P', 0x03, 'Q', 'R'}),
             Match(4094, 4)),
         true, "ABCDEFGHIJKLMNOPQROPQR"},
        {"a length shorter than the data ends the output there", Cat(Header(3), {0xFF, 'a', 'b', 'c', 'd', 'e'}),
         true, "abc"},
        {"a match cut by the length", Cat(Cat(Header(4), {0x01, 'z'}), Match(4080, 18)), true, "zzzz"},
        {"length 0 needs no stream", Header(0), true, ""},
        {"no magic: copied as it is", Of("plain text"), true, "plain text"},
        {"only part of the magic: copied as it is", Of("SZDD but not compressed"), true, "SZDD but not compressed"},
        {"truncated literals", Cat(Header(10), {0xFF, 'a', 'b'}), false, "cut short"},
        {"truncated inside a match", Cat(Header(10), {0x00, 0x12}), false, "cut short"},
        {"no control byte after the header", Header(1), false, "cut short"},
        {"a header cut short", Bytes{'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 'x'}, false, "header"},
        {"a bad mode byte", Cat(Header(1, 'B'), {0xFF, 'a'}), false, "mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lz::Expansion e = Lz::Expand(c.in);
        ASSERT_EQ(e.ok, c.ok) << e.why;
        if (c.ok)
            EXPECT_EQ(std::string(e.data.begin(), e.data.end()), c.out);
        else
            EXPECT_NE(e.why.find(c.out), std::string::npos) << e.why;
    }
}

// The stream holds one match of 18 bytes while the header promises 4294967295. An expander that
// reserved the declared length first would ask for almost 4 GiB before it noticed that the data
// runs out.
TEST(LzExpand, HugeLengthInATinyFileIsRefusedWithoutAllocatingIt) {
    Lz::Expansion e = Lz::Expand(Cat(Header(0xFFFFFFFF), {0x00, 0xF0, 0xFF}));
    EXPECT_FALSE(e.ok);
}

std::vector<std::pair<std::string, Bytes>> Samples() {
    // The fixed seed makes the noise the same in each run, as the standard defines the generator's
    // sequence, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes noise(10000);
    for (uint8_t& b : noise) b = uint8_t(rng());
    Bytes text;
    // Whole phrases are appended, so the text ends a little past 20000 bytes. The number in them
    // changes with the size, which breaks up the matches between otherwise equal phrases.
    while (text.size() < 20000) {
        const std::string word = "the maze has " + std::to_string(text.size() % 97) + " rooms; ";
        text.insert(text.end(), word.begin(), word.end());
    }
    // The run of spaces is longer than the window, and noise follows the short run, so the encoder
    // has to change between long matches and literals within one input.
    Bytes mixed = Of(std::string(5000, ' ') + "walls" + std::string(300, 'a'));
    mixed.insert(mixed.end(), noise.begin(), noise.begin() + 3000);
    return {{"empty", {}},
            {"one byte", {'q'}},
            {"spaces only", Bytes(9000, ' ')},
            {"noise past several windows", noise},
            {"repetitive text past several windows", text},
            {"runs and noise", mixed}};
}

// The size limit for 9000 spaces leaves little slack. With matches of 18 bytes there are 500 of
// them, which take 1000 bytes, 63 control bytes and the 14 of the header, 1077 in all against a
// limit of 1100.
TEST(LzCompress, BothModesExpandToTheInput) {
    for (const auto& [name, data] : Samples()) {
        for (Lz::Mode mode : {Lz::Mode::Literal, Lz::Mode::Greedy}) {
            SCOPED_TRACE(name + (mode == Lz::Mode::Greedy ? " greedy" : " literal"));
            Bytes packed = Lz::Compress(data, mode, 't');
            EXPECT_EQ(packed[9], 't');
            Lz::Expansion e = Lz::Expand(packed);
            ASSERT_TRUE(e.ok) << e.why;
            EXPECT_EQ(e.data, data);
        }
    }
    // Greedy matching pays where there is repetition.
    EXPECT_LT(Lz::Compress(Bytes(9000, ' '), Lz::Mode::Greedy).size(), 1100u);
    // The last character of the name gives way to an underscore, the form that the disk files in
    // install.ini use.
    EXPECT_EQ(Lz::CompressedName("demo1.map"), "demo1.ma_");
}

// Runs a shell command; false when it fails.
bool Shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

TEST(LzCompress, AgreesWithDebiansMscompress) {
    // Both tools are needed, one for each direction. If either is missing the test is skipped and
    // not failed.
    if (!Shell("command -v msexpand >/dev/null && command -v mscompress >/dev/null"))
        GTEST_SKIP() << "msexpand and mscompress (Debian package mscompress) are not installed";
    TempDir dir;
    int checked = 0;
    for (const auto& [name, data] : Samples()) {
        SCOPED_TRACE(name);
        // Ours expanded by msexpand.
        WriteBytes(dir / "ours.bin", Lz::Compress(data, Lz::Mode::Greedy));
        // The paths stand in single quotes so that the shell doesn't split them at blanks; the
        // temporary path itself must hold no single quote.
        ASSERT_TRUE(Shell("msexpand < '" + (dir / "ours.bin") + "' > '" + (dir / "ours.out") + "'"));
        EXPECT_EQ(ReadText(dir / "ours.out"), std::string(data.begin(), data.end()));
        // Theirs expanded by ours. mscompress garbles short files (a stray
        // last item, which msexpand, reading to the end and not to the
        // length, also expands); those samples show nothing about us.
        WriteBytes(dir / "theirs.txt", data);
        // The output of the sample before is removed first, or it could be taken for this sample's
        // if mscompress wrote nothing. In the first round there is nothing to remove, so the
        // result is ignored.
        std::remove((dir / "theirs.txt_").c_str());
        ASSERT_TRUE(Shell("cd '" + dir.str() + "' && mscompress theirs.txt >/dev/null"));
        ASSERT_TRUE(Shell("msexpand < '" + (dir / "theirs.txt_") + "' > '" + (dir / "theirs.out") + "'"));
        if (ReadText(dir / "theirs.out") != std::string(data.begin(), data.end())) continue;
        ++checked;
        const std::string packed = ReadText(dir / "theirs.txt_");
        Lz::Expansion e = Lz::Expand(Bytes(packed.begin(), packed.end()));
        ASSERT_TRUE(e.ok) << e.why;
        // Input without the magic is also returned with success, as a plain copy. This flag shows
        // that the file was really expanded.
        EXPECT_TRUE(e.compressed);
        EXPECT_EQ(e.data, data);
    }
    // Samples that the tools garble are passed over above, so at least four of the six must have
    // been compared; otherwise the test could pass without having shown anything.
    EXPECT_GE(checked, 4);
}

}  // namespace
