// Feeds untrusted bytes to the map reader. The program's map is a real one;
// a file the reader refuses must leave it exactly as it was (it writes the
// same bytes as before). A file it accepts must write out, read back and
// write again to the same bytes.
//
// Seeds in seeds/map/ are the map tests' golden and version-0 maps, written
// by running test_engine_mapfile with WR_MAP_SEEDS set to that folder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../support/goldenmap.h"
#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "foundation/stream.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::vector<uint8_t> Save(GameMap& map) {
    obstream os;
    os << map;
    return os.Bytes();
}

struct World {
    World() {
        RegisterAllClasses();
        golden::BuildGolden(map);
        bytes = Save(map);
        music = MusicFileName;
    }
    // Puts the program's map back to the golden one.
    void Reset() {
        ibstream is(bytes);
        is >> map;
        MusicFileName = music;
    }
    GameMap map;
    std::vector<uint8_t> bytes;
    std::string music;
};

World& TheWorld() {
    static World w;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    try {
        ibstream is(data, size, "fuzz.map");
        is >> w.map;
    } catch (const xmsg&) {
        Check(CurrentMap == &w.map);
        Check(MusicFileName == w.music);
        Check(Save(w.map) == w.bytes);
        return 0;
    }
    std::vector<uint8_t> first;
    try {
        first = Save(w.map);
    } catch (const xmsg&) {
        // A value the file held that its field cannot hold again.
        w.Reset();
        return 0;
    }
    GameMap again;
    ibstream is(first);
    is >> again;  // what the writer wrote always reads back
    Check(Save(again) == first);
    w.Reset();
    return 0;
}
