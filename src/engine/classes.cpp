#include "engine/classes.h"

#include "engine/audio/classes.h"
#include "engine/blockmap/classes.h"
#include "engine/events/classes.h"
#include "engine/map/classes.h"
#include "engine/objects/classes.h"
#include "engine/pictures/classes.h"
#include "foundation/classes.h"

// Each engine folder registers its own classes; this is the order they run in.
void RegisterAllClasses() {
    RegisterFoundationClasses();
    RegisterPictureClasses();
    RegisterMapClasses();
    RegisterEventClasses();
    RegisterObjectClasses();
    RegisterBlockMapClasses();
    RegisterAudioClasses();
}
