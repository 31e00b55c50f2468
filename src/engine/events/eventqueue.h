// The event queue: messages posted now and delivered once per game frame.
//
// Producers that must not call into other objects in the middle of their own
// update (an explosion lighting its room while the explosion list is being
// stepped) post the message instead. Buckets come from one fixed pool of 8192
// and never from the heap. Posting and dispatching run on the game's thread
// only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/objects/gameobj.h"

struct EventBucket {
    GameObj* target = nullptr;
    uint32_t message = 0;
    int32_t p1 = 0;
    uint32_t p2 = 0;
    EventBucket* next = nullptr;
};

inline constexpr uint32_t EventPoolSize = 8192;

// A list of buckets, most recently posted first.
using EventList = EventBucket*;

// The program-wide ready list.
extern EventList ReadyEvents;

// Takes a bucket from the pool and pushes it at the head of the ready list.
// With every bucket queued the message is dropped and counted.
void PostEvent(GameObj* target, uint32_t message, int32_t p1, uint32_t p2);
// Takes the whole list (it is empty from then on) and sends each message with
// GameObj::SendMessage, most recently posted first, returning each bucket to
// the pool. Messages posted meanwhile wait for the next dispatch.
void DispatchEvents(EventList& list);
// Returns every bucket of the ready list to the pool without delivering it.
void ClearReadyEvents();
// Returns to the pool, undelivered, the ready buckets whose target is doomed
// (objects about to be deleted); the others keep their order.
void DropReadyEventsTo(const std::function<bool(const GameObj*)>& doomed);

// Buckets in the free list; messages dropped because none was free.
uint32_t FreeEventBuckets();
uint32_t DroppedEvents();
// Empties the ready list and sets the dropped count to 0.
void ResetEventQueue();
