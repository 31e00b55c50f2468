// Sprite animations: a sequence of frames, and one seen from eight
// directions (five views stored, three of them mirrored for the other side).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pictures/sprite.h"
#include "engine/pictures/txname.h"

class SpriteSeq : public Sprite {
    WR_STREAMABLE(SpriteSeq)

public:
    SpriteSeq() : Sprite(&Sprite::DrawTable, 0) {}

    // Body: the frame names as a TxNameFile record; F is the number of names.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // Looks every frame up in the current picture list (loading the ones not
    // yet listed) and takes the largest frame sides. A sequence without frames,
    // with a frame that is not a plain sprite, or naming itself is rejected
    // with XStrmObj.
    void Link() override;
    void Forget(const Texture* picture) override;

    bool HasFrame(const Texture* picture) const override;
    // 128 ms per frame; the frame index is kept within the frames.
    Sprite* FrameFor(SpriteAnim& a) override;
    uint32_t FrameCount() const override { return frameCount; }
    int32_t MaxWidth() const override { return maxWidth; }
    int32_t MaxHeight() const override { return maxHeight; }

    TxNameFile frameNames;
    std::vector<Sprite*> frames;  // not owned: the picture list owns them
    uint32_t frameCount = 0;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;

protected:
    // Number of frame entries linked: F, or 5 F for the 3-D sequence.
    virtual uint32_t Entries() const { return frameCount; }
    // Entry e, or the sequence itself (which draws nothing) when unlinked.
    Sprite* Entry(uint32_t e);
};

// Names are view-major: name v * F + f is frame f of view v (v = 0..4).
class Sprite3D : public SpriteSeq {
    WR_STREAMABLE(Sprite3D)

public:
    Sprite3D() = default;

    // F is the number of names divided by 5.
    void Read(ibstream& is, uint8_t version) override;
    // 256 ms per frame; views 5..7 show views 3..1 with the mirror flag set.
    Sprite* FrameFor(SpriteAnim& a) override;
    // The view (0..4) and mirror flag for a thing's and the viewer's headings.
    static uint32_t ViewFor(int32_t viewerHeading, int32_t heading, uint32_t& mirror);

protected:
    uint32_t Entries() const override { return frameCount * 5; }
};
