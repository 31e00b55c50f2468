// Stored references of walls, rooms and effects: u16 indices into the current
// lists in a file, pointers in memory. These helpers turn one into the other
// and decide what an index that names nothing links to.
#pragma once

#include <cstdint>

class Texture;
class Room;
class SndMap;
class RoomFile;

inline constexpr uint16_t NoIndex = 65535;

// The picture at index of the map's picture list; an index past the list (the
// 65535 written for a picture that was not listed among them) links the
// default texture.
Texture* LinkTexture(uint16_t index);
// The index of a picture in the map's picture list, 65535 when not listed.
uint16_t TextureIndex(const Texture* t);
// The picture that stands for "no picture chosen yet".
Texture* DefaultTexturePicture();

// The room at index of the current room list; null when out of range.
Room* LinkRoom(uint16_t index);
uint16_t RoomIndex(const Room* r);

// The sound map at index of the current sub-map's list; null when out of range.
SndMap* LinkSndMap(uint16_t index);
uint16_t SndMapIndex(const SndMap* s);

