/*
 * Owns the sub-map slots and decides which one the current lists point into. SelectSubMap sets the
 * selected sub-map and has it publish its lists, while the current index changes separately and
 * serves as the fallback for an index out of range. Operations over the whole map run through the
 * slots in use under a SelectionGuard, which puts the selection back when they end.
 */
#include "engine/map/gamemap.h"

#include <unordered_set>

#include "engine/events/eventqueue.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/pictures/txfile.h"

StreamableClass GameMap::Class("GameMap", nullptr, 1);

GameMap::GameMap() : pictures_(std::make_unique<TextureFile>()), startPlayer_(std::make_unique<Player>()) {
    // All eight slots are filled at once, so a slot not yet in use can be cleared or searched
    // without a null check.
    for (auto& s : subMaps_) s = std::make_unique<SubMap>();
    CurrentMap = this;
    CurrentHooks = &hooks;
    CurrentTextures = pictures_.get();
    CurrentPlayer = startPlayer_.get();
    SelectSubMap(-1);
}

GameMap::~GameMap() {
    // Messages queued for this map's objects would reach them after they are
    // freed (a map swapped mid-game).
    if (ReadyEvents) {
        std::unordered_set<const GameObj*> own{startPlayer_.get()};
        for (auto& sp : subMaps_) {
            for (const Room* r : sp->rooms) own.insert(r);
            for (const Wall* w : sp->walls) own.insert(w);
            for (const Thing* t : sp->things) own.insert(t);
        }
        DropReadyEventsTo([&own](const GameObj* target) { return own.count(target) != 0; });
    }
    // Only pointers that lead into this map are reset; if another map has been published
    // meanwhile, its pointers stay.
    if (CurrentMap == this) CurrentMap = nullptr;
    if (CurrentHooks == &hooks) CurrentHooks = nullptr;
    if (CurrentTextures == pictures_.get()) CurrentTextures = nullptr;
    if (CurrentPlayer == startPlayer_.get()) CurrentPlayer = nullptr;
    for (auto& sp : subMaps_) {
        SubMap& s = *sp;
        if (CurrentRooms == &s.rooms) CurrentRooms = nullptr;
        if (CurrentWalls == &s.walls) CurrentWalls = nullptr;
        if (CurrentBSPTree == &s.tree) CurrentBSPTree = nullptr;
        if (CurrentThings == &s.things) CurrentThings = nullptr;
        if (CurrentBlockMap == &s.blockMap) CurrentBlockMap = nullptr;
        if (CurrentSndMaps == &s.sndMaps) CurrentSndMaps = nullptr;
    }
}

bool GameMap::IsEmpty() const {
    for (int32_t i = 0; i < count_; ++i)
        if (!subMaps_[i]->IsEmpty()) return false;
    return true;
}

bool GameMap::IsModified() const {
    for (int32_t i = 0; i < count_; ++i)
        if (subMaps_[i]->IsModified()) return true;
    return false;
}

bool GameMap::IsReady() const {
    for (int32_t i = 0; i < count_; ++i)
        if (!subMaps_[i]->IsReady()) return false;
    return true;
}

int32_t GameMap::AddSubMap() {
    if (count_ >= MaxSubMaps) return -1;
    subMaps_[count_]->Clear();
    // The count rises only in the return, so this selects the current index again and not the new
    // slot: with one sub-map in use, slot 1 is cleared and 1 is returned.
    SelectSubMap(-1);
    return count_++;
}

void GameMap::SetCurrentIndex(int32_t n) {
    if (n >= 0 && n < count_) currentIndex_ = n;
}

void GameMap::SelectSubMap(int32_t n) {
    if (n < 0 || n >= count_) n = currentIndex_;
    currentSubMap_ = subMaps_[n].get();
    currentSubMap_->MakeCurrent();
}

void GameMap::SelectBlockMap(int32_t n) {
    if (n < 0 || n >= count_) n = currentIndex_;
    // The selected sub-map and the other five lists stay, so the block map can belong to a
    // different sub-map than they do.
    CurrentBlockMap = &subMaps_[n]->blockMap;
}

void GameMap::MakeCurrent(int32_t n) {
    CurrentMap = this;
    CurrentHooks = &hooks;
    CurrentTextures = pictures_.get();
    startPlayer_->UpdateCamera();
    SelectSubMap(n);
}

int32_t GameMap::IndexOf(const SubMap* s) const {
    // Slots not in use are searched too, so the result can be at or past Count().
    for (int32_t i = 0; i < MaxSubMaps; ++i)
        if (subMaps_[i].get() == s) return i;
    return -1;
}

void GameMap::Clear() {
    SelectionGuard keep(*this);
    pictures_->Reset();
    hooks.count = 0;
    startPlayer_->Init();
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->Clear();
}

void GameMap::StartGame() {
    SelectionGuard keep(*this);
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->StartGame(i);
}

void GameMap::StopGame() {
    SelectionGuard keep(*this);
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->StopGame();
}

void GameMap::Broadcast(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    SelectionGuard keep(*this);
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->Broadcast(message, p1, p2);
}

void GameMap::Link() {
    SelectionGuard keep(*this);
    pictures_->Link();
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->Link();
    startPlayer_->Link();
    hooks.Link(*this);
}

void GameMap::Unlink() {
    // Runs before the guard is made, so the guard keeps the current index's sub-map, not a
    // selection left over from a visit.
    MakeCurrent(-1);
    SelectionGuard keep(*this);
    pictures_->Unlink();
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->Unlink();
    startPlayer_->Unlink();
}

bool GameMap::SetSubMapCount(int32_t n) {
    if (n < 1 || n > MaxSubMaps) return false;
    for (int32_t i = n; i < MaxSubMaps; ++i) subMaps_[i]->Clear();
    count_ = n;
    // The count and index must be settled before SelectSubMap checks its range. Going from 5
    // sub-maps to 3 with index 4 clears slots 3 to 7, sets the index to 0 and selects sub-map 0.
    if (currentIndex_ >= n) currentIndex_ = 0;
    SelectSubMap(-1);
    return true;
}

// The values are matched by position, so their order must follow the fields of SubMapLists.
PublishedLists::PublishedLists()
    : SubMapLists{CurrentRooms, CurrentWalls, CurrentBSPTree, CurrentThings, CurrentBlockMap, CurrentSndMaps} {}

void PublishedLists::Restore() const {
    CurrentRooms = rooms;
    CurrentWalls = walls;
    CurrentBSPTree = tree;
    CurrentThings = things;
    CurrentBlockMap = blockMap;
    CurrentSndMaps = sndMaps;
}

SelectionGuard::SelectionGuard(GameMap& map) : map_(map), subMap_(map.currentSubMap_) {}

// The first constructor has saved the selection before SelectSubMap changes it.
SelectionGuard::SelectionGuard(GameMap& map, int32_t visit) : SelectionGuard(map) { map.SelectSubMap(visit); }

SelectionGuard::~SelectionGuard() {
    // The pointers are written back directly, since selecting the sub-map again would lose a block
    // map switched alone. The map and the kept sub-map must outlive the guard.
    map_.currentSubMap_ = subMap_;
    lists_.Restore();
}
