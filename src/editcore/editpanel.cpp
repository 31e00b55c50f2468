/*
 * Holds the state behind an edit panel: the picked wall, room or thing, the surface being edited
 * and the current picture. SetTarget turns a pick into a Target, Choose sets the room and caption
 * for it, and SetKind either loads the surface's picture or paints the current one onto it,
 * depending on what kind_ held on entry. Scroll and the menu commands write straight into the map
 * objects and report through Changed, and GetControls derives the bars and captions from the
 * current state at each call. Live panels are kept in a list so that a removed picture can be
 * dropped from each of them.
 */
#include "editcore/editpanel.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>
#include <vector>

#include "editcore/mapedit.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/elevator.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "engine/render/drawobj.h"

// While this is false, SetTarget answers with Beep and leaves the panel alone.
bool AcceptEditPicks = true;

namespace {

// A function-local static exists from the first call on, so a panel can register at any time
// without depending on initialization order.
std::vector<EditPanelModel*>& LiveModels() {
    static std::vector<EditPanelModel*> models;
    return models;
}

// The text after the last "." in lower case; none without a ".".
bool Extension(const std::string& name, std::string& ext) {
    // Only the last dot counts: "a.b.IMG" gives "img". A name ending in a dot succeeds with an
    // empty extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

// A bar shows a value as position = value + range / 2, kept within 0..range.
EditPanelModel::BarSetup BarOf(int line, int page, int range, int value) {
    // With range 2048, value -100 gives position 924, and value 3000 is held at 2048. Scroll does
    // the reverse calculation.
    return {line, page, range, std::clamp(value + range / 2, 0, range)};
}

bool IsElevator(const Room* r) { return dynamic_cast<const Elevator*>(r) != nullptr; }

}  // namespace

EditPanelModel::EditPanelModel(GameMap& map) : map_(map) {
    LiveModels().push_back(this);
    WatchObjects(this);
}

EditPanelModel::~EditPanelModel() {
    UnwatchObjects(this);
    auto& m = LiveModels();
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

Room* EditPanelModel::FrontRoom() const { return wall_ ? wall_->front : nullptr; }
Room* EditPanelModel::BackRoom() const { return wall_ ? wall_->back : nullptr; }
// The side the wall was picked from decides, so pickFlags_ must be set before this or Prefix is
// used.
Room* EditPanelModel::EyeRoom() const { return (pickFlags_ & PickFrontSide) ? FrontRoom() : BackRoom(); }
std::string EditPanelModel::Prefix() const { return (pickFlags_ & PickFrontSide) ? "(Left)  " : "(Right)  "; }

void EditPanelModel::Changed() {
    if (SubMap* sub = map_.CurrentSubMap()) sub->SetModified(true);
    if (onChanged) onChanged();
}

void EditPanelModel::SetPicture(Texture* picture) {
    picture_ = picture;
    // The name is cached because SetKind judges a picture by its extension. A picture without a
    // listed name gets an empty one and is then refused for painting as UnknownType.
    const TxName* name = picture ? map_.Pictures().GetName(picture) : nullptr;
    pictureName_ = name ? name->str() : std::string();
}

// Gives the address of the texture pointer for a surface, so that one path can read or paint them
// all. The result is null when the room or wall is not set, and for kinds without a texture, such
// as a thing.
Texture** EditPanelModel::Slot(int k) const {
    switch (k) {
    case FloorKind: return room_ ? &room_->floorTexture : nullptr;
    case CeilingKind: return room_ ? &room_->ceilingTexture : nullptr;
    case LowerKind: return wall_ ? &wall_->lower : nullptr;
    case MiddleKind: return wall_ ? &wall_->middle : nullptr;
    case UpperKind: return wall_ ? &wall_->upper : nullptr;
    default: return nullptr;
    }
}

EditPanelModel::Outcome EditPanelModel::SetTarget(const DrawObj& pick, int editFlag) {
    if (!AcceptEditPicks) return Outcome::Beep;
    // A pick of nothing editable leaves the panel as it was.
    const uint32_t oldFlags = pickFlags_;
    // The old state is kept because the fields below are overwritten before it is known whether
    // the pick leads to a target.
    const int oldKind = kind_;
    StdWall* const oldWall = wall_;
    Room* const oldRoom = room_;
    Thing* const oldThing = thing_;
    const std::string oldCaption = caption_;
    auto restore = [&] {
        pickFlags_ = oldFlags;
        kind_ = oldKind;
        wall_ = oldWall;
        room_ = oldRoom;
        thing_ = oldThing;
        caption_ = oldCaption;
    };

    pickFlags_ = pick.flags;
    // Makes Scroll ignore bar events until the new target is settled.
    busy_ = true;
    // Temporarily holds the pick mode instead of a surface: SetKind reads it to choose between
    // loading and painting, then stores the real kind.
    kind_ = editFlag;
    std::optional<Target> target;
    if (GameObj* object = pick.object) {
        if (auto* t = dynamic_cast<Thing*>(object)) thing_ = t;
        // An exact type match, so classes derived from StdWall are not taken as walls here.
        if (typeid(*object) == typeid(StdWall)) {
            wall_ = static_cast<StdWall*>(object);
            room_ = EyeRoom();
            const bool front = (pick.flags & PickFrontSide) != 0;
            // Widened to 64 bits before scaling to the units of the rows table, since from 32768
            // upward the product no longer fits in 32 bits. With MiddleBottom at 30 * 65536 and
            // MiddleTop at 90 * 65536, a Z1 of 20 lies in the floor or lower part, 30 to 89 in the
            // middle and 90 in the upper part or ceiling.
            const int64_t r = static_cast<int64_t>(pick.Z1) * 65536;
            if (r < pick.rows[MiddleBottom]) {
                if (!(pick.flags & PickHasLower) || r < pick.rows[LowerBottom])
                    target = front ? Target::FrontFloor : Target::BackFloor;
                else
                    target = Target::Lower;
            } else if (r >= pick.rows[MiddleTop]) {
                // Above the middle, the upper part takes the rows up to UpperTop if the wall has
                // one; the ceiling takes the rest.
                if (!(pick.flags & PickHasUpper) || r >= pick.rows[UpperTop])
                    target = front ? Target::FrontCeil : Target::BackCeil;
                else
                    target = Target::Upper;
            } else if (pick.flags & PickHasMiddle) {
                // A hit between the rows of a wall without a middle leaves target empty, and the
                // old state is restored.
                target = Target::Middle;
            }
            // The eye-side room of a one-sided wall may be none: no floor or ceiling to edit.
            if (target && !room_ && (*target != Target::Upper && *target != Target::Middle && *target != Target::Lower))
                target.reset();
        } else if (thing_ == object) {
            target = Target::Thing;
        }
    }
    Outcome result = Outcome::Done;
    if (target) {
        result = Choose(*target);
        // A refused picture leaves the panel on its former target.
        if (result != Outcome::Done) restore();
    } else {
        restore();
    }
    busy_ = false;
    // Sent after busy_ is cleared, so a Scroll made by the listener takes effect here, while one
    // made during SetKind's own notification is ignored.
    if (target && result == Outcome::Done && editFlag == PaintPick) Changed();
    return result;
}

// Moves the panel to a target. kind_ is left alone until SetKind has used it as the mode, so a
// menu command issued while a surface is selected paints the current picture onto the new one.
EditPanelModel::Outcome EditPanelModel::Choose(Target target) {
    std::string caption;
    Room* room = room_;
    int k = 0;
    switch (target) {
    case Target::Thing:
        if (!thing_) return Outcome::Done;
        caption = "Thing";
        room = nullptr;
        k = ThingKind;
        break;
    case Target::FrontFloor: caption = Prefix() + "Left Floor", room = FrontRoom(), k = FloorKind; break;
    case Target::BackFloor: caption = Prefix() + "Right Floor", room = BackRoom(), k = FloorKind; break;
    case Target::FrontCeil: caption = Prefix() + "Left Ceil", room = FrontRoom(), k = CeilingKind; break;
    case Target::BackCeil: caption = Prefix() + "Right Ceil", room = BackRoom(), k = CeilingKind; break;
    case Target::Upper: caption = Prefix() + "Upper", k = UpperKind; break;
    case Target::Middle: caption = Prefix() + "Middle", k = MiddleKind; break;
    case Target::Lower: caption = Prefix() + "Lower", k = LowerKind; break;
    }
    // Kinds with bit 0x80 need a wall and those with bit 0x40 a room. When it is missing the call
    // ends as Done with nothing changed.
    if ((k & 0x80) && !wall_) return Outcome::Done;
    if ((k & 0x40) && !room) return Outcome::Done;

    const std::string oldCaption = caption_;
    // Room and caption are put in place before SetKind because Slot looks the texture up through
    // room_; a refusal puts the old values back.
    Room* const oldRoom = room_;
    StdWall* const oldWall = wall_;
    caption_ = caption;
    room_ = room;
    if (target == Target::Thing) wall_ = nullptr;
    const Outcome result = SetKind(k);
    if (result != Outcome::Done) {
        caption_ = oldCaption;
        room_ = oldRoom;
        wall_ = oldWall;
    } else {
        // The height is split into a coarse and a fine part whose sum is the height. A floor at 40
        // starts as 40 + 0, and moving the fine bar to 266 of 512 makes it 40 + 10 = 50.
        coarseBase_ = k == FloorKind ? room_->floorHeight : k == CeilingKind ? room_->ceilingHeight : 0;
        fine_ = 0;
    }
    return result;
}

// PlainPick on entry only takes over the surface's picture and cannot fail. Any other value paints
// picture_ into the slot, and kind_ changes only if that succeeds.
EditPanelModel::Outcome EditPanelModel::SetKind(int k) {
    Texture** slot = Slot(k);
    if (kind_ == PlainPick) {
        SetPicture(slot ? *slot : nullptr);
        kind_ = k;
        return Outcome::Done;
    }
    std::string ext;
    if (!Extension(pictureName_, ext)) return Outcome::UnknownType;
    bool fits = false;
    // These extensions fit any surface that has a slot, while "wsp" fits only the middle of a wall
    // with a room on both sides.
    if (ext == "img" || ext == "ply" || ext == "smg")
        fits = true;
    else if (ext == "wsp")
        fits = k == MiddleKind && FrontRoom() && BackRoom();
    if (!slot || !fits) return Outcome::CantSet;
    Texture* const old = *slot;
    *slot = picture_;
    Changed();
    kind_ = k;
    // Checked after the slot was overwritten, so this surface no longer counts as a user. The
    // panels forget the old picture before it is removed from the list, so none keeps pointing at
    // it. The two default textures stay.
    if (old && old != picture_ && old != DefaultTexture && old != DefaultSprite && !IsTextureUsed(map_, old)) {
        ForgetEditPicture(old);
        map_.Pictures().Remove(old);
    }
    return Outcome::Done;
}

EditPanelModel::Outcome EditPanelModel::ApplyPicture(Texture* picture) {
    // The picture becomes the panel's current one even if SetKind then refuses to paint it.
    SetPicture(picture);
    // Without a target yet there is nothing to paint.
    if (kind_ == PlainPick || kind_ == PaintPick) return Outcome::Done;
    return SetKind(kind_);
}

Texture* EditPanelModel::MakeScaled() {
    if (!picture_) return nullptr;
    // An already scaled picture is returned as it is, so wrappers are not nested.
    if (dynamic_cast<ScaledTexture*>(picture_)) return picture_;
    auto* scaled = new ScaledTexture;
    scaled->SetTarget(picture_);
    // The prefix leaves the extension intact: "wall.img" becomes "* wall.img" and still passes the
    // check in SetKind. Adding it to the list must come before ApplyPicture, which looks the name
    // up there.
    const std::string name = "* " + pictureName_;
    map_.Pictures().Add(name, scaled);
    ApplyPicture(scaled);
    return scaled;
}

EditPanelModel::Outcome EditPanelModel::ScaleDone() {
    auto* scaled = dynamic_cast<ScaledTexture*>(picture_);
    // Only a wrapper that does not scale is replaced by its target; applying the target lets
    // SetKind remove the wrapper once no surface uses it.
    if (!scaled || scaled->IsScaled() || !scaled->GetTarget()) return Outcome::Done;
    return ApplyPicture(scaled->GetTarget());
}

EditPanelModel::Controls EditPanelModel::GetControls() const {
    Controls c;
    auto num = [](int v) { return std::to_string(v); };
    c.light = BarOf(1, 10, 512, 0);
    if (IsWallPart() && wall_) {
        c.x = BarOf(1, 50, 2048, wall_->offsetX);
        c.y = BarOf(1, 50, 2048, wall_->offsetY);
        c.light = BarOf(1, 10, 512, wall_->light);
        c.buttonsShown = true;
        // A wall with a room on only one side gets an empty caption; the caret marks a middle that
        // is switched on.
        c.button10 = !(wall_->front && wall_->back) ? "" : (wall_->flags & WallMiddleDrawn) ? "^Middle" : "Middle";
        c.button11 = (wall_->flags & WallPegged) ? "UnLock" : "Lock";
        c.button9 = "Reverse";
        // Read back from the bar, so the label shows the limited value: an offset of 1500 gives
        // position 2048 and the label 1024.
        c.labelX = "X-Offset:  " + num(c.x.position - 1024);
        c.labelY = "Y-Offset:  " + num(c.y.position - 1024);
    } else if (IsRoomSurface() && room_) {
        const bool floor = kind_ == FloorKind;
        // The bar shows only the coarse part, from -2048 to 2048; the label below takes the full
        // height from the room.
        c.x = floor ? BarOf(16, 64, 4096, coarseBase_) : BarOf(20, 200, 4096, coarseBase_);
        c.y = BarOf(1, 10, 512, fine_);
        c.light = BarOf(1, 10, 512, floor ? room_->floorLight : room_->ceilingLight);
        c.buttonsShown = true;
        c.button10 = "Middle";
        c.button11 = "Edit";
        c.button9 = floor ? "Ceil" : "Floor";
        c.labelX = (floor ? "Y-Floor:  " : "Y-Ceil:  ") + num(floor ? room_->floorHeight : room_->ceilingHeight);
        c.labelY = "Fine adjust:";
    } else {
        c.x = BarOf(1, 50, 2048, 0);
        c.y = BarOf(1, 50, 2048, 0);
        if (kind_ == ThingKind && thing_) c.light = BarOf(1, 10, 512, thing_->light);
    }
    if (c.buttonsShown) c.openShown = IsElevator(FrontRoom()) || IsElevator(BackRoom()) || IsElevator(room_);
    c.labelLight = "Lightlevel:  " + num(c.light.position - 256);
    return c;
}

void EditPanelModel::WriteHeight(int32_t h) {
    if (kind_ == FloorKind) {
        room_->floorHeight = h;
        // An elevator also keeps a rest height, which has to follow the edited height. The floor
        // updates it only for an FElevator, the ceiling only for a CElevator.
        if (auto* e = dynamic_cast<FElevator*>(room_)) e->restHeight = h;
    } else {
        room_->ceilingHeight = h;
        if (auto* e = dynamic_cast<CElevator*>(room_)) e->restHeight = h;
    }
}

void EditPanelModel::Scroll(Bar bar, int position) {
    if (busy_) return;
    const Controls c = GetControls();
    const BarSetup& b = bar == BarX ? c.x : bar == BarY ? c.y : c.light;
    // Turns the position back into a signed value: 1124 of 2048 means 100. Positions outside the
    // bar are limited first.
    const int value = std::clamp(position, 0, b.range) - b.range / 2;
    if (IsWallPart() && wall_) {
        (bar == BarX ? wall_->offsetX : bar == BarY ? wall_->offsetY : wall_->light) = value;
    } else if (IsRoomSurface() && room_) {
        if (bar == BarLight) {
            (kind_ == FloorKind ? room_->floorLight : room_->ceilingLight) = value;
        } else {
            (bar == BarX ? coarseBase_ : fine_) = value;
            // Either bar replaces just its own part, so moving the fine bar keeps the coarse
            // setting and the reverse.
            WriteHeight(coarseBase_ + fine_);
        }
    } else if (kind_ == ThingKind && thing_ && bar == BarLight) {
        thing_->light = value;
    } else {
        // A bar without a matching target must not mark the sub-map as modified.
        return;
    }
    Changed();
}

EditPanelModel::MenuState EditPanelModel::GetMenuState(int id) const {
    if (kind_ == ThingKind || !wall_) return {};
    Room* f = FrontRoom();
    Room* b = BackRoom();
    switch (id) {
    case MenuLeftCeil:
    case MenuLeftFloor:
    case MenuLeftRoom: return {f != nullptr, false};
    case MenuRightCeil:
    case MenuRightFloor:
    case MenuRightRoom: return {b != nullptr, false};
    // An upper part can be chosen only where the ceilings of the two rooms differ, for example 128
    // and 96; the lower part follows the same rule for floors.
    case MenuUpper: return {f && b && f->ceilingHeight != b->ceilingHeight, false};
    case MenuLower: return {f && b && f->floorHeight != b->floorHeight, false};
    case MenuMiddle: return {(wall_->flags & WallMiddleDrawn) != 0, false};
    case MenuReverse: return {true, (wall_->flags & WallMirrored) != 0};
    case MenuLocked: return {true, (wall_->flags & WallPegged) != 0};
    case MenuToggleMiddle:
    case MenuRoomLight:
    case MenuWallEffects:
    case MenuRoomEffects: return {true, false};
    default: return {};
    }
}

EditPanelModel::Outcome EditPanelModel::MenuCommand(int id) {
    // Checks the enabled state again, so a command for a missing room or an absent wall part does
    // nothing even if it is sent anyway.
    if (kind_ == ThingKind || !wall_ || !GetMenuState(id).enabled) return Outcome::Done;
    switch (id) {
    case MenuLeftCeil: return Choose(Target::FrontCeil);
    case MenuRightCeil: return Choose(Target::BackCeil);
    case MenuUpper: return Choose(Target::Upper);
    case MenuMiddle: return Choose(Target::Middle);
    case MenuLower: return Choose(Target::Lower);
    case MenuLeftFloor: return Choose(Target::FrontFloor);
    case MenuRightFloor: return Choose(Target::BackFloor);
    case MenuToggleMiddle:
        if (wall_->front && wall_->back) {
            wall_->flags ^= WallMiddleDrawn;
            // Switching the middle off also resets its texture to the default, so switching it on
            // again does not bring the former picture back.
            if (!(wall_->flags & WallMiddleDrawn) && wall_->middle != DefaultTexture) wall_->middle = DefaultTexture;
            Changed();
        }
        return Outcome::Done;
    case MenuReverse: wall_->flags ^= WallMirrored, Changed(); return Outcome::Done;
    case MenuLocked: wall_->flags ^= WallPegged, Changed(); return Outcome::Done;
    default: return Outcome::Done;
    }
}

EditPanelModel::Outcome EditPanelModel::ToggleMiddle() {
    if (IsWallPart() && wall_) return MenuCommand(MenuToggleMiddle);
    // Goes directly to Choose, so the WallMiddleDrawn test of the menu does not apply when coming
    // from a floor or ceiling.
    if (IsRoomSurface() && wall_) return Choose(Target::Middle);
    return Outcome::Done;
}

void EditPanelModel::ToggleLock() {
    if (IsWallPart() && wall_) MenuCommand(MenuLocked);
}

void EditPanelModel::ReverseOrFlip() {
    if (IsWallPart() && wall_) {
        MenuCommand(MenuReverse);
    } else if (IsRoomSurface() && room_) {
        // When both sides of the wall share one room, it counts as the front room.
        const bool front = room_ == FrontRoom();
        const bool floor = kind_ == FloorKind;
        const int oldKind = kind_;
        // Switching surfaces of one room only moves the target; no picture is painted.
        kind_ = PlainPick;
        Target t = floor ? (front ? Target::FrontCeil : Target::BackCeil) : (front ? Target::FrontFloor : Target::BackFloor);
        // Choosing in PlainPick mode loads the other surface's picture, so the current one is put
        // back afterwards. If the switch is not possible, the old kind returns.
        Texture* const keep = picture_;
        if (!wall_ || Choose(t) != Outcome::Done) kind_ = oldKind;
        SetPicture(keep);
    }
}

void EditPanelModel::Open() {
    Elevator* e = nullptr;
    // The room being edited has priority when it is an elevator, then the front room, then the
    // back room; just one of them is toggled.
    if (IsRoomSurface()) e = dynamic_cast<Elevator*>(room_);
    if (!e) e = dynamic_cast<Elevator*>(FrontRoom());
    if (!e) e = dynamic_cast<Elevator*>(BackRoom());
    if (!e) return;
    e->ToggleEnd();
    Changed();
}

void EditPanelModel::SetRoomLight(int light) {
    if (!room_) return;
    room_->light = light;
    Changed();
}

void EditPanelModel::Clear() {
    wall_ = nullptr;
    room_ = nullptr;
    thing_ = nullptr;
    kind_ = PlainPick;
    caption_.clear();
    SetPicture(nullptr);
}

// Called for an object that goes away or is replaced; only pointers are compared. A replacement of
// a fitting type takes over the place, otherwise the target is dropped along with kind and caption
// if it depended on the object.
void EditPanelModel::Forget(const GameObj* object, GameObj* replacement) {
    // A null object would match the members that are not set and wrongly drop the target.
    if (!object) return;
    auto lose = [this](bool kindGoes) {
        if (!kindGoes) return;
        kind_ = PlainPick;
        caption_.clear();
    };
    if (object == wall_) {
        // Tests the exact type like SetTarget, so a replacement of a derived class counts as a
        // loss.
        if (replacement && typeid(*replacement) == typeid(StdWall)) {
            wall_ = static_cast<StdWall*>(replacement);
        } else {
            // Every target but a thing hangs on the wall.
            wall_ = nullptr;
            room_ = nullptr;
            lose(kind_ != ThingKind);
        }
    }
    if (object == room_) {
        room_ = dynamic_cast<Room*>(replacement);
        // Losing the room ends the target only when a floor or ceiling is being edited; a wall
        // part stays selected.
        lose(!room_ && IsRoomSurface());
    }
    if (object == thing_) {
        thing_ = dynamic_cast<Thing*>(replacement);
        lose(!thing_ && kind_ == ThingKind);
    }
}

void EditPanelModel::ForgetPicture(const Texture* picture) {
    // Only the current picture is cleared; the target and its kind stay, so another picture can
    // still be applied.
    if (picture && picture_ == picture) SetPicture(nullptr);
}

void ForgetEditPicture(const Texture* picture) {
    for (EditPanelModel* m : LiveModels()) m->ForgetPicture(picture);
}

void ClearEditPanels() {
    for (EditPanelModel* m : LiveModels()) m->Clear();
}
