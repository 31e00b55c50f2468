/*
 * Reads, writes, copies and moves the data that things share, and passes game start and end on to
 * the things of a list. Positions are 16.16 in memory, and reading and writing convert them to and
 * from whole units.
 */
#include "engine/objects/thing.h"

#include <algorithm>

#include "foundation/except.h"

WR_STREAMABLE_ABSTRACT_IMPL(Thing, 2);
StreamableClass ThingFile::Class("ThingFile", nullptr, 0);

namespace {
void AbstractThingBuildTable(GameObj*, void*) { throw xmsg("Call of abstract Thing::BuildTable"); }
int ThingHandlesNothing(GameObj*, uint32_t, MsgParam1, MsgParam2) { return 0; }

// Whole map units to 16.16; the file keeps the integer part, an s16.
int32_t FromUnits(int32_t units) { return static_cast<int32_t>(static_cast<uint32_t>(units) << 16); }

// A position in 16.16 holds exactly the units a map file can store; a move
// past them stops at the edge instead of wrapping to the far side.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
// The product is formed in 64 bits before clamping: 40000 units would overflow, so they stop at
// INT32_MAX, which is written as 32767.
int32_t UnitsToFixed(int64_t units) { return Saturate(units * 65536); }
}  // namespace

const GameObjBehaviour Thing::AbstractBehaviour{&AbstractThingBuildTable, &ThingHandlesNothing};

void Thing::ReadThingPart(ibstream& is) {
    ibstream::Reading r(is, "Thing");
    const uint8_t version = ReadPartVersion(is);
    x = FromUnits(is.ReadS16());
    z = FromUnits(is.ReadS16());
    y = FromUnits(is.ReadS16());
    if (version >= 1) {
        state = is.ReadU8();
        role = is.ReadU8();
        attr = is.ReadU8();
        options = is.ReadU8();
    } else {
        // Version 0 packs role in the lowest byte and attr in the next. A value of 0x0310 gives
        // role 0x10 and attr 3, and the role is then turned into 1 below.
        const uint32_t l = is.ReadU32();
        state = 0;
        role = static_cast<uint8_t>(l & 255);
        attr = static_cast<uint8_t>((l >> 8) & 255);
        options = 0;
    }
    // The old pick-up and actor roles.
    if (version < 2) {
        if (role == 0x10)
            role = 1;
        else if (role == 0x20)
            role = 4;
    }
    light = is.ReadS16();
}

void Thing::WriteThingPart(obstream& os) const {
    WritePartVersion(os, Class);
    // The shift drops the fraction and rounds down, so -0.5 units is stored as -1.
    os.WriteS16Checked(x >> 16, "a thing's x position");
    os.WriteS16Checked(z >> 16, "a thing's z position");
    os.WriteS16Checked(y >> 16, "a thing's height");
    os.WriteU8(state);
    os.WriteU8(role);
    os.WriteU8(attr);
    os.WriteU8(options);
    os.WriteS16Checked(light, "a thing's light");
}

void Thing::CopyFrom(const GameObj* source, int part) {
    // The cast gives null for a null source as well as for an object that is not a Thing.
    const auto* t = dynamic_cast<const Thing*>(source);
    if (!t || part < 1 || part > 3) return;
    x = t->x;
    z = t->z;
    if (part == 1) return;
    y = t->y;
    state = t->state;
    role = t->role;
    attr = t->attr;
    options = t->options;
    light = t->light;
}

void Thing::Move(int32_t dx, int32_t dz, uint32_t flags) {
    if (flags & 4) {
        // A relative move keeps the fraction of the position, while an absolute one sets it to
        // zero unless it is clamped.
        x = Saturate(int64_t(x) + int64_t(dx) * 65536);
        z = Saturate(int64_t(z) + int64_t(dz) * 65536);
    } else {
        x = UnitsToFixed(dx);
        z = UnitsToFixed(dz);
    }
}

void ThingFile::StartGame(int32_t subMapIndex) {
    ForEach([subMapIndex](Thing& t) { t.StartGame(subMapIndex); });
}

void ThingFile::EndGame() {
    ForEach([](Thing& t) { t.EndGame(); });
}
