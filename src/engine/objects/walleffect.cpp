/*
 * Runs the effects that change a wall's light, texture offsets or middle picture during a game.
 * Start saves the wall's values or shows frame 0, Tick writes the changed ones, and Stop puts the
 * saved values or frame 0 back, so Start must come before both. HandleMessage never touches the
 * wall: it sets state that a later Tick shows. The picture effects read an index from the stream,
 * which Link must turn into a pointer before a frame can be shown.
 */
#include "engine/objects/walleffect.h"

#include "engine/audio/soundfx.h"
#include "engine/events/hooks.h"
#include "engine/objects/gameobj.h"
#include "engine/map/current.h"
#include "engine/objects/maplinks.h"
#include "engine/objects/player.h"
#include "engine/objects/objlist.h"
#include "engine/objects/wall.h"
#include "engine/pictures/texture.h"

WR_STREAMABLE_ABSTRACT_IMPL(WallEffect, 0);
WR_STREAMABLE_IMPL(WEFlashLight, 0);
WR_STREAMABLE_IMPL(WEScrollTex, 0);
WR_STREAMABLE_IMPL(WEAnimateTex, 1);
WR_STREAMABLE_IMPL(WESwitch, 2);


// ---------------------------------------------------------------- chain

void WallEffect::HandleMessage(uint32_t message, int32_t parameter) {
    if (next) next->HandleMessage(message, parameter);
}

WallEffect* WallEffect::Tick(StdWall&) { return next; }

void WallEffect::Start(StdWall& wall) {
    if (next) next->Start(wall);
}

void WallEffect::Stop(StdWall& wall) {
    if (next) next->Stop(wall);
}

void WallEffect::Link() {
    if (next) next->Link();
}

bool WallEffect::Uses(const Texture* resource) const { return next && next->Uses(resource); }

uint32_t WallEffect::Count() const { return ChainCount(this); }

void WallEffect::Append(WallEffect* effect) {
    WallEffect* head = this;
    ChainAppend(head, effect);
}

WallEffect* WallEffect::ReadPtr(ibstream& is) { return ReadTyped<WallEffect>(is).release(); }

void WallEffect::WritePtr(obstream& os, WallEffect* effect) { WriteObject(os, *effect); }

// ---------------------------------------------------------------- flash light

void WEFlashLight::Start(StdWall& wall) {
    savedLight = wall.light;
    counter = 0;
    WallEffect::Start(wall);
}

// The counter runs through 0 to 15 and is halved, so each table entry lasts two ticks: tick 1 adds
// entry 0 (+6), ticks 2 and 3 add entry 1 (+10), and tick 16 is back at entry 0. Adding to
// savedLight instead of wall.light keeps the changes from piling up.
WallEffect* WEFlashLight::Tick(StdWall& wall) {
    counter = (counter + 1) & 15;
    wall.light = savedLight + FlashLightTable[(counter >> 1) & 7];
    return next;
}

void WEFlashLight::Stop(StdWall& wall) {
    wall.light = savedLight;
    WallEffect::Stop(wall);
}

// ---------------------------------------------------------------- scrolling

void WEScrollTex::Start(StdWall& wall) {
    savedOffsetX = wall.offsetX;
    savedOffsetY = wall.offsetY;
    counter = 0;
    WallEffect::Start(wall);
}

WallEffect* WEScrollTex::Tick(StdWall& wall) {
    // Wraps after 64 ticks: the offsets go from saved + 1 up to saved + 63, then back to the saved
    // values.
    counter = (counter + 1) & 63;
    wall.offsetX = savedOffsetX + counter;
    wall.offsetY = savedOffsetY + counter;
    return next;
}

void WEScrollTex::Stop(StdWall& wall) {
    wall.offsetX = savedOffsetX;
    wall.offsetY = savedOffsetY;
    WallEffect::Stop(wall);
}

// ---------------------------------------------------------------- pictures

void WallPictureEffect::WriteTexture(obstream& os) const {
    // Before Link there is no pointer to look an index up from, so the stored index goes out
    // unchanged.
    os.WriteU16(pendingLink_ ? textureIndex_ : TextureIndex(texture));
}

void WallPictureEffect::SetTexture(Texture* t) {
    texture = t;
    pendingLink_ = false;
}

// The picture list links every picture it holds before the sub-maps are
// linked, so the effect's picture is linked already and is not linked again.
void WallPictureEffect::Link() {
    if (pendingLink_) {
        texture = LinkTexture(textureIndex_);
        pendingLink_ = false;
    }
    WallEffect::Link();
}

bool WallPictureEffect::Uses(const Texture* resource) const {
    // Asking the picture as well finds a resource that is just one frame of a sequence.
    if (texture && (texture == resource || texture->Uses(resource))) return true;
    return WallEffect::Uses(resource);
}

Texture* WallPictureEffect::Frame(uint32_t i) const { return texture ? texture->GetFrame(i) : nullptr; }

