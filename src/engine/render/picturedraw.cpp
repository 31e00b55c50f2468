// The draw tables of the picture classes: the renderer's column routines for
// each class, so that the pictures themselves know nothing of the renderer.
//
// Entries 0..3 draw a wall column at detail level 0..3, entries 4..7 a floor
// or ceiling column. A slot without a painting routine paints nothing
// (DrawNothing). Entries that only hand the column on to another picture, and
// the entries that must never be called, are complete here; the painting
// routines are in columns.h.
#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/sprite.h"
#include "engine/render/columns.h"

namespace {

// A wall given an animated texture shows its first frame.
template <int I>
void SeqFirstFrame(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    if (const Image* f = static_cast<const ImageSeq&>(t).FirstFrame()) f->Draw(I, d, value, rowFrom, rowTo);
}

// A reference draws its target's entry J (nothing without a target). Linking
// refuses cycles, so this never comes back to the same reference.
template <int J>
void TargetEntry(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    if (const Texture* x = static_cast<const ReferenceTexture&>(t).GetTarget()) x->Draw(J, d, value, rowFrom, rowTo);
}

void WallSpriteFloor(const Texture&, DrawObj&, int32_t, int32_t, int32_t) {
    Panic("ERROR: WallSprite used as FLOOR or CEIL Texture !", "GAMESRC\\WSPRITE", 39);
}

void SpriteDrawF(const Texture&, DrawObj&, int32_t, int32_t, int32_t) {
    Panic("\"Call of abstract Sprite::DrawF\"", "GAMESRC\\SPTDRAW", 349);
}

constexpr TextureDrawEntry N = DrawNothing;

}  // namespace

// Wall textured shaded (0, 1), textured unshaded with edge rows (2), flat (3);
// floor textured (4), flat (5), flat with edge rows (6, 7).
const TextureDrawTable Image::DrawTable = {
    {Columns::ImageWallShaded, Columns::ImageWallShaded, Columns::ImageWallEdged, Columns::ImageWallFlat,
     Columns::ImageFloorTextured, Columns::ImageFloorFlat, Columns::ImageFloorEdged, Columns::ImageFloorEdged}};
// See-through wall (0, 1 shaded; 2, 3 unshaded); never a floor.
const TextureDrawTable WallSprite::DrawTable = {
    {Columns::WallSpriteShaded, Columns::WallSpriteShaded, Columns::WallSpriteUnshaded, Columns::WallSpriteUnshaded,
     WallSpriteFloor, WallSpriteFloor, WallSpriteFloor, WallSpriteFloor}};
// The sky, for every entry.
const TextureDrawTable SkyImage::DrawTable = {
    {Columns::Sky, Columns::Sky, Columns::Sky, Columns::Sky, Columns::Sky, Columns::Sky, Columns::Sky, Columns::Sky}};
const TextureDrawTable ImageSeq::DrawTable = {{SeqFirstFrame<0>, SeqFirstFrame<1>, SeqFirstFrame<2>,
                                               SeqFirstFrame<3>, SeqFirstFrame<4>, SeqFirstFrame<5>,
                                               SeqFirstFrame<6>, SeqFirstFrame<7>}};
const TextureDrawTable PixMap::DrawTable = {{N, N, N, N, N, N, N, N}};
// Wall flat shaded (0, 1), flat with edge rows (2, 3); floor flat shaded
// (4, 5), flat with edge rows (6, 7).
const TextureDrawTable Poly::DrawTable = {
    {Columns::PolyWallShaded, Columns::PolyWallShaded, Columns::PolyWallEdged, Columns::PolyWallEdged,
     Columns::PolyFloorFlat, Columns::PolyFloorFlat, Columns::PolyFloorEdged, Columns::PolyFloorEdged}};
const TextureDrawTable NullTexture::DrawTable = {{N, N, N, N, N, N, N, N}};
const TextureDrawTable ReferenceTexture::DrawTable = {{TargetEntry<0>, TargetEntry<1>, TargetEntry<2>,
                                                       TargetEntry<3>, TargetEntry<4>, TargetEntry<5>,
                                                       TargetEntry<6>, TargetEntry<7>}};
// Scaled wall (0, 1 through the target's 0; 2 through its 2), scaled textured
// floor (4); the rest hand on unscaled.
const TextureDrawTable ScaledTexture::DrawTable = {
    {Columns::ScaledWall0, Columns::ScaledWall0, Columns::ScaledWall2, TargetEntry<3>, Columns::ScaledFloor,
     TargetEntry<5>, TargetEntry<6>, TargetEntry<6>}};
// Sprite shaded (0, 1), unshaded (2, 3); never a floor.
const TextureDrawTable Sprite::DrawTable = {{Columns::SpriteShaded, Columns::SpriteShaded, Columns::SpriteUnshaded,
                                             Columns::SpriteUnshaded, SpriteDrawF, SpriteDrawF, SpriteDrawF,
                                             SpriteDrawF}};
const TextureDrawTable NullSprite::DrawTable = {{N, N, N, N, N, N, N, N}};
