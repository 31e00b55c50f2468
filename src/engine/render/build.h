// The BuildTable entries of the map objects: what each wall piece, room and
// decoration enters into the current draw table during the BSP walk.
#pragma once

#include <cstdint>

#include "engine/pictures/texture.h"

class GameObj;
class Texture;

// StdWall: context is the BSP node's visit record (BSPVisit).
void BuildWallTable(GameObj* wall, void* context);
// Room and elevators: once per frame, the room's effects and its things.
void BuildRoomTable(GameObj* room, void* context);
// Decoration and movable decorations: the sprite of the thing.
void BuildDecorationTable(GameObj* thing, void* context);
// Actors: the sprite, and the actor offered to the missile lock when its
// sprite covers the crosshair.
void BuildActorTable(GameObj* actor, void* context);

// Points the objects' BuildTable slots at the entries above.
void InstallBuilders();

// The routine of a picture for a wall part or sprite / a floor or ceiling at
// the current detail level.
TextureDrawEntry WallRoutine(const Texture& t);
TextureDrawEntry FloorRoutine(const Texture& t);
