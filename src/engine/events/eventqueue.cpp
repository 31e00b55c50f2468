/*
 * Lets code post a message now and have it delivered later. A bucket moves from the pool's free
 * list to the ready list in PostEvent and goes back in DispatchEvents, or undelivered in
 * ClearReadyEvents and DropReadyEventsTo. Both lists are linked through the same next field, so a
 * bucket must leave one before it joins the other.
 */
#include "engine/events/eventqueue.h"

EventList ReadyEvents = nullptr;

namespace {

struct EventPool {
    EventPool() {
        // Stops one short of the end: the last bucket keeps its null next, which ends the free
        // list.
        for (uint32_t i = 0; i + 1 < EventPoolSize; ++i) buckets[i].next = &buckets[i + 1];
        free = &buckets[0];
    }

    EventBucket* Take() {
        EventBucket* b = free;
        if (b) {
            free = b->next;
            --available;
        }
        return b;
    }

    void Give(EventBucket* b) {
        b->target = nullptr;
        b->next = free;
        free = b;
        ++available;
    }

    EventBucket buckets[EventPoolSize];
    EventBucket* free = nullptr;
    uint32_t available = EventPoolSize;
    uint32_t dropped = 0;
};

EventPool& Pool() {
    static EventPool pool;
    return pool;
}

}  // namespace

void PostEvent(GameObj* target, uint32_t message, int32_t p1, uint32_t p2) {
    EventPool& pool = Pool();
    EventBucket* b = pool.Take();
    if (!b) {
        ++pool.dropped;
        return;
    }
    b->target = target;
    b->message = message;
    b->p1 = p1;
    b->p2 = p2;
    b->next = ReadyEvents;
    ReadyEvents = b;
}

void DispatchEvents(EventList& list) {
    EventBucket* b = list;
    list = nullptr;
    EventPool& pool = Pool();
    // A handler that throws still leaves every bucket back in the pool.
    struct Rest {
        EventPool& pool;
        EventBucket*& b;
        ~Rest() {
            while (b) {
                EventBucket* next = b->next;
                pool.Give(b);
                b = next;
            }
        }
    } rest{pool, b};
    while (b) {
        // The fields are copied out before Give, which overwrites target and next; the handler may
        // also post, which can reuse this very bucket.
        EventBucket* next = b->next;
        GameObj* target = b->target;
        const uint32_t message = b->message;
        const int32_t p1 = b->p1;
        const uint32_t p2 = b->p2;
        pool.Give(b);
        // Moves on before the call, so if the handler throws, Rest returns just the buckets not
        // yet given back.
        b = next;
        GameObj::SendMessage(target, message, p1, p2);
    }
}

void ClearReadyEvents() {
    EventPool& pool = Pool();
    while (EventBucket* b = ReadyEvents) {
        ReadyEvents = b->next;
        pool.Give(b);
    }
}

void DropReadyEventsTo(const std::function<bool(const GameObj*)>& doomed) {
    EventPool& pool = Pool();
    // link is the pointer that leads to b, so removing the head and removing from the middle are
    // the same step.
    for (EventBucket** link = &ReadyEvents; *link;) {
        EventBucket* b = *link;
        if (doomed(b->target)) {
            *link = b->next;
            pool.Give(b);
        } else {
            link = &b->next;
        }
    }
}

uint32_t FreeEventBuckets() { return Pool().available; }
uint32_t DroppedEvents() { return Pool().dropped; }

void ResetEventQueue() {
    ClearReadyEvents();
    Pool().dropped = 0;
}
