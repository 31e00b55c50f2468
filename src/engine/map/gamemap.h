// The one map of the program: the document the editor edits and the world
// the game plays. Up to 8 sub-maps, the picture list, the event hooks and the
// stored start position of the player.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/events/hooks.h"
#include "engine/map/current.h"
#include "engine/map/submap.h"

class Player;
class TextureFile;

class GameMap {
public:
    // Self-framed record "GameMap", version 1.
    static StreamableClass Class;
    static constexpr int32_t MaxSubMaps = 8;

    // One empty sub-map, current index 0; publishes the map as CurrentMap with
    // its hooks, pictures and start player, and selects sub-map 0.
    GameMap();
    // Frees hooks, sub-maps, start player and pictures; current pointers that
    // lead into this map become none. Safe while its game runs, whichever map
    // is current: things outside it that stand in its rooms or cells (the
    // live player) are let go, and ready events to its objects are dropped.
    virtual ~GameMap();
    GameMap(const GameMap&) = delete;
    GameMap& operator=(const GameMap&) = delete;

    // Links the pictures, every sub-map in use in index order, the start
    // player, then the hooks (they refer to objects of any sub-map). The
    // selection found is kept.
    virtual void Link();
    // Run when a game stops: re-publishes the map, then unlinks the pictures,
    // every sub-map in use and the start player.
    virtual void Unlink();

    // Every sub-map in use is empty / some is modified / every one is ready.
    bool IsEmpty() const;
    bool IsModified() const;
    bool IsReady() const;

    // Clears the next free slot and puts it in use; returns its index, or -1
    // (nothing changed) when all 8 slots are in use.
    int32_t AddSubMap();
    // current index = n when 0 <= n < count, else unchanged.
    void SetCurrentIndex(int32_t n);
    // Sub-map n (the current index when n is out of range) becomes the
    // selected one and publishes its lists. The current index stays: code
    // that visits another sub-map holds a SelectionGuard for the visit.
    void SelectSubMap(int32_t n);
    // With the same range rule, publishes only sub-map n's block map.
    void SelectBlockMap(int32_t n);
    // Publishes the map's hooks and pictures, makes the start player the
    // current player, then SelectSubMap (n).
    void MakeCurrent(int32_t n);

    // File New: default pictures, no hooks, start player reset, every sub-map
    // in use cleared. The count and the current index stay.
    void Clear();

    // Per sub-map in use, in index order; the selection found is kept.
    void StartGame();
    void StopGame();
    void Broadcast(uint32_t message, MsgParam1 p1, MsgParam2 p2);

    // The map file: the body of the "GameMap" record after its frame, version
    // 0 or 1 (version 0 has no music name, which then stays as it was).
    // Reading is all or nothing: the whole map is read and linked on its own
    // and takes the place of this map's content only when complete; a short
    // or damaged file raises XStrmObj and leaves this map, MusicFileName and
    // the published lists as they were. After a read the sub-map slots are
    // new objects (SubMapAt gives the new ones), the current index stays (0
    // when the map has fewer sub-maps now), and the map's lists are published
    // with the start player as CurrentPlayer.
    void Read(ibstream& is, uint8_t version);
    // Writes the body in version 1 with every sub-map's modified bit 0; on
    // success the sub-maps are marked not modified. The current sub-map is
    // selected again afterwards, also when writing fails.
    void Write(obstream& os);
    // A whole map file: the record with its frame. Saving goes through a
    // temporary file; the sub-maps are marked not modified only once the
    // file is in place.
    void LoadFile(const std::string& path);
    void SaveFile(const std::string& path);

    // For the map reader: n sub-maps in use (1..8, else false and nothing
    // changes). Slots from n on are cleared, a current index not below n
    // becomes 0, and the current sub-map is selected again.
    bool SetSubMapCount(int32_t n);

    int32_t Count() const { return count_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    // The selected sub-map (whose lists SelectSubMap published last).
    SubMap* CurrentSubMap() const { return currentSubMap_; }
    // Slot i, 0 <= i < 8 (also slots not in use).
    SubMap& SubMapAt(int32_t i) { return *subMaps_[i]; }
    const SubMap& SubMapAt(int32_t i) const { return *subMaps_[i]; }
    // Index of a slot of this map, or -1.
    int32_t IndexOf(const SubMap* s) const;

    TextureFile& Pictures() { return *pictures_; }
    Player& StartPlayer() { return *startPlayer_; }

    // The signed 16-bit word the map file carries; nothing else uses it.
    int32_t reserved = 0;
    HookVector hooks;

private:
    friend class SelectionGuard;

    // The body without marking anything saved.
    void WriteBody(obstream& os);
    // Reads the body into this (fresh) map and links it.
    void ReadStaged(ibstream& is, uint8_t version, std::string& music);
    // Takes the content of a map read on its own; the other gets this map's.
    void TakeContent(GameMap& other);
    void MarkSaved();

    int32_t count_ = 1;
    int32_t currentIndex_ = 0;
    std::unique_ptr<TextureFile> pictures_;
    std::unique_ptr<Player> startPlayer_;
    SubMap* currentSubMap_ = nullptr;
    std::array<std::unique_ptr<SubMap>, MaxSubMaps> subMaps_;
};

// The record with its frame (another id raises XStrmObj reason 2 naming
// GameMap).
ibstream& operator>>(ibstream& is, GameMap& map);
obstream& operator<<(obstream& os, GameMap& map);

// The six sub-map lists as they are published now (CurrentRooms,
// CurrentWalls, CurrentBSPTree, CurrentThings, CurrentBlockMap,
// CurrentSndMaps), to be put back later.
struct PublishedLists : SubMapLists {
    PublishedLists();
    void Restore() const;
};

// Keeps the selection it found: the map's selected sub-map and every
// published sub-map list (the block map included, which may have been
// switched alone) are put back when the guard ends. Code that visits another
// sub-map holds one for the length of the visit.
class SelectionGuard {
public:
    explicit SelectionGuard(GameMap& map);
    // Keeps the selection found, then selects sub-map visit (with
    // GameMap::SelectSubMap's range rule).
    SelectionGuard(GameMap& map, int32_t visit);
    ~SelectionGuard();
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    GameMap& map_;
    SubMap* subMap_;
    PublishedLists lists_;
};
