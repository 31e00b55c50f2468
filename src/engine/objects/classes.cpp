#include "engine/objects/classes.h"

#include "engine/objects/roomeffect.h"
#include "engine/objects/wall.h"
#include "engine/objects/walleffect.h"

// Wall, WallFile, Room, RoomFile, SndMap and SndMaps are registered with the
// map's classes (RegisterMapClasses); these are the rest of the walls' and
// rooms' classes.
void RegisterObjectClasses() {
    for (StreamableClass* c : {&StdWall::Class, &WallEffect::Class, &WEFlashLight::Class, &WEScrollTex::Class,
                               &WEAnimateTex::Class, &WESwitch::Class, &RoomEffect::Class, &REFlashLight::Class})
        ClassRegistry::Register(*c);
}
