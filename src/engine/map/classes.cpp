/*
 * Hands the four persistent map and tree record classes to ClassRegistry, one by one.
 */
#include "engine/map/classes.h"

#include "engine/map/bsptree.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"

void RegisterMapClasses() {
    for (StreamableClass* c : {&GameMap::Class, &SubMap::Class, &BSPTree::Class, &BSPNode::Class})
        ClassRegistry::Register(*c);
}
