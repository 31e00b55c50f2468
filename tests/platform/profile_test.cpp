/*
 * Checks reading and writing of INI files by the rules of the Windows profile functions. Reads go
 * through Get, which calls GetString with a buffer of a chosen size, and through Entries and
 * Lookup, which have to agree with it. Writes are checked by comparing the whole file byte for
 * byte and then reading the key back. The last tests cover files that cannot be read and names or
 * values that could not be read back after a write.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/files.h"
#include "support/tempdir.h"

namespace {

// Needs a size of at least 1, as it looks at the terminator. The buffer starts filled with 0x7f,
// so a zero at buf[n] must have been written by GetString.
std::string Get(const std::string& file, const char* section, const char* key, const char* def = "<def>",
                std::size_t size = 256) {
    std::string buf(size, '\x7f');
    std::size_t n = Profile::GetString(file.c_str(), section, key, def, buf.data(), size);
    EXPECT_EQ(buf[n], '\0');
    return buf.substr(0, n);
}

// The order of the lines matters: the first Dup and the first [Files] win over the later ones, and
// the stray entry comes before any section.
const char* kSample =
    "; settings\r\n"
    "stray=before any section\r\n"
    "[Files]\r\n"
    "  Palette  =  game.pal  \r\n"
    "Font=\"  spaced font  \"\r\n"
    "Quote1='single'\r\n"
    "Mixed=\"left only\r\n"
    "Empty=\r\n"
    ";Commented=yes\r\n"
    "Bare\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "[ Screen ]\r\n"
    "Size=3\r\n"
    "[files]\r\n"
    "Late=second section of the same name\r\n";

TEST(Profile, ReadsWithWindowsRules) {
    TempDir dir;
    std::string f = dir / "wr.ini";
    WriteText(f, kSample);
    struct Case {
        const char *section, *key, *want;
    } cases[] = {
        {"Files", "Palette", "game.pal"},           // blanks around key and value trimmed
        {"FILES", "PALETTE", "game.pal"},           // sections and keys ignore case
        {"Files", "Font", "  spaced font  "},       // quotes removed, inner blanks kept
        {"Files", "Quote1", "single"},
        {"Files", "Mixed", "\"left only"},          // unmatched quote stays
        {"Files", "Empty", ""},                     // present but empty: not the default
        {"Files", "Commented", "<def>"},            // comment lines are no entries
        {"Files", "Bare", ""},                      // a line without '=' is a key without value
        {"Files", "Dup", "first"},                  // first match wins
        {"Screen", "Size", "3"},                    // "[ Screen ]" names "Screen"
        {"Files", "Late", "<def>"},                 // only the first section of a name counts
        {"Files", "stray", "<def>"},                // entries before any section belong to none
        {"Files", "Missing", "<def>"},
        {"Nowhere", "Palette", "<def>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(f, c.section, c.key), c.want) << c.section << "/" << c.key;
}

TEST(Profile, EntriesOfTheFirstMatchingSection) {
    TempDir dir;
    std::string f = dir / "wr.ini";
    WriteText(f, kSample);
    using Entries = std::vector<Profile::Entry>;
    // The list holds what a lookup could find: the comment line, the second dup and the entry of
    // the later [files] are left out, while Bare and Empty appear with empty values. Keys keep
    // their spelling from the file.
    EXPECT_EQ(Profile::Entries(f.c_str(), "FILES"),
              Entries({{"Palette", "game.pal"},
                       {"Font", "  spaced font  "},
                       {"Quote1", "single"},
                       {"Mixed", "\"left only"},
                       {"Empty", ""},
                       {"Bare", ""},
                       {"Dup", "first"}}));
    EXPECT_EQ(Profile::Entries(f.c_str(), "screen"), Entries({{"Size", "3"}}));
    // A section that does not exist gives an empty list, while a file that does not exist gives no
    // list at all. Callers can tell the two apart.
    EXPECT_EQ(Profile::Entries(f.c_str(), "None"), Entries());
    EXPECT_EQ(Profile::Entries((dir / "missing.ini").c_str(), "FILES"), std::nullopt);
    // Each value is what a lookup of its key gives.
    const auto files = Profile::Entries(f.c_str(), "FILES");
    for (const auto& [key, value] : *files)
        EXPECT_EQ(Profile::Lookup(f.c_str(), "FILES", key.c_str()), value) << key;
}

TEST(Profile, LfLinesAndLastLineWithoutBreak) {
    TempDir dir;
    std::string f = dir / "lf.ini";
    // The last line has no break and must still count as an entry.
    WriteText(f, "[a]\nk=v\n[b]\nlast=end");
    EXPECT_EQ(Get(f, "a", "k"), "v");
    EXPECT_EQ(Get(f, "b", "last"), "end");
}

TEST(Profile, DefaultsAndBufferSize) {
    TempDir dir;
    std::string f = dir / "wr.ini";
    WriteText(f, "[s]\nlong=abcdefghij\n");
    EXPECT_EQ(Get(dir / "absent.ini", "s", "long"), "<def>");
    // A null default reads as an empty string.
    EXPECT_EQ(Get(f, "s", "none", nullptr), "");
    EXPECT_EQ(Get(f, "s", "none", "dflt   "), "dflt");  // trailing blanks of a default trimmed
    // The size includes the terminator: 5 leaves room for four characters, and 1 for none. A
    // default is cut in the same way below.
    EXPECT_EQ(Get(f, "s", "long", nullptr, 5), "abcd");
    EXPECT_EQ(Get(f, "s", "long", nullptr, 1), "");
    EXPECT_EQ(Get(f, "s", "none", "0123456789", 4), "012");
    char untouched = 'x';
    // With size 0 there is no room even for the terminator, so the buffer must not be touched.
    EXPECT_EQ(Profile::GetString(f.c_str(), "s", "long", nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST(Profile, FileNamesIgnoreCaseAndBackslashes) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Sub");
    WriteText(dir / "Sub/WRovik.ini", "[FILES]\nPALETTE=p\n");
    EXPECT_EQ(Get(dir.str() + "\\sub\\WRovik.Ini", "files", "palette"), "p");
    ASSERT_TRUE(Profile::WriteString((dir.str() + "\\SUB\\wrovik.INI").c_str(), "FILES", "FONT", "f"));
    // The key joined the existing [FILES] section, and the new line ends in LF like the rest of
    // the file.
    EXPECT_EQ(ReadText(dir / "Sub/WRovik.ini"), "[FILES]\nPALETTE=p\nFONT=f\n");
    // The write went to the file already there, not to a second one that differs only in case.
    EXPECT_FALSE(std::filesystem::exists(dir / "Sub/wrovik.INI"));
}

TEST(Profile, HostileFilesReadAsMissing) {
    TempDir dir;
    std::string big = dir / "big.ini";
    {
        std::ofstream f(big, std::ios::binary);
        // The header lines push the file just over the limit. The entry stands at the very start,
        // so getting the default shows that the file is refused as a whole, not read up to the
        // limit.
        f << "[s]\nk=v\n" << std::string(Profile::MaxProfileSize, 'x');
    }
    EXPECT_EQ(Get(big, "s", "k"), "<def>");
    EXPECT_FALSE(Profile::WriteString(big.c_str(), "s", "k", "w"));  // never truncates what it cannot read
    EXPECT_GT(std::filesystem::file_size(big), Profile::MaxProfileSize);

    std::string fifo = dir / "fifo.ini";
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Get(fifo, "s", "k"), "<def>");  // must not block
    EXPECT_FALSE(Profile::WriteString(fifo.c_str(), "s", "k", "v"));

    EXPECT_EQ(Get(dir.str(), "s", "k"), "<def>");  // a directory
    EXPECT_FALSE(Profile::WriteString(dir.str().c_str(), "s", "k", "v"));

    // A long line within the limit is read, not cut or refused.
    std::string longLine = dir / "long.ini";
    WriteText(longLine, "[s]\nk=" + std::string(500000, 'y') + "\nafter=1\n");
    EXPECT_EQ(Get(longLine, "s", "after"), "1");
    // Eight bytes hold seven characters and the terminator.
    EXPECT_EQ(Get(longLine, "s", "k", nullptr, 8), "yyyyyyy");
}

// Writes: each case starts from `before`, sets one key and expects `after`.
TEST(Profile, WriteKeepsEverythingElse) {
    // An update keeps the indent, the key's spelling and the blanks around '=', but drops blanks
    // after the value. A new key goes right after the section's last entry, before blank lines and
    // comments that lead to the next section. Added lines use the file's own kind of break, CRLF
    // if the file is empty. A last line without a break gets one first; if it ends in a lone CR,
    // adding LF completes it.
    struct Case {
        const char *name, *before, *section, *key, *value, *after;
    } cases[] = {
        {"in place", "; c\r\n[A]\r\n  Key = old  \r\nz=1\r\n[B]\r\nKey=b\r\n", "a", "KEY", "new",
         "; c\r\n[A]\r\n  Key = new\r\nz=1\r\n[B]\r\nKey=b\r\n"},
        {"first match only", "[A]\ndup=1\ndup=2\n", "A", "dup", "9", "[A]\ndup=9\ndup=2\n"},
        {"bare key", "[A]\nBare  \nx=1\n", "A", "bare", "v", "[A]\nBare=v\nx=1\n"},
        {"new key after last entry", "[A]\r\nx=1\r\n\r\n; next\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n; next\r\n[B]\r\ny=2\r\n"},
        {"new key in empty section", "[A]\n[B]\ny=2\n", "A", "k", "v", "[A]\nk=v\n[B]\ny=2\n"},
        {"new key at end without break", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"new key after a last line ending in CR", "[A]\nx=1\r", "A", "k", "v", "[A]\nx=1\r\nk=v\n"},
        {"new section", "[A]\nx=1\n", "New", "k", "v", "[A]\nx=1\n[New]\nk=v\n"},
        {"new section after unterminated line", "[A]\r\nx=1", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"last line of file updated", "[A]\nx=1", "A", "x", "2", "[A]\nx=2"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string f = dir / "w.ini";
        WriteText(f, c.before);
        ASSERT_TRUE(Profile::WriteString(f.c_str(), c.section, c.key, c.value)) << c.name;
        // Compares the whole file, so a change to any other line or break fails the case.
        EXPECT_EQ(ReadText(f), c.after) << c.name;
        EXPECT_EQ(Get(f, c.section, c.key), c.value) << c.name;
    }
}

TEST(Profile, WriteCreatesFileAndReplacesAtomically) {
    TempDir dir;
    std::string f = dir / "new.ini";
    ASSERT_TRUE(Profile::WriteString(f.c_str(), "JOYSTICK", "XMin", "12"));
    EXPECT_EQ(ReadText(f), "[JOYSTICK]\r\nXMin=12\r\n");
    ::chmod(f.c_str(), 0640);

    // The old file stays reachable under its name until the new one is
    // complete: an open handle keeps seeing the old contents, and no
    // temporary files are left beside it.
    std::ifstream old(f, std::ios::binary);
    ASSERT_TRUE(Profile::WriteString(f.c_str(), "JOYSTICK", "XMin", "13"));
    std::stringstream ss;
    // Read only after the second write, through the handle opened before it. Seeing 12 here shows
    // that a new file took over the name; writing in place would have changed what this handle
    // reads.
    ss << old.rdbuf();
    EXPECT_EQ(ss.str(), "[JOYSTICK]\r\nXMin=12\r\n");
    EXPECT_EQ(ReadText(f), "[JOYSTICK]\r\nXMin=13\r\n");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the file's permissions survive the rewrite

    // A missing directory is not created; the write just fails.
    EXPECT_FALSE(Profile::WriteString((dir / "no/such/dir.ini").c_str(), "s", "k", "v"));
}

TEST(Profile, WriteRefusesWhatCannotBeReadBack) {
    TempDir dir;
    std::string f = dir / "w.ini";
    WriteText(f, "[A]\nx=1\n");
    // Each of these would read back as something else. A break in a value starts a new line, and
    // one in a section name can start another section. "k=v" would be read as key k, "[k" as a
    // section and ";k" as a comment, and a key of blanks is trimmed to nothing.
    const char* bad[][3] = {
        {"A", "x", "two\nlines"}, {"A", "x", "cr\r"}, {"A\n[B", "x", "v"}, {"A]", "x", "v"},
        {"A", "k=v", "v"},        {"A", "[k", "v"},   {"A", ";k", "v"},    {"A", "  ", "v"},
    };
    for (auto& b : bad) EXPECT_FALSE(Profile::WriteString(f.c_str(), b[0], b[1], b[2])) << b[1];
    // In the Windows call a null key or value deletes entries. Here null is refused and deletes
    // nothing.
    EXPECT_FALSE(Profile::WriteString(f.c_str(), nullptr, "x", "v"));
    EXPECT_FALSE(Profile::WriteString(f.c_str(), "A", nullptr, "v"));
    EXPECT_FALSE(Profile::WriteString(f.c_str(), "A", "x", nullptr));
    // A refused write leaves the file as it was, byte for byte.
    EXPECT_EQ(ReadText(f), "[A]\nx=1\n");
}

}  // namespace
