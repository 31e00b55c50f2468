// Editing operations that touch several of the map's structures at once:
// deleting and replacing objects (their hooks, check findings and selection
// entries go with them), telling whether a picture is still used, and
// compiling one sub-map or the whole map.
#pragma once

#include <cstdint>

class GameMap;
class GameObj;
class SubMap;
class Texture;

// The index of the sub-map in use whose lists hold the object, or -1.
int32_t SubMapOf(const GameMap& map, const GameObj* object);

// Removes the object's hooks, its check findings and its selection entry,
// takes it out of the list of the sub-map that holds it (whichever is
// current), deletes it and marks that sub-map not compiled.
void DeleteObject(GameMap& map, GameObj* object);
// Hooks, selection and findings that name old name neu; old leaves its
// sub-map and is deleted; neu enters the same sub-map's lists, which is
// marked not compiled.
void ReplaceObject(GameMap& map, GameObj* old, GameObj* neu);

// The default texture and sprite are always used; else some room, wall or
// thing of the sub-map uses the picture.
bool IsTextureUsed(const SubMap& sub, const Texture* picture);
// Some sub-map in use uses it, or another picture of the map draws through it.
bool IsTextureUsed(const GameMap& map, const Texture* picture);

// Compiles a sub-map that has walls (made current): BSP tree, block map and
// sound maps. It is marked compiled only when all three are built; a failure
// throws and leaves it not compiled with no tree, block map or sound maps.
// Returns false when there was nothing to compile (empty or no walls).
bool Compile(SubMap& sub);
// Compiles every sub-map in use that is not ready, then reselects the
// current sub-map (also when a compile fails).
void Compile(GameMap& map);
