/*
 * Hands the event system's persistent classes to ClassRegistry one by one, the hook list first.
 */
#include "engine/events/classes.h"

#include "engine/events/eventhandler.h"
#include "engine/events/hooks.h"

void RegisterEventClasses() {
    for (StreamableClass* c : {&HookVector::Class, &EventHook::Class, &EventHandler::Class})
        ClassRegistry::Register(*c);
}
