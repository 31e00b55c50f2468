// Pictures that draw another picture of the same map, optionally scaled.
#pragma once

#include <algorithm>

#include <cstdint>

#include "engine/pictures/texture.h"

class ReferenceTexture : public Texture {
    WR_STREAMABLE(ReferenceTexture)

public:
    static const TextureDrawTable DrawTable;
    static constexpr uint16_t NoTarget = 65535;
    // Longest chain of references linked; a longer one links to none.
    static constexpr int MaxChain = 32;

    // Targets the default texture.
    ReferenceTexture() : ReferenceTexture(&DrawTable) {}

    // Body: u16 index of the target in the current picture list (65535 none).
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // Resolves the index read against the current picture list; an index out
    // of range, or a target that would close a cycle, gives none. Only the
    // first call after a read resolves; later calls keep the target.
    void Link() override;
    bool Uses(const Texture* picture) const override;
    void Forget(const Texture* picture) override;

    Texture* GetTarget() const { return target_; }
    // Refuses (sets none and returns false) a target that would draw through
    // this picture again.
    bool SetTarget(Texture* t);
    virtual bool IsScaled() const { return false; }

protected:
    explicit ReferenceTexture(const TextureDrawTable* table);
    void ReadBody(ibstream& is);
    void WriteBody(obstream& os);

private:
    Texture* target_ = nullptr;
    uint16_t index_ = NoTarget;
    bool pending_ = false;
};

// The target drawn at a power-of-two scale: s > 0 draws it 2^s times larger,
// s < 0 2^-s times smaller.
class ScaledTexture : public ReferenceTexture {
    WR_STREAMABLE(ScaledTexture)

public:
    static const TextureDrawTable DrawTable;
    // The range the scale dialog offers and drawing uses. A file may store
    // any exponent: it is kept as read, so that the file writes back the
    // same, and clamped where it is used.
    static constexpr int32_t MinScale = -8;
    static constexpr int32_t MaxScale = 8;

    ScaledTexture() : ReferenceTexture(&DrawTable) {}

    // Body: u8 ReferenceTexture version, the ReferenceTexture body, s32 s.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    bool IsScaled() const override { return scale != 0; }
    // Sets the exponent within MinScale..MaxScale.
    void SetScale(int32_t s);
    // The exponent that drawing and scaling use: the stored one, clamped.
    int32_t Exponent() const { return std::clamp(scale, MinScale, MaxScale); }

    int32_t scale = 0;  // as stored
};
