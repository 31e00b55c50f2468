/*
 * Adds the sound configuration's class to the class registry when called.
 */
#include "engine/audio/classes.h"

#include "engine/audio/soundconfig.h"

void RegisterAudioClasses() { ClassRegistry::Register(SoundConfig::Class); }
