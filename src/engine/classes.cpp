#include "engine/classes.h"

#include "engine/audio/classes.h"
#include "engine/map/classes.h"
#include "engine/objects/classes.h"
#include "engine/objects/thingclasses.h"
#include "engine/pictures/classes.h"
#include "foundation/classes.h"

// Each engine folder adds its own registration function here as it lands.
void RegisterAllClasses() {
    RegisterFoundationClasses();
    RegisterPictureClasses();
    RegisterMapClasses();
    RegisterObjectClasses();
    RegisterThingClasses();
    RegisterAudioClasses();
}
