/*
 * Checks the current sub-map's walls and things for faults, and cleans its walls, rooms,
 * decorations and the map's pictures. The workers read the Current... lists, so a sub-map must be
 * selected before they run; the drivers at the end do that and, for the whole map, restore the
 * selection through a guard. Findings gather in MapCheckErrors, which each check empties first.
 * The clean runs in a fixed order, because later steps depend on the references that earlier ones
 * have dropped.
 */
#include "editcore/mapcheck.h"

#include <cstdio>
#include <cstring>

#include "editcore/checkerrors.h"
#include "editcore/editpanel.h"
#include "editcore/mapedit.h"
#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/elevator.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "foundation/vline.h"
#include "platform/prompt.h"

void (*CheckMapDialogHook)() = nullptr;

namespace {

// One of the four joint searches of a wall's end points.
struct JointSearch {
    bool keepSmallest;
    int32_t best;
    const Wall* wall = nullptr;
    // 1 when the found wall starts at the joint, 0 when it ends there; roomOf needs this to pick
    // the side that faces the checked wall.
    int startFlag = 0;

    // Turns lie in 0..1023, so the first offer beats either starting value.
    explicit JointSearch(bool smallest) : keepSmallest(smallest), best(smallest ? 10000 : -10000) {}
    void Offer(const Wall& o, int32_t direction, int flag, int32_t theta) {
        // The mask wraps the turn from theta into 0..1023: direction 100 against theta 900 gives
        // 224. Equal turns keep the wall offered first.
        const int32_t rel = (direction - theta) & 1023;
        if (keepSmallest ? rel < best : rel > best) {
            best = rel;
            wall = &o;
            startFlag = flag;
        }
    }
};

void CheckWall(Wall& w) {
    Room* front = w.GetRoom(Wall::FrontSide);
    Room* back = w.GetRoom(Wall::BackSide);
    if (!front && !back)
        MapCheckErrors.AddError(&w, 0, nullptr);
    else if (front == back)
        MapCheckErrors.AddError(&w, 8, nullptr);
    if (front && back && front->ceilingHeight < back->floorHeight && back->ceilingHeight < front->floorHeight)
        MapCheckErrors.AddError(&w, 2, nullptr);

    // s1 and s2 search the wall's first end, s3 and s4 its second. The smallest and the largest
    // turn belong to the nearest neighbours in the two senses of rotation, which are the walls
    // that should share this wall's front and back rooms.
    JointSearch s1(true), s2(false), s3(false), s4(true);
    const int32_t theta = w.angle;
    for (Wall* o : *CurrentWalls) {
        if (o == &w) continue;
        if (o->x1 == w.x1 && o->z1 == w.z1 && o->x2 == w.x2 && o->z2 == w.z2) MapCheckErrors.AddError(&w, 5, o);
        VLine lw, lo;
        lw.SetFromWall(w);
        lo.SetFromWall(*o);
        const int meet = lw.Intersect(lo);
        if (meet == 1)
            MapCheckErrors.AddError(&w, 6, o);
        else if (meet == 2)
            MapCheckErrors.AddError(&w, 7, o);
        // 512 is half of the 1024-step turn, so angle 900 reversed is 388.
        const int32_t forward = o->angle, backward = (o->angle + 512) & 1023;
        // At the second end both directions point into the joint, at the
        // first end both point away from it, like the wall's own angle.
        if (o->x1 == w.x2 && o->z1 == w.z2) {
            s3.Offer(*o, backward, 1, theta);
            s4.Offer(*o, backward, 1, theta);
        }
        if (o->x2 == w.x2 && o->z2 == w.z2) {
            s3.Offer(*o, forward, 0, theta);
            s4.Offer(*o, forward, 0, theta);
        }
        if (o->x1 == w.x1 && o->z1 == w.z1) {
            s1.Offer(*o, forward, 1, theta);
            s2.Offer(*o, forward, 1, theta);
        }
        if (o->x2 == w.x1 && o->z2 == w.z1) {
            s1.Offer(*o, backward, 0, theta);
            s2.Offer(*o, backward, 0, theta);
        }
    }
    // s1 and s2 get the same offers, as do s3 and s4, so a missing wall means that one end touches
    // no other wall. Returning here also keeps roomOf from following a null wall.
    if (!s1.wall || !s2.wall || !s3.wall || !s4.wall) {
        MapCheckErrors.AddError(&w, 1, nullptr);
        return;
    }
    // A neighbour running the opposite way through the joint shows its other side, so startFlag
    // swaps the choice. For s1, a wall ending at the joint is asked for its front room and one
    // starting there for its back room.
    auto roomOf = [](const JointSearch& s, bool frontWhenFlag0) {
        const bool useFront = s.startFlag == 0 ? frontWhenFlag0 : !frontWhenFlag0;
        return s.wall->GetRoom(useFront ? Wall::FrontSide : Wall::BackSide);
    };
    GameObj* other;
    other = const_cast<Wall*>(s1.wall);
    // Two null rooms compare equal, so a side without a room passes when its neighbour has none
    // there either.
    if (front != roomOf(s1, true)) MapCheckErrors.AddError(&w, 3, other);
    other = const_cast<Wall*>(s2.wall);
    if (back != roomOf(s2, false)) MapCheckErrors.AddError(&w, 4, other);
    other = const_cast<Wall*>(s3.wall);
    if (front != roomOf(s3, false)) MapCheckErrors.AddError(&w, 3, other);
    other = const_cast<Wall*>(s4.wall);
    if (back != roomOf(s4, true)) MapCheckErrors.AddError(&w, 4, other);
}

// Without a current picture list nothing counts as listed, and the clean then puts defaults
// everywhere it asks.
bool Listed(const Texture* t) { return t && CurrentTextures && CurrentTextures->IndexOf(t) != NotFound; }

// Compares exact class names, so t must not be null and a derived class with its own name does not
// match.
bool ClassIs(const Texture* t, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (std::strcmp(t->ClassName(), n) == 0) return true;
    return false;
}

template <class L>
int32_t IndexIn(const L* list, const GameObj* o) {
    if (!list) return -1;
    for (uint32_t i = 0; i < list->Count(); ++i)
        if (static_cast<const GameObj*>((*list)[i]) == o) return static_cast<int32_t>(i);
    return -1;
}

bool InRooms(const Room* r) { return r && IndexIn(CurrentRooms, r) >= 0; }

void CleanWalls() {
    for (Wall* wall : *CurrentWalls) {
        auto* w = dynamic_cast<StdWall*>(wall);
        if (!w) continue;
        for (Texture** t : {&w->upper, &w->middle, &w->lower})
            if (!*t) *t = DefaultTexture;
        for (Texture** t : {&w->upper, &w->middle, &w->lower})
            if (!Listed(*t)) *t = DefaultTexture;
        // The pointer is looked up in the room list before anything reads through it, so the casts
        // and height tests below see only rooms of this sub-map.
        Room* f = InRooms(w->front) ? w->front : nullptr;
        Room* b = InRooms(w->back) ? w->back : nullptr;
        if (!f || !b) {
            w->upper = DefaultTexture;
            w->lower = DefaultTexture;
        } else {
            const bool elevator = dynamic_cast<Elevator*>(f) || dynamic_cast<Elevator*>(b);
            // Equal ceilings leave no step for an upper picture to cover, and equal floors none
            // for a lower one. A wall beside an elevator keeps both even at equal heights.
            if (f->ceilingHeight == b->ceilingHeight && !elevator) w->upper = DefaultTexture;
            if (f->floorHeight == b->floorHeight && !elevator) w->lower = DefaultTexture;
        }
        w->front = f;
        w->back = b;
    }
}

void CleanRooms(GameMap& map) {
    for (uint32_t i = 0; i < CurrentRooms->Count();) {
        Room* r = (*CurrentRooms)[i];
        for (Texture** t : {&r->ceilingTexture, &r->floorTexture})
            if (!*t) *t = DefaultTexture;
        for (Texture** t : {&r->ceilingTexture, &r->floorTexture})
            if (!Listed(*t)) *t = DefaultTexture;
        // ClassIs reads through the pointer, so this follows the passes that replace null and
        // unlisted pictures.
        for (Texture** t : {&r->ceilingTexture, &r->floorTexture})
            if (!ClassIs(*t, {"Image", "ScaledTexture", "SkyImage", "Poly"})) *t = DefaultTexture;
        int sides = 0;
        // A wall with this room on both sides counts twice.
        for (Wall* w : *CurrentWalls) sides += (w->GetRoom(Wall::FrontSide) == r) + (w->GetRoom(Wall::BackSide) == r);
        if (sides >= 3) {
            ++i;
            continue;
        }
        for (Wall* w : *CurrentWalls)
            for (Wall::Side s : {Wall::FrontSide, Wall::BackSide})
                if (w->GetRoom(s) == r) w->SetRoom(s, nullptr);
        // The room leaves the list here, so i already names the next one and must not advance.
        DeleteObject(map, r);
    }
}

void CleanThings() {
    for (Thing* t : *CurrentThings) {
        auto* d = dynamic_cast<Decoration*>(t);
        if (!d) continue;
        // A null sprite is not listed either, so it becomes the default before ClassIs reads it.
        if (!Listed(d->sprite)) d->sprite = DefaultSprite;
        if (!ClassIs(d->sprite, {"Sprite", "SpriteSeq", "Sprite3D"})) d->sprite = DefaultSprite;
    }
}

void CleanPictures(GameMap& map) {
    TextureFile& pictures = map.Pictures();
    // The first two entries are never candidates for removal.
    for (uint32_t i = 2; i < pictures.Count();) {
        Texture* t = pictures.At(i);
        if (!t)
            ShowUnownedPrompt("!t", "Error", PromptButtons::Ok, PromptIcon::Information);
        else if (!pictures.GetName(t))
            ShowUnownedPrompt("!name", "Error", PromptButtons::Ok, PromptIcon::Information);
        // Asks about the whole map, not just the current sub-map, because the sub-maps share this
        // picture file.
        if (!IsTextureUsed(map, t)) {
            ForgetEditPicture(t);
            pictures.RemoveAt(i);
            continue;
        }
        ++i;
    }
}

}  // namespace

