#include "editcore/mapedit.h"

#include <utility>

#include "editcore/bspbuild.h"
#include "editcore/buildbm.h"
#include "editcore/checkerrors.h"
#include "editcore/objwatch.h"
#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

namespace {

template <class L>
bool ListHolds(const L& list, const GameObj* object) {
    for (const auto* o : list)
        if (static_cast<const GameObj*>(o) == object) return true;
    return false;
}

// The players stand in no room's list, so a room that leaves the map is
// looked for in their own room pointers: the map's start player's and that
// of the player of a running game (the in-game edit replaces rooms under it).
void RepointPlayers(GameMap& map, const GameObj* old, GameObj* neu) {
    Room* room = dynamic_cast<Room*>(neu);
    for (Player* p : {&map.StartPlayer(), CurrentPlayer})
        if (p && p->room && static_cast<const GameObj*>(p->room) == old) p->room = room;
}

// Everything the editor keeps about an object that leaves the map.
void ForgetObject(GameMap& map, const GameObj* object) {
    NotifyObjectGone(object, nullptr);
    RepointPlayers(map, object, nullptr);
    map.hooks.RemoveObject(object);
    MapCheckErrors.RemoveObject(object);
    Selection.RemoveObject(object);
    Clipboard.RemoveObject(object);
}

}  // namespace

int32_t SubMapOf(const GameMap& map, const GameObj* object) {
    if (!object) return -1;
    for (int32_t i = 0; i < map.Count(); ++i) {
        const SubMap& s = map.SubMapAt(i);
        if (ListHolds(s.walls, object) || ListHolds(s.rooms, object) || ListHolds(s.things, object)) return i;
    }
    return -1;
}

void DeleteObject(GameMap& map, GameObj* object) {
    if (!object) return;
    ForgetObject(map, object);
    const int32_t index = SubMapOf(map, object);
    SelectionGuard visit(map, index);
    // Walls keep plain pointers to the rooms on their sides; a deleted room
    // leaves them with no room there rather than pointing at freed memory.
    if (const auto* room = dynamic_cast<const Room*>(object))
        for (Wall* w : *CurrentWalls)
            for (Wall::Side side : {Wall::FrontSide, Wall::BackSide})
                if (w->GetRoom(side) == room) w->SetRoom(side, nullptr);
    object->RemoveFromMap();
    delete object;
    map.CurrentSubMap()->SetCompiled(false);
}

void ReplaceObject(GameMap& map, GameObj* old, GameObj* neu) {
    NotifyObjectGone(old, neu);
    RepointPlayers(map, old, neu);
    map.hooks.ReplaceObject(old, neu);
    Selection.ReplaceObject(old, neu);
    MapCheckErrors.ReplaceObject(old, neu);
    Clipboard.RemoveObject(old);
    const int32_t index = SubMapOf(map, old);
    SelectionGuard visit(map, index);
    if (old) {
        old->RemoveFromMap();
        delete old;
    }
    if (neu) neu->AddToMap();
    map.CurrentSubMap()->SetCompiled(false);
}

bool IsTextureUsed(const SubMap& sub, const Texture* picture) {
    if (picture == DefaultTexture || picture == DefaultSprite) return true;
    return sub.rooms.Uses(picture) || sub.walls.Uses(picture) || sub.things.Uses(picture);
}

bool IsTextureUsed(const GameMap& map, const Texture* picture) {
    for (int32_t i = 0; i < map.Count(); ++i)
        if (IsTextureUsed(map.SubMapAt(i), picture)) return true;
    return const_cast<GameMap&>(map).Pictures().IsUsed(picture);
}

bool Compile(SubMap& sub) {
    if (sub.IsEmpty() || sub.walls.Count() == 0) return false;
    // Selected through the map when it is one of its sub-maps, so that what
    // asks for the current sub-map's number (the sound maps) gets this one.
    const int32_t index = CurrentMap ? CurrentMap->IndexOf(&sub) : -1;
    if (index >= 0)
        CurrentMap->SelectSubMap(index);
    else
        sub.MakeCurrent();
    try {
        BSPTree tree;
        BlockMap blockMap;
        BuildBSPTree(tree, sub.walls);
        BuildBlockMap(blockMap, sub.walls);
        // Both built: they take the place of the old ones.
        sub.tree.Clear();
        sub.tree.Resize(tree.Count());
        for (BSPNode* n : tree) sub.tree.Add(n);
        sub.tree.root = tree.root;
        tree.Flush(myShouldDelete::NoDelete);
        tree.root = nullptr;
        BlockMap& b = sub.blockMap;
        b.Free();
        std::swap(b.width, blockMap.width);
        std::swap(b.height, blockMap.height);
        std::swap(b.x0, blockMap.x0);
        std::swap(b.z0, blockMap.z0);
        std::swap(b.cellStarts, blockMap.cellStarts);
        std::swap(b.wallList, blockMap.wallList);
        std::swap(b.thingHeads, blockMap.thingHeads);
        std::swap(b.count, blockMap.count);
        b.storedWalls.clear();
        b.position = 0;
        BuildSndMap::Build();
        sub.SetCompiled(true);
    } catch (...) {
        sub.SetCompiled(false);
        throw;
    }
    return true;
}

void Compile(GameMap& map) {
    map.SelectSubMap(-1);
    SelectionGuard keep(map);
    for (int32_t i = 0; i < map.Count(); ++i) {
        SubMap& s = map.SubMapAt(i);
        if (s.IsReady()) continue;
        map.SelectSubMap(i);
        Compile(s);
    }
}
