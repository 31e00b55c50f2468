// Explosions: entering the room, the light raised step by step through the
// event queue and given back at the end or when cleared, the sounds.
#include "engine/combat/explosions.h"

#include <string>

#include "combatworld.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/txload.h"
#include "platform/prompt.h"

namespace {

using combatworld::CombatWorld;

// An animation of n frames.
class Frames : public Sprite {
public:
    explicit Frames(uint32_t n) : Sprite(10, 10), n(n) {}
    uint32_t FrameCount() const override { return n; }
    uint32_t n;
};

// The room starts at light 40 and the big explosion has three frames, which give three light
// steps; the numbers in the light tests follow from these two values.
class Burning : public CombatWorld {
protected:
    Burning() {
        right->light = 40;
        Explosions::animations[ExplosionKind::Big] = &threeFrames;
    }

    // The light changes waiting in the queue for the room, oldest first.
    std::vector<int32_t> Queued() const {
        std::vector<int32_t> out;
        // The queue has its newest event first, so inserting at the front turns the order round.
        for (EventBucket* b = ReadyEvents; b; b = b->next)
            if (b->target == right && b->message == CmdLight) out.insert(out.begin(), b->p1);
        return out;
    }

    Frames threeFrames{3};
};

// The first Update only enters the room. From then on the times add up to 100, 200 and 500 ms and
// the steps done to 0, 1 and 3. Each step adds 2, so the last tick queues 4 for two steps and then
// -6 for all three: the light goes from 40 to 42 and back to 40.
TEST_F(Burning, TheLightRisesTwoAStepAndFallsAllAtOnce) {
    struct Tick {
        const char* name;
        int32_t frameTime;
        std::vector<int32_t> queued;  // for the room, oldest first
        bool burning;
        int32_t lightAfter;
    } ticks[] = {
        {"enters its room", 100, {}, true, 40},
        {"100 ms: no step yet", 100, {}, true, 40},
        {"200 ms: the first step", 100, {2}, true, 42},
        {"500 ms: two steps at once, the last, and all of it back", 300, {4, -6}, false, 40},
    };
    Explosions::SpawnAt(ExplosionKind::Big, 100 << 16, 100 << 16, 50 << 16, 0);
    Explosion* e = Explosions::List()[0];
    EXPECT_EQ(e->life, 1);
    // Spawning does not enter a room yet; the first Update does.
    EXPECT_EQ(e->room, nullptr);
    EXPECT_EQ(e->light, 256);
    EXPECT_EQ(e->lightSteps, 3);
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.name);
        FrameTime = t.frameTime;
        Explosions::Update();
        // Update only queues the changes and the light moves when they are dispatched, so the
        // queue is read before that and the light after.
        EXPECT_EQ(Queued(), t.queued);
        EXPECT_EQ(Explosions::List().Count(), t.burning ? 1u : 0u);
        EXPECT_EQ(right->things.Count(), t.burning ? 1u : 0u);
        DispatchEvents(ReadyEvents);
        EXPECT_EQ(right->light, t.lightAfter);
    }
}

// The first tick enters the room and each later one makes a step of 2, so three ticks give 40 + 2
// + 2 = 44. Without dispatch the same two steps wait in the queue and the light still reads 40.
TEST_F(Burning, ClearingGivesBackExactlyTheLightRaised) {
    struct Case {
        const char* name;
        int ticks;              // updates at 150 ms before the clear
        bool dispatchBetween;   // the queue delivered after every tick
        int32_t lightBeforeClear;
    } cases[] = {
        {"never shown: no light at all", 0, true, 40},
        {"entered, no step yet", 1, true, 40},
        {"one step shown", 2, true, 42},
        {"two steps shown", 3, true, 44},
        {"steps still waiting in the queue", 3, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        right->light = 40;
        FrameTime = 150;
        Explosions::SpawnAt(ExplosionKind::Big, 100 << 16, 100 << 16, 50 << 16, 0);
        for (int k = 0; k < c.ticks; ++k) {
            Explosions::Update();
            if (c.dispatchBetween) DispatchEvents(ReadyEvents);
        }
        EXPECT_EQ(right->light, c.lightBeforeClear);
        Explosions::Clear();
        EXPECT_EQ(right->light, 40);
        // Nothing may stay queued for the room, or a later dispatch would change its light after
        // the explosion is gone.
        EXPECT_EQ(ReadyEvents, nullptr);
        EXPECT_EQ(Explosions::List().Count(), 0u);
        EXPECT_EQ(right->things.Count(), 0u);
    }
}

TEST_F(Burning, OnlyBigExplosionsAreHeard) {
    struct Case {
        int32_t kind;
        std::vector<int> sounds;
        size_t made;
    } cases[] = {
        {ExplosionKind::Gun, {}, 1},
        {ExplosionKind::Big, {SndBigExplosion}, 1},
        {ExplosionKind::Smoke, {}, 1},
        {ExplosionKind::Charge, {SndBigExplosion}, 1},
        {4, {}, 0},
        {-1, {}, 0},
    };
    Decoration* at = AddThing(100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        sounds.played.clear();
        Explosions::Spawn(c.kind, *at);
        EXPECT_EQ(sounds.played, c.sounds);
        EXPECT_EQ(Explosions::List().Count(), c.made);
        // Kinds 4 and -1 make no explosion, so for them there is no entry 0 to read.
        if (c.made) {
            EXPECT_EQ(Explosions::List()[0]->x, at->x);
            EXPECT_EQ(Explosions::List()[0]->y, at->y);
        }
        Explosions::Clear();
    }
}

TEST_F(Burning, AnimationsThatAreNoSpritesGiveTheDefaultSprite) {
    // A plain picture under the name of the gun animation is found but is no Sprite, so loading
    // has to fall back to DefaultSprite.
    map->Pictures().Add("system\\explos\\gunexpl.and", new PixMap(1, 1));
    Explosions::LoadAnimations();
    EXPECT_EQ(Explosions::animations[ExplosionKind::Gun], DefaultSprite);
    // Missing files too (no prompt: the answer is silent under the game).
    NoModalPrompts quiet;
    Shoot::LoadSprites();
    EXPECT_EQ(Shoot::sprites.laser, DefaultSprite);
    EXPECT_EQ(Shoot::sprites.charge, DefaultSprite);
}

}  // namespace
