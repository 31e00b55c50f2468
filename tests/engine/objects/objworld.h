// A small world for the map-object tests: a picture list with pictures of
// our own, room, wall and sound-map lists published as the current ones, and
// a recording sound player.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/classes.h"
#include "engine/events/hooks.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/sndmap.h"
#include "engine/objects/wall.h"
#include "engine/pictures/txfile.h"
#include "support/recordingsounds.h"

// A picture with a given number of frames, each a picture of its own.
class FakePicture : public Texture {
public:
    explicit FakePicture(uint32_t frameCount = 0) : Texture(nullptr, Opaque) {
        for (uint32_t i = 0; i < frameCount; ++i) frames.push_back(new FakePicture(0));
    }
    ~FakePicture() override {
        for (Texture* f : frames) delete f;
    }
    const char* ClassName() const override { return "Texture"; }
    uint32_t NumFrames() const override { return frames.empty() ? 1 : static_cast<uint32_t>(frames.size()); }
    Texture* GetFrame(uint32_t i) override {
        if (frames.empty()) return i == 0 ? this : nullptr;
        return i < frames.size() ? frames[i] : nullptr;
    }
    bool Uses(const Texture* p) const override {
        for (Texture* f : frames)
            if (f == p) return true;
        return false;
    }
    std::vector<Texture*> frames;
};

// What the targets of event hooks received: the message and the source.
struct Delivery {
    uint32_t message;
    intptr_t source;
    friend bool operator==(const Delivery&, const Delivery&) = default;
};

inline std::vector<Delivery>& Deliveries() {
    static std::vector<Delivery> d;
    return d;
}

inline int RecordDelivery(GameObj*, uint32_t message, MsgParam1, MsgParam2 p2) {
    Deliveries().push_back({message, p2});
    return 1;
}
inline void NoDrawing(GameObj*, void*) {}
inline const GameObjBehaviour RecordingBehaviour{&NoDrawing, &RecordDelivery};

// A hook target that records what it is sent.
class RecordingTarget : public Room {
public:
    RecordingTarget() : Room(RecordingBehaviour) {}
};

// The lists of one sub-map published as the current ones, hooks, a recording
// sound player and game mode 1; the program's state is put back afterwards.
class ObjWorld : public ::testing::Test {
protected:
    ObjWorld() {
        RegisterAllClasses();
        ResetGameState();
        ResetCurrentLists();
        CurrentRooms = &rooms;
        CurrentWalls = &walls;
        CurrentSndMaps = &sndMaps;
        CurrentTextures = &pictures;
        CurrentHooks = &hooks;
        InstallSoundEffects(&sounds);
        Deliveries().clear();
        GameMode = 1;
        FrameCounter = 100;
    }
    ~ObjWorld() override {
        InstallSoundEffects(nullptr);
        ResetCurrentLists();
        ResetGameState();
    }

    // A hook from source that delivers command 1 to a recording target when
    // the source gets one of the events.
    void HookOn(GameObj* source, uint32_t events) {
        EventHook h;
        h.source = source;
        h.target = &target;
        h.event = events | (1u << 16);
        hooks.Add(h);
    }

    // Adds a picture to the list (which then owns it) and returns it.
    FakePicture* AddPicture(uint32_t frames = 0) {
        auto* p = new FakePicture(frames);
        pictures.Add("*fake", p);
        return p;
    }
    uint16_t IndexOfPicture(const Texture* t) { return static_cast<uint16_t>(pictures.IndexOf(t)); }

    Room* AddRoom(int32_t floor = 0, int32_t ceiling = 128) {
        Room* r = new Room();
        r->CopyFrom(nullptr, 0);
        r->floorHeight = floor;
        r->ceilingHeight = ceiling;
        rooms.Add(r);
        return r;
    }
    StdWall* AddWall(Room* front, Room* back, uint32_t flags = 0) {
        StdWall* w = new StdWall();
        w->CopyFrom(nullptr, 0);
        w->SetPoints(0, 0, 64, 0);
        w->front = front;
        w->back = back;
        w->flags |= flags;
        walls.Add(w);
        return w;
    }

    TextureFile pictures;
    RoomFile rooms;
    WallFile walls;
    SndMaps sndMaps;
    HookVector hooks;
    RecordingTarget target;
    RecordingSounds sounds;
};

// Bytes of a record as a vector, for comparing with golden records.
inline std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b) v.push_back(static_cast<uint8_t>(x));
    return v;
}

// Builds expected records field by field, little-endian.
class Rec {
public:
    Rec& u8(int v) { b_.push_back(static_cast<uint8_t>(v)); return *this; }
    Rec& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Rec& u32(uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
    Rec& id(const char* cls) { return u16(ClassId(cls)); }
    // Class id and version byte of a registered class.
    Rec& frame(const char* cls, int version) { return id(cls).u8(version); }
    Rec& add(const std::vector<uint8_t>& more) { b_.insert(b_.end(), more.begin(), more.end()); return *this; }
    const std::vector<uint8_t>& bytes() const { return b_; }
    operator std::vector<uint8_t>() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

inline std::vector<uint8_t> Written(StreamableObject& o) {
    obstream os;
    WriteObject(os, o);
    return os.Bytes();
}
