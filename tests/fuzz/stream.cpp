// Feeds untrusted bytes to the record readers. The first byte picks the
// reader, the rest is the file. A reader may only fail with the system's own
// exceptions (xmsg and those derived from it); anything it accepts must write
// back and read again to the same bytes.
//
// To add a reader, append it to Readers below: existing seeds start with the
// index of their reader, so entries keep their places.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dispatch.h"
#include "engine/classes.h"
#include "foundation/font.h"
#include "foundation/palette.h"
#include "foundation/rect.h"
#include "foundation/stream.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Any registered class, polymorphically.
void ReadAnyObject(ibstream& is) {
    std::unique_ptr<StreamableObject> o = ReadObject(is, "StreamableObject");
    obstream os;
    WriteObject(os, *o);
    ibstream back(os.Bytes());
    std::unique_ptr<StreamableObject> again = ReadObject(back, "StreamableObject");
    obstream os2;
    WriteObject(os2, *again);
    Check(os.Bytes() == os2.Bytes());
}

void ReadPalette(ibstream& is) {
    Palette p;
    is >> p;
    Check(p.ShadeRows() >= 1);
    Check(p.ShadeRow(-1) == p.ShadeTable());
    Check(p.ShadeRow(1 << 30) == p.ShadeTable() + size_t(p.ShadeRows() - 1) * 256);
    obstream os;
    os << p;
    ibstream back(os.Bytes());
    Palette q;
    back >> q;
    obstream os2;
    os2 << q;
    Check(os.Bytes() == os2.Bytes());
}

void ReadFontRecord(ibstream& is) {
    Font f;
    ReadFont(is, f);
    obstream os;
    f.Write(os);
    Check(os.Bytes().size() == Font::GlyphBytes);
}

void ReadRect(ibstream& is) {
    Rect r;
    is >> r;
    obstream os;
    os << r;
    ibstream back(os.Bytes());
    Rect q;
    back >> q;
    Check(q == r);
}

const FuzzReader Readers[] = {
    {"object", ReadAnyObject},  // 0
    {"palette", ReadPalette},   // 1
    {"font", ReadFontRecord},   // 2
    {"rect", ReadRect},         // 3
};

std::string g_shadeMap;

void RemoveShadeMap() {
    if (!g_shadeMap.empty()) ::unlink(g_shadeMap.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterAllClasses();
    // Palettes of the old form take their rows from a shade-map file.
    char name[] = "/tmp/wr-fuzz-shade-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd >= 0) {
        uint8_t rows[8192];
        for (size_t i = 0; i < sizeof rows; ++i) rows[i] = uint8_t(i * 31 + (i >> 8));
        bool ok = ::write(fd, rows, sizeof rows) == ssize_t(sizeof rows);
        ::close(fd);
        g_shadeMap = name;
        std::atexit(RemoveShadeMap);
        if (ok) ShadeMapFileName = g_shadeMap;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzReader(Readers, data, size);
}
