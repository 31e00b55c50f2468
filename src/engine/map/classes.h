// The explicit registration list of the map model's persistent classes.
#pragma once

// Registers the map and sub-map records, the event hooks and event mask, the
// map object base and the sub-map lists with what they hold.
void RegisterMapClasses();
