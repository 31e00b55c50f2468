#include "engine/map/classes.h"

#include "engine/blockmap/blockmap.h"
#include "engine/events/eventhandler.h"
#include "engine/events/hooks.h"
#include "engine/map/bsptree.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/gameobj.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/sndmap.h"
#include "engine/objects/wall.h"

void RegisterMapClasses() {
    ClassRegistry::Register(GameMap::Class);
    ClassRegistry::Register(SubMap::Class);
    ClassRegistry::Register(HookVector::Class);
    ClassRegistry::Register(EventHook::Class);
    ClassRegistry::Register(EventHandler::Class);
    ClassRegistry::Register(GameObj::Class);
    ClassRegistry::Register(Wall::Class);
    ClassRegistry::Register(WallFile::Class);
    ClassRegistry::Register(Room::Class);
    ClassRegistry::Register(RoomFile::Class);
    ClassRegistry::Register(Player::Class);
    ClassRegistry::Register(SndMap::Class);
    ClassRegistry::Register(SndMaps::Class);
    ClassRegistry::Register(BSPTree::Class);
    ClassRegistry::Register(BSPNode::Class);
    ClassRegistry::Register(BlockMap::Class);
}
