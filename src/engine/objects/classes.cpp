/*
 * Hands the stream classes of the game objects, from rooms and walls to actors, to ClassRegistry
 * in one call. The list names each class explicitly.
 */
#include "engine/objects/classes.h"

#include "engine/objects/aianim.h"
#include "engine/objects/cannon.h"
#include "engine/objects/decoration.h"
#include "engine/objects/elevator.h"
#include "engine/objects/flyers.h"
#include "engine/objects/gameobj.h"
#include "engine/objects/player.h"
#include "engine/objects/playership.h"
#include "engine/objects/room.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/sndmap.h"
#include "engine/objects/targets.h"
#include "engine/objects/thing.h"
#include "engine/objects/walker.h"
#include "engine/objects/wall.h"
#include "engine/objects/walleffect.h"

// SubMap is not in the list: the map reader names SubMap::Class itself when it reads that frame.
void RegisterObjectClasses() {
    StreamableClass* const classes[] = {
        &GameObj::Class,      &Wall::Class,         &WallFile::Class,      &Room::Class,        &RoomFile::Class,
        &Player::Class,       &SndMap::Class,       &SndMaps::Class,       &StdWall::Class,     &WallEffect::Class,
        &WEFlashLight::Class, &WEScrollTex::Class,  &WEAnimateTex::Class,  &WESwitch::Class,    &RoomEffect::Class,
        &REFlashLight::Class, &Thing::Class,        &ThingFile::Class,     &Decoration::Class,  &MovableDecor::Class,
        &Elevator::Class,     &FElevator::Class,    &CElevator::Class,     &MFElevator::Class,  &MCElevator::Class,
        &BFElevator::Class,   &BCElevator::Class,   &AFElevator::Class,    &ACElevator::Class,
        &AiAnim::Class,       &Cannon::Class,       &Ship::Class,          &Walker::Class,      &Hover::Class,
        &Mine::Class,         &Target::Class,       &PlayerShip::Class,
    };
    // Register receives the static Class object itself, not the pointer in the array, so the array
    // may be local to this function. Classes are registered in the order listed, with GameObj
    // first.
    for (StreamableClass* c : classes) ClassRegistry::Register(*c);
}
