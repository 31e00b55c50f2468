// The actors that do not think: the mine, which blows up when it dies, and
// the shooting target, which reports its destruction.
#pragma once

#include "engine/objects/aianim.h"

class Mine : public AiAnim {
    WR_STREAMABLE(Mine)

public:
    // Blast of a dying mine.
    static constexpr int32_t BlastRadius = 256, BlastPower = 125;

    Mine() = default;
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 5; }
    void Activate() override;

protected:
    void AfterDeath() override;
};

class Target : public AiAnim {
    WR_STREAMABLE(Target)

public:
    Target() = default;
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 6; }
    void Activate() override;

protected:
    bool IsTarget() const override { return true; }
    void AfterDeath() override;
};