void WallPictureEffect::ShowFrame(StdWall& wall, uint32_t i) const {
    if (Texture* f = Frame(i)) wall.middle = f;
}

// ---------------------------------------------------------------- animation

void WEAnimateTex::Read(ibstream& is, uint8_t version) {
    // A version-0 record is empty: kind "Animate", the first picture of the list.
    type = Animate;
    uint16_t index = 0;
    if (version >= 1) {
        type = is.ReadU8();
        index = is.ReadU16();
    }
    StoreIndex(index);
}

void WEAnimateTex::Write(obstream& os) {
    os.WriteU8(type);
    WriteTexture(os);
}

void WEAnimateTex::Start(StdWall& wall) {
    hitPoints = 10;
    // An animation runs at once; any other type waits on frame 0, an explosion until its hit
    // points are used up.
    running = type == Animate ? 1 : 0;
    counter = 0;
    ShowFrame(wall, 0);
    WallEffect::Start(wall);
}

void WEAnimateTex::HandleMessage(uint32_t message, int32_t parameter) {
    if (message == Hit && type == Explode && hitPoints > 0) {
        // With 10 hit points, a hit of 4 leaves 6, and a further hit of 6 leaves 0 and starts the
        // explosion. In 64 bits the subtraction cannot overflow; a negative parameter adds points,
        // capped at INT32_MAX.
        int64_t left = int64_t(hitPoints) - parameter;
        if (left < 1) {
            MixSound(SndBigExplosion);
            hitPoints = 0;
            running = 1;
        } else {
            hitPoints = left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
        }
    }
    WallEffect::HandleMessage(message, parameter);
}

WallEffect* WEAnimateTex::Tick(StdWall& wall) {
    if (!running) return next;
    ++counter;
    // An animation holds a frame for four ticks, an explosion for one. With 3 frames the animation
    // starts over when the counter reaches 12, while the explosion shows frames 1 and 2 and ends
    // on tick 3. Without a picture, frames is 0 and an explosion ends on its first tick.
    uint32_t frame = static_cast<uint32_t>(type == Animate ? counter >> 2 : counter);
    uint32_t frames = texture ? texture->NumFrames() : 0;
    if (frame >= frames) {
        if (type != Animate) {
            // The explosion has played: the last frame stays.
            NotifyHooks(&wall, Destroyed);
            running = 0;
            return next;
        }
        counter = 0;
        frame = 0;
    }
    ShowFrame(wall, frame);
    return next;
}

void WEAnimateTex::Stop(StdWall& wall) {
    ShowFrame(wall, 0);
    WallEffect::Stop(wall);
}

// ---------------------------------------------------------------- switch

void WESwitch::Read(ibstream& is, uint8_t version) {
    // Version 1 has only the kind byte, version 0 nothing.
    type = version >= 1 ? is.ReadU8() : 0;
    StoreIndex(version >= 2 ? is.ReadU16() : 0);
}

void WESwitch::Write(obstream& os) {
    os.WriteU8(type);
    WriteTexture(os);
}

void WESwitch::Start(StdWall& wall) {
    ShowFrame(wall, 0);
    counter = 0;
    state = 0;
    WallEffect::Start(wall);
}

void WESwitch::HandleMessage(uint32_t message, int32_t parameter) {
    if (message == Open) {
        // Both early returns also keep the message from the effects further down the chain.
        if (state & Locked) return;
        // The current player answers (showing "Needs %s key" when it lacks
        // the key); without a player no key is held.
        if (Key() != 0 && !(CurrentPlayer && CurrentPlayer->HasKey(Key()))) return;
        counter = 0;
        // Keeps just FrameBit from the old state so that Toggle can flip it: a first Open leads to
        // frame 1, the next one back to frame 0.
        state = static_cast<uint8_t>((state & FrameBit) | Switching);
        switch (Kind()) {
        case Push: state |= FrameBit; break;
        case Toggle: state ^= FrameBit; break;
        // Kinds 2 to 15 all land here; Locked stays set until the next Start, so later Opens are
        // ignored.
        default: state |= FrameBit | Locked; break;
        }
    }
    WallEffect::HandleMessage(message, parameter);
}

WallEffect* WESwitch::Tick(StdWall& wall) {
    if (!(state & Switching)) return next;
    if (Kind() == Push) {
        // The switch springs back on the 21st tick after it was opened.
        if (++counter > 20) state &= static_cast<uint8_t>(~(FrameBit | Switching));
    } else {
        // One tick is enough to show the new frame; after it the switch is idle until the next
        // Open.
        state &= static_cast<uint8_t>(~Switching);
    }
    ShowFrame(wall, state & FrameBit);
    return next;
}

void WESwitch::Stop(StdWall& wall) {
    ShowFrame(wall, 0);
    counter = 0;
    WallEffect::Stop(wall);
}
