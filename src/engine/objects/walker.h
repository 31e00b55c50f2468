// The walking robot: hunts the player on foot, stands and shoots when it is
// stopped close by or at an opening toward the player, backs off otherwise,
// and drops its weapon when it dies.
#pragma once

#include "engine/objects/aianim.h"

class Wall;

class Walker : public AiAnim {
    WR_STREAMABLE(Walker)

public:
    Walker() = default;
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 3; }

    // Put on its room's floor first; strengths 0..3 give 25..100 hit points.
    void Activate() override;
    int Think(int32_t firstSight) override;

    // The walker's aim: at the player's centre raised by 20 units, turning at
    // most 48 in heading, levelling the pitch at once; may fire within 3000
    // units when both errors are below 128 (nearer than 400) or 16.
    bool WalkerAim();

protected:
    bool IsTarget() const override { return true; }
    int MoveStep(int32_t speedClass) override;
    void AfterDeath() override;

private:
    // What to do after running into something (hit: the wall, or none for a
    // thing); checkLine adds the test of the line to the player.
    void Stopped(const Wall* hit, bool checkLine);
};
