/*
 * Collects map-check findings in one list, with objects matched by pointer through a linear
 * search. AddError extends the entry IndexOf finds or opens a new one. Since a finding can point
 * at a second object, removal and replacement look through the findings of each entry as well as
 * its own object.
 */
#include "editcore/checkerrors.h"

CheckErrors MapCheckErrors;

void CheckErrors::AddError(GameObj* object, int32_t code, GameObj* other) {
    const int32_t i = IndexOf(object);
    if (i >= 0)
        (*this)[static_cast<uint32_t>(i)]->errors.Add(new MapError{code, other});
    else
        Add(new ObjError(object, code, other));
}

void CheckErrors::RemoveObject(const GameObj* object) {
    // Runs from the end so that detaching entry i does not shift the entries still to be visited.
    for (uint32_t i = Count(); i-- > 0;) {
        ObjError* e = (*this)[i];
        bool names = e->object == object;
        for (const MapError* m : e->errors) names = names || m->other == object;
        if (names) DetachAt(i, myShouldDelete::Delete);
    }
}

void CheckErrors::ReplaceObject(const GameObj* old, GameObj* neu) {
    for (ObjError* e : *this) {
        if (e->object == old) e->object = neu;
        for (MapError* m : e->errors)
            if (m->other == old) m->other = neu;
    }
}

int32_t CheckErrors::IndexOf(const GameObj* object) const {
    for (uint32_t i = 0; i < Count(); ++i)
        if ((*this)[i]->object == object) return static_cast<int32_t>(i);
    return -1;
}

GameObj* CheckErrors::ObjectAt(int32_t index) const {
    if (index < 0 || static_cast<uint32_t>(index) >= Count()) return nullptr;
    return (*this)[static_cast<uint32_t>(index)]->object;
}

const char* MapErrorText(int32_t code) {
    static const char* const texts[] = {
        "Has no room",
        "Dangling",
        "Error in roomheights",
        "Left room not equal  with ",
        "Right room not equal with ",
        "Duplicate with ",
        "Intersect with ",
        "Overlap   with ",
        "Left and Right room is equal",
        "Not Inside Room",
    };
    // A code outside 0..9 gives an empty text instead of a null pointer, so the result can be
    // printed directly.
    return code >= 0 && code < 10 ? texts[code] : "";
}
