#include "engine/blockmap/blockmap.h"

StreamableClass BlockMap::Class("BlockMap", nullptr, 0);

void BlockMap::Free() {
    thingHeads.clear();
    thingHeads.shrink_to_fit();
    width = 0;
    height = 0;
}

void BlockMap::ClearThings() {
    for (Thing*& t : thingHeads) t = nullptr;
}
