// The explicit registration list of the block map's persistent classes.
#pragma once

// Registers the block map.
void RegisterBlockMapClasses();
