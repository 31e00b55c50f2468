// An animated texture: a list of frame pictures named in the map's picture
// list. It has no pixels of its own; drawn on a wall it shows its first frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pictures/image.h"
#include "engine/pictures/txname.h"

class ImageSeq : public Image {
    WR_STREAMABLE(ImageSeq)

public:
    static const TextureDrawTable DrawTable;

    ImageSeq() : Image(&DrawTable, Opaque) {}

    // Body: the frame names as a TxNameFile record.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    uint32_t NumFrames() const override { return frameCount; }
    // Frame i, the index clamped to the last frame; none before linking.
    Texture* GetFrame(uint32_t i) override;
    // Looks every frame up in the current picture list (loading the ones not
    // yet listed). A sequence without frames, with a frame that is not an
    // image (or is a sequence), or naming itself is rejected with XStrmObj.
    void Link() override;
    bool Uses(const Texture* picture) const override;
    void Forget(const Texture* picture) override;

    // The frame the renderer draws when a wall is given the sequence itself.
    const Image* FirstFrame() const { return frames.empty() ? nullptr : frames[0]; }

    TxNameFile frameNames;
    std::vector<Image*> frames;  // not owned: the picture list owns them
    uint32_t frameCount = 0;
};
