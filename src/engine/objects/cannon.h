// The turret: turns toward the player and fires; it never moves.
#pragma once

#include "engine/objects/aianim.h"

class Cannon : public AiAnim {
    WR_STREAMABLE(Cannon)

public:
    Cannon() = default;
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 1; }

    // Strengths 0..3 give 25..100 hit points; the ship strengths 4..7 give
    // 500 each (the thing dialog's "Ship Normal" .. "Ship Killer" share one
    // step of the table).
    void Activate() override;
    // Weapons 0..5 are the walkers' ones, 6..9 the ships'.
    int Think(int32_t firstSight) override;

protected:
    bool IsTarget() const override { return true; }
};
