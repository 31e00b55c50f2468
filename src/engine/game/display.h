// The display settings of the game: read from the game ini, changed by the
// hot keys, and read by the renderer every frame.
#pragma once

#include <cstdint>

// Detail level 0..3 (SCREEN DETAIL): wall parts and sprites use draw entry
// Detail, floors and ceilings entry 4 + Detail.
extern int32_t Detail;
// Distance shading: shade level = depth (16.16) >> DepthShift (MAPS DEPTHSHIFT).
extern int32_t DepthShift;
