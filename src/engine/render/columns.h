// The pictures' column routines: what each picture class paints for one
// screen column of a wall part, sprite, floor or ceiling. The pictures' draw
// tables point at these; the renderer calls them through the tables.
//
// Every routine takes (picture, draw record, value, rowFrom, rowTo): value is
// the texture row offset for walls and the surface height (whole map units)
// for floors and ceilings; rowFrom < rowTo are the part's bottom and top edges
// as 16.16 screen rows counted upward. Pixels are written straight into
// FrameBuffer at column d.column, only in rows d.clipBottom..d.clipTop.
#pragma once

#include <cstdint>

#include "engine/pictures/texture.h"

struct DrawObj;

namespace Columns {

// Image: textured wall, shaded (0, 1); unshaded with edge rows (2); flat with
// edge rows and columns (3); textured floor (4); flat floor (5); flat floor
// per column with edge rows (6, 7).
void ImageWallShaded(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ImageWallEdged(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ImageWallFlat(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ImageFloorTextured(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ImageFloorFlat(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ImageFloorEdged(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

// WallSprite: see-through wall, shaded (0, 1), unshaded (2, 3).
void WallSpriteShaded(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void WallSpriteUnshaded(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

// SkyImage: every entry.
void Sky(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

// Poly: flat wall shaded (0, 1), with edge rows (2, 3); flat floor shaded
// (4, 5), per column with edge rows (6, 7).
void PolyWallShaded(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void PolyWallEdged(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void PolyFloorFlat(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void PolyFloorEdged(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

// ScaledTexture: the target's wall entry 0 (for 0, 1) or 2 scaled, and the
// target's textured floor scaled (4).
void ScaledWall0(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ScaledWall2(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void ScaledFloor(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

// Sprite (and its sequences' frames): shaded (0, 1), unshaded (2, 3).
void SpriteShaded(const Texture&, DrawObj&, int32_t, int32_t, int32_t);
void SpriteUnshaded(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

}  // namespace Columns