std::string DescribeObject(const GameObj* object) {
    int32_t index;
    if (dynamic_cast<const Wall*>(object))
        index = IndexIn(CurrentWalls, object);
    else if (dynamic_cast<const Room*>(object))
        index = IndexIn(CurrentRooms, object);
    else if (dynamic_cast<const Thing*>(object))
        index = IndexIn(CurrentThings, object);
    else
        return {};
    char text[128];
    // Gives, for example, "Room 3:" for the fourth room of the current list.
    std::snprintf(text, sizeof text, "%s %d:", object->ClassName(), index);
    return text;
}

int CheckMap(int mode) {
    MapCheckErrors.Flush(myShouldDelete::Delete);
    char text[160];
    std::snprintf(text, sizeof text, "  %d walls\n  %d rooms\n  %d things\n  %d textures\n",
                  CurrentWalls ? static_cast<int>(CurrentWalls->Count()) : 0,
                  CurrentRooms ? static_cast<int>(CurrentRooms->Count()) : 0,
                  CurrentThings ? static_cast<int>(CurrentThings->Count()) : 0,
                  CurrentTextures ? static_cast<int>(CurrentTextures->Count()) : 0);
    // The counts box comes up in every mode, before the checking starts.
    ShowUnownedPrompt(text, "  SubMap data  ", PromptButtons::Ok, PromptIcon::Information);
    if (CurrentWalls)
        for (Wall* w : *CurrentWalls) CheckWall(*w);
    if (CurrentThings)
        for (Thing* t : *CurrentThings)
            if (!RoomAt(t->x >> 16, t->z >> 16)) MapCheckErrors.AddError(t, 9, nullptr);
    Selection.Clear();
    if (mode == 1) return static_cast<int>(MapCheckErrors.Count());
    if (MapCheckErrors.Count() == 0) {
        ShowUnownedPrompt("No Errors!", "Map Check", PromptButtons::Ok, PromptIcon::Information);
        return 0;
    }
    if (CheckMapDialogHook) CheckMapDialogHook();
    return 1;
}

