// Pictures of the data set for a person to look at: every picture file laid
// out on one sheet, and a frame of each demo map seen from its start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A PNG of the pictures (images, wall sprites, sky, sprites, pixmaps) under
// dir/textures, in file name order, in the colours of dir/game.pal.
std::vector<uint8_t> PictureSheet(const std::string& dir);

// Draws the demo map dir/maps/<mapFile> into FrameBuffer from the start
// position, at the largest view, with dir's palette and pictures.
void RenderStartFrame(const std::string& dir, const std::string& mapFile);

class Output;
// For each demo map under dir/maps: "<name>.png", the view from the map's
// start position, written into png.
void LookAtMaps(const std::string& dir, const Output& png);

}  // namespace datakit
