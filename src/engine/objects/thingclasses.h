// Registration of the things' and elevators' persistent classes.
#pragma once

void RegisterThingClasses();
