/*
 * Enters BlockMap::Class in the ClassRegistry by one explicit call.
 */
#include "engine/blockmap/classes.h"

#include "engine/blockmap/blockmap.h"

void RegisterBlockMapClasses() { ClassRegistry::Register(BlockMap::Class); }
