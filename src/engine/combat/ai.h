// The AI scheduler: the actors that think.
//
// The thinking actors (turrets, ships, walkers, hovers) join the list when
// their game starts. Every frame the scheduler examines one actor in sixteen
// (the list index matched against the frame counter) for waking up and for
// seeing the player, then lets every awake actor think; so each actor is
// examined once in 16 frames while the awake ones think every frame. The
// list does not own its actors: they belong to their sub-map's thing list.
#pragma once

#include <cstdint>

#include "foundation/vector.h"

class AiAnim;
class Decoration;

// The game clock at the last AI update; the actors time their shots by it.
extern int32_t AiTime;

class AI {
public:
    // Appends an actor (one already listed is not added twice).
    static void Add(AiAnim* actor);
    // Takes an actor out of the list (an actor that is deleted leaves it).
    static void Remove(AiAnim* actor);
    // One tick: AiTime from the game clock, the missile lock turned over,
    // then the sixteenth of the actors examined and every awake actor
    // thinking. Nothing happens without a current player.
    static void Update();
    // Every listed actor leaves its room and its block-map cell; the list
    // itself stays (Flush empties it).
    static void Clear();
    // Empties the list without deleting the actors: at game start and stop
    // and before a map is read.
    static void Flush();

    // The player is within the distance at which the renderer would still
    // draw it lighter than the darkest shade, in the player's room light. No
    // player room: not seen.
    static bool IsWithinSight(const Decoration& actor);
    // The player lies strictly ahead of the eighth of a turn the actor's
    // heading falls in.
    static bool FacesPlayer(const Decoration& actor);

    static IVector<AiAnim>& List();
};
