// Pictures for looking at: an RGB PNG file image (stored deflate blocks, no
// compression) and the pictures of the data set laid out on one sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// rgb holds h rows of w pixels, top row first, three bytes each.
std::vector<uint8_t> PngImage(int w, int h, const std::vector<uint8_t>& rgb);

}  // namespace datakit