void CleanMap(GameMap& map) {
    if (!CurrentWalls || !CurrentRooms || !CurrentThings) return;
    // The in-game panel may point at anything the clean changes or deletes.
    ClearEditPanels();
    // Walls go first, so that CleanRooms counts sides by corrected room pointers. Pictures go
    // last, since a picture becomes removable only after walls, rooms and things have let go of
    // it.
    CleanWalls();
    CleanRooms(map);
    CleanThings();
    CleanPictures(map);
}

bool Check(GameMap& map, int32_t index, int mode) {
    SubMap& s = map.SubMapAt(index);
    if (s.IsEmpty() || s.walls.Count() == 0) return false;
    // The sub-map stays selected afterwards; a caller that needs the former one back must restore
    // it, as the whole-map check does with its guard.
    map.SelectSubMap(index);
    return CheckMap(mode) != 0;
}

bool Clean(GameMap& map, int32_t index) {
    SubMap& s = map.SubMapAt(index);
    if (s.IsEmpty() || s.walls.Count() == 0) return false;
    map.SelectSubMap(index);
    CleanMap(map);
    return true;
}

std::string Check(GameMap& map) {
    // One bit per sub-map, so indexes have to stay below 32. The bits are collected along the way
    // because each CheckMap call discards the findings of the one before.
    uint32_t bits = 0;
    {
        // The check ends with the current sub-map selected.
        map.SelectSubMap(-1);
        SelectionGuard keep(map);
        for (int32_t i = 0; i < map.Count(); ++i)
            if (Check(map, i, 1)) bits |= 1u << i;
    }
    std::string text;
    if (!bits) {
        text = "No Errors";
    } else {
        text = "Errors in submap: ";
        // Faults in sub-maps 0 and 3 give bits 9 and the text "Errors in submap: 0 3 ".
        for (int32_t i = 0; i < map.Count(); ++i)
            if (bits & (1u << i)) text += std::to_string(i) + " ";
    }
    ShowUnownedPrompt(text, "Check Map", PromptButtons::Ok, PromptIcon::Information);
    return text;
}

void Clean(GameMap& map) {
    map.SelectSubMap(-1);
    // Each Clean call below leaves its own sub-map selected; the guard brings back the earlier
    // selection when this function ends.
    SelectionGuard keep(map);
    for (int32_t i = 0; i < map.Count(); ++i) Clean(map, i);
}
