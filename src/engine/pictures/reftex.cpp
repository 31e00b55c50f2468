/*
 * Lets one picture stand for another through its index in the picture list. A read leaves only a
 * pending index; Link later turns it into a pointer through SetTarget, which refuses cycles and
 * overlong chains. Link therefore has to run once the list is filled and CurrentTextures is set.
 */
#include "engine/pictures/reftex.h"

#include <algorithm>

#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

WR_STREAMABLE_IMPL(ReferenceTexture, 0);
WR_STREAMABLE_IMPL(ScaledTexture, 0);

namespace {
// References between t and the first picture that is not one.
int ChainLength(const Texture* t) {
    int n = 0;
    while (const auto* r = dynamic_cast<const ReferenceTexture*>(t)) {
        // Counting gives up at 33, so even a circular chain ends.
        if (++n > ReferenceTexture::MaxChain) break;
        t = r->GetTarget();
    }
    return n;
}
}  // namespace

ReferenceTexture::ReferenceTexture(const TextureDrawTable* table) : Texture(table, Opaque), target_(DefaultTexture) {}

void ReferenceTexture::ReadBody(ibstream& is) {
    ibstream::Reading r(is, ClassName());
    index_ = is.ReadU16();
    pending_ = true;
    target_ = nullptr;
}

void ReferenceTexture::WriteBody(obstream& os) {
    uint32_t i = NoTarget;
    // A picture not yet linked writes back the index it read, so nothing is lost without Link.
    if (pending_)
        i = index_;
    else if (target_ && CurrentTextures)
        i = CurrentTextures->IndexOf(target_);
    os.WriteU16(i < NoTarget ? uint16_t(i) : NoTarget);
}

void ReferenceTexture::Read(ibstream& is, uint8_t) { ReadBody(is); }
void ReferenceTexture::Write(obstream& os) { WriteBody(os); }

void ReferenceTexture::Link() {
    if (!pending_ || !CurrentTextures) return;
    pending_ = false;
    SetTarget(index_ < CurrentTextures->Count() ? CurrentTextures->At(index_) : nullptr);
}

bool ReferenceTexture::SetTarget(Texture* t) {
    pending_ = false;
    // A target heading 31 references makes 32 with this one and passes; one heading 32 is refused.
    if (t && (t == this || t->Uses(this) || ChainLength(t) >= MaxChain)) {
        target_ = nullptr;
        return false;
    }
    target_ = t;
    return true;
}

bool ReferenceTexture::Uses(const Texture* picture) const {
    if (!picture) return false;
    const Texture* t = target_;
    for (int depth = 0; t && depth <= MaxChain; ++depth) {
        if (t == picture) return true;
        const auto* r = dynamic_cast<const ReferenceTexture*>(t);
        // Another kind of picture answers for itself.
        if (!r) return t->Uses(picture);
        t = r->target_;
    }
    return false;
}

void ReferenceTexture::Forget(const Texture* picture) {
    if (target_ == picture) target_ = nullptr;
}

void ScaledTexture::Read(ibstream& is, uint8_t) {
    ibstream::Reading r(is, ClassName());
    // The base part has its own version byte before its body, in the same order as in Write.
    ReadPartVersion(is);
    ReadBody(is);
    scale = is.ReadS32();
}

void ScaledTexture::Write(obstream& os) {
    WritePartVersion(os, ReferenceTexture::Class);
    WriteBody(os);
    os.WriteS32(scale);
}

void ScaledTexture::SetScale(int32_t s) { scale = std::clamp(s, MinScale, MaxScale); }
