/*
 * Turns stored 16-bit indices into pointers to entries of the current lists, and back for saving.
 * The lists must be the ones the file was written against, or an index names another object.
 * Pictures fall back to the default texture, while rooms and sound maps fall back to null, which
 * callers must expect.
 */
#include "engine/objects/maplinks.h"

#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/sndmap.h"
#include "engine/pictures/texture.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

Texture* DefaultTexturePicture() { return DefaultTexture; }

Texture* LinkTexture(uint16_t index) {
    if (Texture* t = CurrentTextures ? CurrentTextures->At(index) : nullptr) return t;
    return DefaultTexturePicture();
}

uint16_t TextureIndex(const Texture* t) {
    if (!t || !CurrentTextures) return NoIndex;
    uint32_t i = CurrentTextures->IndexOf(t);
    // Position 65534 is the last that can be stored, because 65535 itself means no entry.
    return i < NoIndex ? static_cast<uint16_t>(i) : NoIndex;
}

Room* LinkRoom(uint16_t index) {
    if (CurrentRooms && index < CurrentRooms->Count()) return (*CurrentRooms)[index];
    return nullptr;
}

uint16_t RoomIndex(const Room* r) {
    if (!r || !CurrentRooms) return NoIndex;
    uint32_t i = CurrentRooms->Find(const_cast<Room*>(r));
    return i < NoIndex ? static_cast<uint16_t>(i) : NoIndex;
}

SndMap* LinkSndMap(uint16_t index) {
    if (CurrentSndMaps && index < CurrentSndMaps->Count()) {
        // Rooms linked to these sound maps are the ones to clear when the
        // sound maps are dropped.
        CurrentSndMaps->Attach(CurrentRooms);
        return (*CurrentSndMaps)[index];
    }
    return nullptr;
}

uint16_t SndMapIndex(const SndMap* s) {
    if (!s || !CurrentSndMaps) return NoIndex;
    uint32_t i = CurrentSndMaps->Find(const_cast<SndMap*>(s));
    return i < NoIndex ? static_cast<uint16_t>(i) : NoIndex;
}
