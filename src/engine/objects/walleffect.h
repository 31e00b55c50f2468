// Wall effects: a chain of animations that a wall owns and runs during a game
// (a flickering light, scrolling offsets, an animated or exploding middle
// picture, switches).
//
// Every operation does the effect's own work and then passes the same call to
// `next`; the tick instead returns `next` and the wall's loop ticks that one.
// The wall owns the whole chain: an effect never deletes `next`.
#pragma once

#include <cstdint>

#include "foundation/stream.h"

class StdWall;
class Texture;

class WallEffect : public StreamableObject {
    WR_STREAMABLE(WallEffect)
public:
    WallEffect() = default;
    WallEffect(const WallEffect&) = delete;
    WallEffect& operator=(const WallEffect&) = delete;

    // message is 1 (Open) or 0x20 (Hit, with the damage as parameter).
    virtual void HandleMessage(uint32_t message, int32_t parameter);
    virtual WallEffect* Tick(StdWall& wall);
    virtual void Start(StdWall& wall);
    virtual void Stop(StdWall& wall);
    virtual void Link();
    virtual bool Uses(const Texture* resource) const;

    // The number of effects from this one to the end of the chain.
    uint32_t Count() const;
    void Append(WallEffect* effect);

    // One effect through the class registry (reason 0 for another class).
    static WallEffect* ReadPtr(ibstream& is);
    static void WritePtr(obstream& os, WallEffect* effect);

    WallEffect* next = nullptr;
};

// The light table shared by the wall and room flash lights.
inline constexpr int32_t FlashLightTable[8] = {6, 10, 20, 8, -6, -10, -20, -4};

class WEFlashLight : public WallEffect {
    WR_STREAMABLE(WEFlashLight)
public:
    WallEffect* Tick(StdWall& wall) override;
    void Start(StdWall& wall) override;
    void Stop(StdWall& wall) override;

    int32_t savedLight = 0;
    int32_t counter = 0;
};

class WEScrollTex : public WallEffect {
    WR_STREAMABLE(WEScrollTex)
public:
    WallEffect* Tick(StdWall& wall) override;
    void Start(StdWall& wall) override;
    void Stop(StdWall& wall) override;

    int32_t savedOffsetX = 0;
    int32_t savedOffsetY = 0;
    int32_t counter = 0;
};

// The base of the two effects that put frames of a picture on the wall's middle.
class WallPictureEffect : public WallEffect {
public:
    void Link() override;
    bool Uses(const Texture* resource) const override;

    // The picture's frame i, or null when the picture cannot give it.
    Texture* Frame(uint32_t i) const;
    // Shows frame i on the wall's middle; a frame the picture cannot give
    // leaves the middle as it is.
    void ShowFrame(StdWall& wall, uint32_t i) const;
    void SetTexture(Texture* t);
    uint16_t StoredIndex() const { return textureIndex_; }

    Texture* texture = nullptr;

protected:
    // The stored picture index, linked by Link.
    void StoreIndex(uint16_t index) {
        textureIndex_ = index;
        pendingLink_ = true;
    }
    void WriteTexture(obstream& os) const;

private:
    uint16_t textureIndex_ = 0;
    bool pendingLink_ = false;
};

class WEAnimateTex : public WallPictureEffect {
    WR_STREAMABLE(WEAnimateTex)
public:
    enum : uint8_t { Animate = 0, Explode = 1 };

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    void HandleMessage(uint32_t message, int32_t parameter) override;
    WallEffect* Tick(StdWall& wall) override;
    void Start(StdWall& wall) override;
    void Stop(StdWall& wall) override;

    uint8_t type = Animate;
    uint8_t running = 0;
    // Wide enough for any damage: a hit is never cut to a byte.
    int32_t hitPoints = 0;
    int32_t counter = 0;
};

class WESwitch : public WallPictureEffect {
    WR_STREAMABLE(WESwitch)
public:
    enum : uint8_t { Push = 0, Toggle = 1, OneShot = 2 };
    enum : uint8_t { FrameBit = 1, Switching = 2, Locked = 4 };

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    void HandleMessage(uint32_t message, int32_t parameter) override;
    WallEffect* Tick(StdWall& wall) override;
    void Start(StdWall& wall) override;
    void Stop(StdWall& wall) override;

    uint8_t Kind() const { return type & 15; }
    // The key the player must hold: 0 none, 1 red, 2 green, 3 blue.
    uint8_t Key() const { return (type >> 4) & 3; }

    uint8_t type = Push;
    uint8_t state = 0;
    int16_t counter = 0;
};
