// Turns BMP files into the game's pictures.
//
// Every pixel becomes the nearest of the game's 236 colours (palette indices
// 10..245 of the game palette). Pictures whose sides must be powers of two are
// cut down to their bottom-left part when the user agrees; see-through
// pictures turn the key colour into the transparent index 0; sprites are
// cropped to their visible part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editcore/bitmap.h"

class Image;
class SkyImage;
class WallSprite;
class PixMap;
class Sprite;

// The key colour of see-through pictures and the tolerance per channel
// (inclusive) within which a pixel counts as the key. Set by the new-texture
// dialog.
extern BmpRGB BitmapKeyColor;
extern int32_t BitmapKeyTolerance;

// The game colour index (10..245) nearest to c in the game palette, by the
// squared distance of red, green and blue; the lowest index of equals wins.
uint8_t GameColourMatch(BmpRGB c);

// Each reads the file with LoadBitMap (so raises its panics). The first three
// ask whether to cut sides that are not powers of two down and return none
// when the user declines.
std::unique_ptr<Image> BmpToImage(const std::string& path);
std::unique_ptr<SkyImage> BmpToSkyImage(const std::string& path);
std::unique_ptr<WallSprite> BmpToWallSprite(const std::string& path);
// Any size, no key colour.
std::unique_ptr<PixMap> BmpToPixMap(const std::string& path);
// Any size, the key colour transparent, cropped to the visible part.
std::unique_ptr<Sprite> BmpToSprite(const std::string& path);
// An 8-bit bitmap of game colour indices whose table is the program's
// logical palette, so that written out it shows the picture in game colours.
std::unique_ptr<BitMap> BmpToGameBitMap(const std::string& path);
