/*
 * Hands the StreamableClass object of each listed picture class to ClassRegistry::Register, in the
 * order of the array. A new picture class needs its own entry there, because the loop registers
 * nothing else.
 */
#include "engine/pictures/classes.h"

#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/spriteseq.h"
#include "engine/pictures/txfile.h"

void RegisterPictureClasses() {
    // Pointers, so that the classes' own objects are registered and not copies.
    StreamableClass* const classes[] = {
        &Texture::Class,     &Image::Class,     &WallSprite::Class,       &SkyImage::Class,
        &ImageSeq::Class,    &Sprite::Class,    &SpriteSeq::Class,        &Sprite3D::Class,
        &PixMap::Class,      &Poly::Class,      &ReferenceTexture::Class, &ScaledTexture::Class,
        &NullTexture::Class, &NullSprite::Class, &TxName::Class,          &TxNameFile::Class,
        &TxFile::Class,      &TextureFile::Class,
    };
    for (StreamableClass* c : classes) ClassRegistry::Register(*c);
}
