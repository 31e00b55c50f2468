#include "engine/objects/sndmap.h"

WR_STREAMABLE_IMPL(SndMap, 0);
WR_STREAMABLE_IMPL(SndMaps, 0);

void SndMaps::ClearAlerted() {
    for (SndMap* m : *this) m->alerted = 0;
}
