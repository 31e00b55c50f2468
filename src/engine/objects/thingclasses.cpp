/*
 * Enters the streamable classes of things, decorations and elevators in the class registry,
 * including the abstract Thing and the ThingFile list.
 */
#include "engine/objects/thingclasses.h"

#include "engine/objects/decoration.h"
#include "engine/objects/elevator.h"
#include "engine/objects/thing.h"

void RegisterThingClasses() {
    for (StreamableClass* c :
         {&Thing::Class, &ThingFile::Class, &Decoration::Class, &MovableDecor::Class, &Elevator::Class,
          &FElevator::Class, &CElevator::Class, &MFElevator::Class, &MCElevator::Class, &BFElevator::Class,
          &BCElevator::Class, &AFElevator::Class, &ACElevator::Class})
        ClassRegistry::Register(*c);
}
