// The explicit registration list of the events' persistent classes.
#pragma once

// Registers the event hooks, their list and the event mask.
void RegisterEventClasses();
