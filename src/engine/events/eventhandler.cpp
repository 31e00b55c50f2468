/*
 * Decides whether an owner reacts to a message, and stores the mask behind that decision in two
 * forms: framed as a record of its own, or as a part led by a version byte.
 */
#include "engine/events/eventhandler.h"

#include "engine/objects/gameobj.h"

StreamableClass EventHandler::Class("EventHandler", nullptr, 0);

// Hook commands bypass the mask: with HookBit set, CmdOpen is accepted even when the mask is 0.
uint32_t EventHandler::Accepts(uint32_t message) const {
    if (message & HookBit) return message & (CmdOpen | CmdClose | CmdToggle);
    return message & mask;
}

void EventHandler::ReadVersioned(ibstream& is) {
    ibstream::Reading r(is, "EventHandler");
    is.ReadU8();
    mask = is.ReadU32();
}

void EventHandler::WriteVersioned(obstream& os) const {
    WritePartVersion(os, Class);
    os.WriteU32(mask);
}

ibstream& operator>>(ibstream& is, EventHandler& h) {
    ReadFrame(is, EventHandler::Class);
    ibstream::Reading r(is, "EventHandler");
    h.mask = is.ReadU32();
    return is;
}

obstream& operator<<(obstream& os, const EventHandler& h) {
    WriteFrame(os, EventHandler::Class);
    os.WriteU32(h.mask);
    return os;
}
