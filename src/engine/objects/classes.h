// The explicit registration list of the map objects' persistent classes.
#pragma once

// Registers the map object base, the walls, rooms, sound maps and player with
// their lists and effects, the things and the elevators.
void RegisterObjectClasses();
