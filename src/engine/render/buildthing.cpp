// BuildTable of decorations: one upright sprite record per visible thing.
#include <algorithm>

#include "engine/combat/missilelock.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/pictures/sprite.h"
#include "engine/render/build.h"
#include "engine/render/camera.h"
#include "engine/render/drawtable.h"
#include "engine/render/framerenderer.h"
#include "engine/render/view.h"
#include "foundation/frame.h"

namespace {

// The sprite record of a thing, inserted into the draw table; none when
// nothing of it is visible.
const DrawObj* EnterSprite(Decoration* t) {
    if (!t || !t->sprite) return nullptr;
    SpriteAnim anim;
    anim.animCounter = t->animCounter;
    anim.state = t->state;
    anim.heading = t->heading;
    anim.viewerHeading = TheCamera.viewAngle;
    anim.frameTime = TheFrameSteps.FrameTime ? static_cast<uint32_t>(*TheFrameSteps.FrameTime) : 0;
    Sprite* frame = t->sprite->FrameFor(anim);
    // The counter is stored before the visibility tests, so whatever FrameFor did to it is kept
    // even when no sprite is drawn.
    t->animCounter = anim.animCounter;
    if (!frame || frame->width <= 0 || frame->height <= 0 || !frame->pixels) return nullptr;

    int32_t X, Z;
    if (!ViewTransformPoint(X, Z, t->x >> 16, t->z >> 16)) return nullptr;
    ViewSegment span;
    // Half the width in 16.16: a 64 wide frame gives 2097152, which is 32 units. The sums are made
    // in 64 bits and clamped so a far-off X cannot overflow.
    const int64_t half = int64_t(frame->width) * 0x8000;
    span.X1 = static_cast<int32_t>(std::clamp<int64_t>(X - half, INT32_MIN, INT32_MAX));
    span.X2 = static_cast<int32_t>(std::clamp<int64_t>(X + half, INT32_MIN, INT32_MAX));
    // The sprite stands parallel to the screen, so both ends share one depth.
    span.Z1 = span.Z2 = Z;
    span.invSlope = ParallelInvSlope;
    span.relAngle = 256;
    ViewSegment clipped;
    if (!ClipSegmentToView(clipped, span)) return nullptr;
    int32_t px1, px2;
    ProjectSegmentX(px1, px2, clipped);
    // First rounds up and last is the final column before the right edge: px1 of 2.5 and px2 of
    // 6.0 give columns 3 to 5.
    const int32_t first = static_cast<int32_t>((int64_t(px1) + 0xFFFF) >> 16);
    const int32_t last = static_cast<int32_t>((int64_t(px2) - 1) >> 16);
    if (first > last || last < ViewWindow.left || first > ViewWindow.right) return nullptr;

    DrawObj* d = TheObjPool.Take();
    if (!d) return nullptr;
    d->flags = DrawFlag::SpritePiece | DrawFlag::Middle | (anim.mirror & DrawFlag::Mirrored);
    d->object = t;
    d->room = t->room;
    d->relAngle = 256;
    d->firstColumn = d->column = std::max(first, ViewWindow.left);
    d->lastColumn = std::min(last, ViewWindow.right);
    d->X1 = span.X1;
    d->X2 = span.X2;
    d->Z1 = d->Z2 = d->depth = Z;
    d->depth8 = Z >> 8;
    // A scale of 65536 leaves Z >> 8 unchanged and 32768 halves it; the lower clamp keeps the
    // result from reaching zero.
    d->spriteScale = static_cast<int32_t>(std::clamp<int64_t>((int64_t(Z >> 8) * t->scale) >> 16, 1, INT32_MAX));
    const int32_t y = t->y >> 16;
    int32_t r2, step;
    // The odd row goes below the centre: height 5 at y 100 spans 97 to 102. With equal depths at
    // both ends one row serves the whole width, so r2 and step are dropped.
    ProjectHeights(d->rows[MiddleBottom], r2, step, clipped, px2 - px1, y - (frame->height + 1) / 2);
    ProjectHeights(d->rows[MiddleTop], r2, step, clipped, px2 - px1, y + frame->height / 2);
    // A sprite has no lower or upper step, so the outer rows equal the middle part's.
    d->rows[LowerBottom] = d->rows[MiddleBottom];
    d->rows[UpperTop] = d->rows[MiddleTop];
    d->light = (t->room ? t->room->light : 0) + t->light;
    d->middle = {0, frame, WallRoutine(*frame)};
    d->drawRoutine = PartRoutine(d->flags);
    if (!CurrentDrawTable->InsertSprite(d)) {
        // A record the table refused goes back to the pool, and the null result also keeps the
        // actor out of the lock test.
        TheObjPool.GiveBack(d);
        return nullptr;
    }
    return d;
}

}  // namespace

void BuildDecorationTable(GameObj* obj, void*) { EnterSprite(static_cast<Decoration*>(obj)); }

void BuildActorTable(GameObj* obj, void*) {
    auto* t = static_cast<Decoration*>(obj);
    const DrawObj* d = EnterSprite(t);
    // Projectiles are drawn like other actors but are not offered as lock targets.
    if (!d || (t->role & Thing::Projectile)) return;
    // An actor under the crosshair: the view window's middle column and the
    // centre row fall within its sprite.
    const int32_t middle = (ViewWindow.left + ViewWindow.right) / 2;
    if (middle < d->firstColumn || middle > d->lastColumn) return;
    // Rows are 16.16, so the shift gives whole rows to compare with centreRow.
    const int32_t bottom = d->rows[MiddleBottom] >> 16, top = d->rows[MiddleTop] >> 16;
    if (TheCamera.centreRow < bottom || TheCamera.centreRow > top) return;
    ConsiderLockTarget(t, d->depth);
}
