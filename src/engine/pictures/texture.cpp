#include "engine/pictures/texture.h"

WR_STREAMABLE_ABSTRACT_IMPL(Texture, 0);

void DrawNothing(const Texture&, DrawObj&, int32_t, int32_t, int32_t) {}

PortalDrawTable PortalDraw = {{DrawNothing, DrawNothing, DrawNothing, DrawNothing, DrawNothing, DrawNothing, DrawNothing}};

TextureKind TextureKindFromName(std::string_view) { return 0; }
