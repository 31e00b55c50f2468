// The findings of the map check: one program-wide list of the objects found
// faulty, each with its findings (an error code and the other object
// involved). The map keeps the list consistent when objects are deleted or
// replaced, so the check dialog never shows an object that is gone.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/vector.h"

class GameObj;

struct MapError {
    int32_t code = 0;           // 0..9
    GameObj* other = nullptr;  // the other object involved, or none
};

// The owning vector of one object's findings.
class MapErrors : public IVector<MapError> {
public:
    MapErrors() : IVector<MapError>(1, 1) {}
};

// An object with findings; deleting it deletes its findings.
struct ObjError {
    ObjError(GameObj* o, int32_t code, GameObj* other) : object(o) { errors.Add(new MapError{code, other}); }
    GameObj* object;
    MapErrors errors;
};

class CheckErrors : public IVector<ObjError> {
public:
    CheckErrors() : IVector<ObjError>(10, 5) {}

    // Appends a finding to the object's entry, making the entry when the
    // object has none yet.
    void AddError(GameObj* object, int32_t code, GameObj* other);
    // Deletes every entry about the object or with a finding that names it.
    void RemoveObject(const GameObj* object);
    // Entries and findings that name old name neu instead.
    void ReplaceObject(const GameObj* old, GameObj* neu);
    // The index of the object's entry, or -1.
    int32_t IndexOf(const GameObj* object) const;
    // The object at an index; none when the index is out of range.
    GameObj* ObjectAt(int32_t index) const;
};

// The one list of the program.
extern CheckErrors MapCheckErrors;

// The text of a finding (without the other object's description).
const char* MapErrorText(int32_t code);
