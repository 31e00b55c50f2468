// The demo maps with their briefings and the game list that plays them.
#pragma once

#include "datakit.h"

namespace datakit {

inline constexpr const char* DemoMaps[] = {"demo1.map", "demo2.map"};
inline constexpr const char* GameListFile = "maps\\demo.gam";

// Needs the pictures written first: the maps' picture lists load them.
void WriteMaps(const Output& out);

}  // namespace datakit
