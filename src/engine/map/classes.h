// The explicit registration list of the map's persistent classes.
#pragma once

// Registers the map and sub-map records and the BSP tree records.
void RegisterMapClasses();
