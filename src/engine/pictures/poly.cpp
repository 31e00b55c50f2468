/*
 * Stores a solid-colour picture as a single byte, with no pixels.
 */
#include "engine/pictures/poly.h"

WR_STREAMABLE_IMPL(Poly, 0);
WR_STREAMABLE_IMPL(NullTexture, 0);

void Poly::Read(ibstream& is, uint8_t) {
    ibstream::Reading r(is, "Poly");
    colour = is.ReadU8();
}

void Poly::Write(obstream& os) { os.WriteU8(colour); }
