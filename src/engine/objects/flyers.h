// The flying machines: they hunt the player, firing when aimed, and turn
// away for a while when they run into something.
#pragma once

#include "engine/objects/aianim.h"

class Flyer : public AiAnim {
public:
    void Activate() override;
    int Think(int32_t firstSight) override;

protected:
    bool IsTarget() const override { return true; }
    // Speed class of the move and the weapon choice.
    virtual int32_t SpeedClass() const = 0;
    virtual int32_t WeaponChoice() const = 0;

private:
    void MoveAndReact();
};

// Weapon `level` 0..3: "Laser", "Power Laser", "Rockets", "Missiles".
class Ship : public Flyer {
    WR_STREAMABLE(Ship)

public:
    Ship() = default;
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 2; }

protected:
    int32_t SpeedClass() const override { return 5; }
    int32_t WeaponChoice() const override { return level + 10; }
};

// Slower than the ship; its strength also chooses its weapon.
class Hover : public Flyer {
    WR_STREAMABLE(Hover)

public:
    Hover() = default;
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 4; }

protected:
    int32_t SpeedClass() const override { return 4; }
    int32_t WeaponChoice() const override { return attr + 10; }
};
