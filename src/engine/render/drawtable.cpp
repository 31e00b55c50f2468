#include "engine/render/drawtable.h"

#include <algorithm>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/game/clock.h"
#include "engine/render/rendervars.h"
#include "foundation/fixed.h"
#include "foundation/frame.h"

namespace {

enum InsertKind { Solid, Transparent, Portal };

// DepthAtColumn, inline for the column sweep.
inline int32_t DepthAt(const DrawObj& d, int32_t x) {
    const int64_t div = int64_t(ColumnOffsets[static_cast<size_t>(x)]) - d.invSlope;
    if (div == 0) return std::max(std::min(d.Z1, d.Z2), int32_t(0x100000));
    return Saturate32(d.lineConst / div);
}

// Moves the record's four rows one column on, each held to the 32-bit range
// as Saturate32(int64_t(row) + step) would: a sum overflows exactly when
// row and step have one sign and the wrapped sum the other, and then goes
// to the end of the range on the step's side.
inline void StepRows(DrawObj& o) {
#if defined(__SSE2__)
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o.rows));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o.rowSteps));
    const __m128i sum = _mm_add_epi32(r, s);
    const __m128i over = _mm_srai_epi32(_mm_andnot_si128(_mm_xor_si128(r, s), _mm_xor_si128(r, sum)), 31);
    const __m128i end = _mm_xor_si128(_mm_srai_epi32(s, 31), _mm_set1_epi32(INT32_MAX));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o.rows),
                     _mm_or_si128(_mm_and_si128(over, end), _mm_andnot_si128(over, sum)));
#else
    for (int i = 0; i < 4; ++i) o.rows[i] = Saturate32(int64_t(o.rows[i]) + o.rowSteps[i]);
#endif
}

void DrawNoParts(DrawObj&) {}

// The first and last whole rows of a record's middle band.
int32_t BandLow(const DrawObj& o) { return static_cast<int32_t>((int64_t(o.rows[MiddleBottom]) + 0xFFFF) >> 16); }
int32_t BandHigh(const DrawObj& o) { return static_cast<int32_t>((int64_t(o.rows[MiddleTop]) - 1) >> 16); }

// Portal routine K draws portal view K + 1; where that view cannot be drawn
// the part shows its own picture.
template <int K>
void PortalRoutine(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    if (DrawTables[K + 1].DrawPortalColumn(d, rowFrom, rowTo)) return;
    const int32_t detail = std::clamp(Detail, int32_t(0), int32_t(3));
    t.Draw(DrawingSurfacePart ? 4 + detail : detail, d, value, rowFrom, rowTo);
}

// An unclipped end (X1, Z1) or (X2, Z2) as one word: equal words are equal
// points.
uint64_t EndKey(int32_t x, int32_t z) {
    return (uint64_t(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

// Whether two records in the column sweep have an unclipped end in common.
// Asked for every neighbouring pair of walls in every column: four word
// comparisons without branches.
bool SharesEnd(const DrawObj& a, const DrawObj& b) {
    return (a.end1 == b.end1) | (a.end1 == b.end2) | (a.end2 == b.end1) | (a.end2 == b.end2);
}

// Walls that meet at an end are equally deep there, and their depths in the
// column next to it (each rounded from its own line) differ by less than
// their rounding: the order taken from them may put a farther wall first,
// whose band then hides the nearer wall's steps in that column. Here the
// column's ray is met with both lines exactly instead: the ray t (rx, rz)
// meets the line through E along u at t = cross(E, u) / cross(r, u). A ray
// through the shared end itself meets both there; the order is then the one
// just beside it, on the side the records extend to (both start or both end
// in this column). -1 when a is met first, 1 when b is, 0 when it cannot
// tell (the ray runs along a line, or the lines are one).
[[gnu::noinline]] int OrderAtSharedEnd(const DrawObj& a, const DrawObj& b, int32_t x) {
    auto order = [&](__int128 rx, __int128 rz) {
        auto meet = [&](const DrawObj& d, __int128& num, __int128& den) {
            const __int128 ux = int64_t(d.X2) - d.X1, uz = int64_t(d.Z2) - d.Z1;
            num = __int128(d.X1) * uz - __int128(d.Z1) * ux;
            den = rx * uz - rz * ux;
        };
        __int128 na, da, nb, db;
        meet(a, na, da);
        meet(b, nb, db);
        if (da == 0 || db == 0) return 0;
        // na / da < nb / db, both sides multiplied by da db.
        __int128 lhs = na * db, rhs = nb * da;
        if ((da < 0) != (db < 0)) std::swap(lhs, rhs);
        return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
    };
    // A record's first or last column is taken from its end's column
    // truncated: the column's ray may pass a hair beside the shared end,
    // missing both segments, where their lines' order is the reverse of
    // theirs. Then the order is the one just past the end, on their side.
    const int32_t vx = (a.end1 == b.end1 || a.end1 == b.end2) ? a.X1 : a.X2;
    const int32_t vz = (a.end1 == b.end1 || a.end1 == b.end2) ? a.Z1 : a.Z2;
    const bool aFromEnd1 = a.X1 == vx && a.Z1 == vz, bFromEnd1 = b.X1 == vx && b.Z1 == vz;
    const int32_t awx = aFromEnd1 ? a.X2 : a.X1, awz = aFromEnd1 ? a.Z2 : a.Z1;
    const int32_t bwx = bFromEnd1 ? b.X2 : b.X1, bwz = bFromEnd1 ? b.Z2 : b.Z1;
    // Below 0 when the point lies right of the ray (a larger column).
    const auto side = [&](int32_t px, int32_t pz) {
        const __int128 c = __int128(x - 160) * pz - __int128(256) * px;
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    const int sv = side(vx, vz);
    if (vz > 0 && awz > 0 && bwz > 0 && sv != 0 && side(awx, awz) == sv && side(bwx, bwz) == sv)
        return order(__int128(x - 160) * 16 + (sv < 0 ? 1 : -1), 256 * 16);
    if (const int o = order(x - 160, 256)) return o;
    // A sixteenth of a column to the side the records extend to.
    const int32_t towards = a.lastColumn > x || b.lastColumn > x ? 1 : (a.firstColumn < x || b.firstColumn < x ? -1 : 0);
    if (towards == 0) return 0;
    return order(__int128(x - 160) * 16 + towards, 256 * 16);
}

}  // namespace

void InstallPortalRoutines() {
    PortalDraw = {{PortalRoutine<0>, PortalRoutine<1>, PortalRoutine<2>, PortalRoutine<3>, PortalRoutine<4>,
                   PortalRoutine<5>, PortalRoutine<6>}};
}

int32_t DepthAtColumn(const DrawObj& d, int32_t x) { return DepthAt(d, x); }

DrawTable::DrawTable() {
    for (DrawObj* s : {&head_, &tail_}) {
        s->flags = DrawFlag::Sentinel | DrawFlag::Closes;
        s->drawRoutine = DrawNoParts;
    }
    head_.depth = INT32_MIN;
    tail_.depth = INT32_MAX;
    holeHead_.first = holeHead_.last = INT32_MIN;
    holeTail_.first = holeTail_.last = INT32_MAX;
    head_.farther = &tail_;
    tail_.nearer = &head_;
    holeHead_.next = &holeTail_;
    holeTail_.prev = &holeHead_;
}

void DrawTable::Reset(int32_t first, int32_t last) {
    std::fill(std::begin(lists_), std::end(lists_), nullptr);
    for (DrawObj* s : {&head_, &tail_}) {
        s->rows[LowerBottom] = s->rows[MiddleBottom] = IntToFixed(ViewWindow.bottom);
        s->rows[MiddleTop] = s->rows[UpperTop] = IntToFixed(ViewWindow.top);
    }
    head_.farther = &tail_;
    tail_.nearer = &head_;
    stop_ = nullptr;
    drawn_ = false;
    while (holeHead_.next != &holeTail_) {
        Hole* h = holeHead_.next;
        holeHead_.next = h->next;
        TheHolePool.GiveBack(h);
    }
    holeTail_.prev = &holeHead_;
    first = std::max(first, ViewWindow.left);
    last = std::min(last, ViewWindow.right);
    if (first > last) return;
    Hole* h = TheHolePool.Take();
    if (!h) return;
    h->first = first;
    h->last = last;
    h->prev = &holeHead_;
    h->next = &holeTail_;
    holeHead_.next = holeTail_.prev = h;
}

void DrawTable::Clear() {
    TheObjPool.Reset();
    TheObjPtrPool.Reset();
    Reset(ViewWindow.left, ViewWindow.right);
}

void DrawTable::ClearPortal(int32_t first, int32_t last) { Reset(first, last); }

bool DrawTable::ColumnOpen(int32_t x) const {
    for (const Hole* h = holeHead_.next; h != &holeTail_; h = h->next)
        if (x >= h->first && x <= h->last) return true;
    return false;
}

bool DrawTable::RangeOpen(int32_t first, int32_t last) const {
    for (const Hole* h = holeHead_.next; h != &holeTail_; h = h->next)
        if (h->last >= first) return h->first <= last;
    return false;
}

void DrawTable::Push(int32_t column, uint32_t kind, DrawObj* d) {
    ObjPtr* p = TheObjPtrPool.Take();
    p->kind = kind;
    p->object = d;
    p->next = lists_[column];
    lists_[column] = p;
}

template <int Kind>
int DrawTable::Insert(DrawObj* d, int32_t nearestDepth, uint32_t portalCode) {
    const int32_t a = d->firstColumn, b = d->lastColumn;
    if (a > b) return 0;
    Hole* h = holeHead_.next;
    while (h != &holeTail_ && h->last < a) h = h->next;
    if (h == &holeTail_ || b < h->first) return 0;
    size_t runs = 0;
    for (const Hole* g = h; g != &holeTail_ && g->first <= b; g = g->next) ++runs;
    if (!TheObjPtrPool.Has(2 * runs)) {
        TheObjPtrPool.Refused();
        return 0;
    }
    if (Kind == Solid && runs == 1 && a > h->first && b < h->last && TheHolePool.Free() == 0) {
        TheHolePool.Refused();
        return 0;
    }
    for (Hole* g = h; g != &holeTail_ && g->first <= b;) {
        Hole* next = g->next;
        const int32_t f = std::max(a, g->first), l = std::min(b, g->last);
        Push(f, ObjPtr::Start, d);
        Push(l + 1, ObjPtr::End, d);
        if constexpr (Kind == Portal) {
            if (PortalRunSink) PortalRunSink(f, l + 1, portalCode, nearestDepth);
        }
        if constexpr (Kind == Solid) {
            if (f > g->first && l < g->last) {
                Hole* n = TheHolePool.Take();  // checked above
                n->first = l + 1;
                n->last = g->last;
                g->last = f - 1;
                n->prev = g;
                n->next = next;
                next->prev = n;
                g->next = n;
            } else if (f == g->first && l == g->last) {
                g->prev->next = next;
                next->prev = g->prev;
                TheHolePool.GiveBack(g);
            } else if (f == g->first) {
                g->first = l + 1;
            } else {
                g->last = f - 1;
            }
        }
        g = next;
    }
    return 1;
}

int DrawTable::InsertSolid(DrawObj* d) { return Insert<Solid>(d, 0, 0); }
int DrawTable::InsertTransparent(DrawObj* d) { return Insert<Transparent>(d, 0, 0); }
int DrawTable::InsertPortal(DrawObj* d, int32_t nearestDepth, uint32_t portalCode) {
    return Insert<Portal>(d, nearestDepth, portalCode);
}

int DrawTable::InsertSprite(DrawObj* d) {
    const int32_t a = std::max(d->firstColumn, ViewWindow.left), b = std::min(d->lastColumn, ViewWindow.right);
    if (a > b) return 0;
    if (!TheObjPtrPool.Has(2)) {
        TheObjPtrPool.Refused();
        return 0;
    }
    Push(a, ObjPtr::Start, d);
    Push(b + 1, ObjPtr::End, d);
    return 1;
}

int DrawTable::InsertLoose(DrawObj* d, const int32_t (*loose)[2], int count) {
    const int32_t a = d->firstColumn, b = d->lastColumn;
    const bool solid = d->flags & DrawFlag::Closes;
    int entered = 0;
    auto normal = [&](int32_t f, int32_t l) {
        if (f > l) return;
        d->firstColumn = f;
        d->lastColumn = l;
        entered |= solid ? Insert<Solid>(d, 0, 0) : Insert<Transparent>(d, 0, 0);
    };
    int32_t from = a;
    for (int i = 0; i < count; ++i) {
        const int32_t f = std::max({loose[i][0], from, ViewWindow.left});
        const int32_t l = std::min({loose[i][1], b, ViewWindow.right});
        if (f > l) continue;
        normal(from, f - 1);
        if (TheObjPtrPool.Has(2)) {
            Push(f, ObjPtr::Start, d);
            Push(l + 1, ObjPtr::End, d);
            entered = 1;
        } else {
            TheObjPtrPool.Refused();
        }
        from = l + 1;
    }
    normal(from, b);
    d->firstColumn = a;
    d->lastColumn = b;
    return entered;
}

namespace {

// X1 (Z2 - Z1) - Z1 (X2 - X1) = X1 Z2 - Z1 X2 of the record's line. Each
// product is at most 2^62 in size and they can be that large together only
// with one sign, so the difference always fits 64 bits.
int64_t LineCross(const DrawObj& d) { return int64_t(d.X1) * d.Z2 - int64_t(d.Z1) * d.X2; }

// How many more columns a quantity that changes by `slope` a column keeps
// its sign without passing zero (at most a frame's width).
int32_t ColumnsKept(int64_t g, int64_t slope) {
    if (slope == 0 || (g > 0) == (slope > 0)) return FrameWidth;
    const uint64_t n = (g > 0 ? uint64_t(g) : 0 - uint64_t(g)) - 1;
    const uint64_t d = slope > 0 ? uint64_t(slope) : 0 - uint64_t(slope);
    const uint64_t k = n / d;
    return k < uint64_t(FrameWidth) ? static_cast<int32_t>(k) : FrameWidth;
}

// The same for a wide quantity, rounded down where it takes the top bits
// only: a shorter answer is never wrong.
int32_t ColumnsKeptWide(__int128 g, __int128 slope) {
    if (slope == 0 || (g > 0) == (slope > 0)) return FrameWidth;
    using U = unsigned __int128;
    const U n = (g > 0 ? U(g) : U(0) - U(g)) - 1;
    const U d = slope > 0 ? U(slope) : U(0) - U(slope);
    if (n / FrameWidth >= d) return FrameWidth;
    // Now n < FrameWidth d: with d shifted below 2^54, n fits 64 bits.
    const uint64_t high = uint64_t(d >> 64), low = uint64_t(d);
    const int bits = high ? 128 - __builtin_clzll(high) : low ? 64 - __builtin_clzll(low) : 0;
    const int shift = bits > 54 ? bits - 54 : 0;
    const uint64_t k = shift == 0 ? uint64_t(n) / low : uint64_t(n >> shift) / (uint64_t(d >> shift) + 1);
    return k < uint64_t(FrameWidth) ? static_cast<int32_t>(k) : FrameWidth;
}

// OrderAtSharedEnd with the lines' crosses kept in the records: the
// column's own ray decides with one product a side; the rare rays along a
// line or through the shared end take the full test. `kept` says for how
// many more columns the answer stays the same: the two denominators and the
// difference of the products change by a constant from column to column,
// and the answer can change only where one of them changes sign.
int OrderAtSharedEndFast(const DrawObj& a, const DrawObj& b, int32_t x, int32_t& kept) {
    kept = 0;
    // Only in a record's first or last column may the ray pass beside the ends.
    if (x == a.firstColumn || x == a.lastColumn || x == b.firstColumn || x == b.lastColumn)
        return OrderAtSharedEnd(a, b, x);
    const int64_t rx = x - 160;
    const int64_t uza = int64_t(a.Z2) - a.Z1, uzb = int64_t(b.Z2) - b.Z1;
    // Each term is below 2^41: the denominators need no wide arithmetic.
    const int64_t da = rx * uza - 256 * (int64_t(a.X2) - a.X1);
    const int64_t db = rx * uzb - 256 * (int64_t(b.X2) - b.X1);
    if (da == 0 || db == 0) return OrderAtSharedEnd(a, b, x);
    const __int128 lhs = __int128(a.lineCross) * db, rhs = __int128(b.lineCross) * da;
    if (lhs == rhs) return OrderAtSharedEnd(a, b, x);
    const bool mixed = (da < 0) != (db < 0);
    kept = std::min({ColumnsKept(da, uza), ColumnsKept(db, uzb),
                     ColumnsKeptWide(lhs - rhs, __int128(a.lineCross) * uzb - __int128(b.lineCross) * uza)});
    return (lhs < rhs) != mixed ? -1 : 1;
}

// Whether a is nearer than b in column x.
inline bool Nearer(const DrawObj& a, const DrawObj& b, int32_t x) {
    constexpr uint32_t Wall = DrawFlag::WallPiece;
    if ((a.flags & Wall) && (b.flags & Wall) && SharesEnd(a, b)) {
        int32_t kept;
        if (const int order = OrderAtSharedEndFast(a, b, x, kept)) return order < 0;
    }
    return a.depth < b.depth;
}

// Nearer for the sweep's pass, where a's nearer neighbour b is mostly the
// one of the column before: the shared-end answer is kept in a for as many
// columns as it is known to hold.
inline bool NearerThanNeighbour(DrawObj& a, const DrawObj& b, int32_t x) {
    if (a.orderWith == &b && x <= a.orderUntil) return a.orderNearer;
    constexpr uint32_t Wall = DrawFlag::WallPiece;
    if ((a.flags & Wall) && (b.flags & Wall) && SharesEnd(a, b)) {
        int32_t kept;
        if (const int order = OrderAtSharedEndFast(a, b, x, kept)) {
            a.orderWith = kept > 0 ? &b : nullptr;
            a.orderUntil = x + kept;
            a.orderNearer = order < 0;
            return order < 0;
        }
    }
    return a.depth < b.depth;
}

}  // namespace

void DrawTable::Link(DrawObj* d, int32_t x) {
    DrawObj* o = head_.farther;
    while (Nearer(*o, *d, x)) o = o->farther;  // the tail is never nearer
    d->farther = o;
    d->nearer = o->nearer;
    o->nearer->farther = d;
    o->nearer = d;
}

void DrawTable::Unlink(DrawObj* d) {
    d->nearer->farther = d->farther;
    d->farther->nearer = d->nearer;
    d->nearer = d->farther = nullptr;
}

void DrawTable::StepColumn(int32_t x) {
    if (x < 0 || x >= FrameWidth) return;
    ObjPtr* list = lists_[x];
    for (ObjPtr* p = list; p; p = p->next)
        if (p->kind == ObjPtr::End && p->object->nearer) Unlink(p->object);

    // Every active record moves one column on; one bubble pass keeps the
    // list ordered by depth, carrying a farther record on past nearer ones.
    DrawObj* prev = nullptr;
    for (DrawObj* o = head_.farther; o != &tail_;) {
        DrawObj* next = o->farther;
        StepRows(*o);
        ++o->column;
        if (o->Z1 != o->Z2) o->depth = DepthAt(*o, x);
        if (prev && NearerThanNeighbour(*o, *prev, x)) {
            DrawObj* a = prev->nearer;
            a->farther = o;
            o->nearer = a;
            o->farther = prev;
            prev->nearer = o;
            prev->farther = next;
            next->nearer = prev;
        } else {
            prev = o;
        }
        o = next;
    }

    for (ObjPtr* p = list; p; p = p->next) {
        if (p->kind != ObjPtr::Start) continue;
        DrawObj* o = p->object;
        if (o->nearer) Unlink(o);  // never active twice
        if (o->column != x) {
            const int64_t n = int64_t(x) - o->column;
            o->rows[MiddleBottom] = Saturate32(o->rows[MiddleBottom] + n * o->rowSteps[MiddleBottom]);
            o->rows[MiddleTop] = Saturate32(o->rows[MiddleTop] + n * o->rowSteps[MiddleTop]);
            if (o->flags & DrawFlag::Lower)
                o->rows[LowerBottom] = Saturate32(o->rows[LowerBottom] + n * o->rowSteps[LowerBottom]);
            if (o->flags & DrawFlag::Upper)
                o->rows[UpperTop] = Saturate32(o->rows[UpperTop] + n * o->rowSteps[UpperTop]);
            o->column = x;
        }
        if (o->Z1 != o->Z2) o->depth = DepthAt(*o, x);
        o->depth8 = o->depth >> 8;
        o->lineCross = LineCross(*o);
        o->end1 = EndKey(o->X1, o->Z1);
        o->end2 = EndKey(o->X2, o->Z2);
        o->orderWith = nullptr;
        Link(o, x);
    }
}

void DrawTable::DrawFrom(DrawObj* stop) {
    stop_ = stop;
    for (DrawObj* o = stop; o && o != &head_; o = o->nearer) o->drawRoutine(*o);
    drawn_ = true;
}

void DrawTable::DrawColumn() {
    // No wall piece of the main view is nearer than the eye.
    ClipAndDraw<false>(ViewWindow.bottom, ViewWindow.top, std::numeric_limits<int64_t>::min());
}

bool DrawTable::DrawPortalColumn(const DrawObj& portal, int32_t rowFrom, int32_t rowTo) {
    // A view seen again from inside itself (two portals facing each other)
    // is not drawn a second time.
    if (busy_) return false;
    drawn_ = false;
    stop_ = nullptr;
    const int64_t limit = int64_t(portal.depth) - 70000;
    int32_t lo = static_cast<int32_t>((int64_t(rowFrom) + 0xFFFF) >> 16);
    int32_t hi = static_cast<int32_t>((int64_t(rowTo) - 1) >> 16);
    if (lo > hi || hi < portal.clipBottom || lo > portal.clipTop) return true;
    ClipAndDraw<true>(std::max(lo, portal.clipBottom), std::min(hi, portal.clipTop), limit);
    return true;
}

template <bool PortalView>
void DrawTable::ClipAndDraw(int32_t lo, int32_t hi, int64_t nearLimit) {
    DrawObj* o = head_.farther;
    DrawObj* stop;
    for (;;) {
        if (o == &tail_) {
            o->clipBottom = lo;
            o->clipTop = hi;
            stop = o->nearer;
            break;
        }
        const bool wall = o->flags & DrawFlag::WallPiece;
        if (PortalView && wall && o->depth < nearLimit) {
            // Geometry of the other sub-map between the eye and the portal.
            o->clipTop = -30000;
            o->clipBottom = 30000;
            o = o->farther;
            continue;
        }
        o->clipBottom = lo;
        o->clipTop = hi;
        if (wall) {
            if (!(o->flags & DrawFlag::OpenBelow)) lo = std::max(lo, BandLow(*o));
            if (!(o->flags & DrawFlag::OpenAbove)) hi = std::min(hi, BandHigh(*o));
            if (lo > hi) {
                stop = o;
                break;
            }
        }
        if (o->flags & DrawFlag::Closes) {
            stop = o;
            break;
        }
        o = o->farther;
    }
    busy_ = true;
    DrawFrom(stop);
    busy_ = false;
}

const DrawObj* DrawTable::PickAt(int32_t row, int mode) const {
    if (!drawn_ || !stop_) return nullptr;
    for (const DrawObj* o = head_.farther; o != &tail_; o = o->farther) {
        if (row >= o->clipBottom && row <= o->clipTop) {
            const bool inBand = row >= BandLow(*o) && row <= BandHigh(*o);
            if (!(o->flags & DrawFlag::WallPiece)) {
                if (mode == 3 && inBand) return o;
            } else if (!inBand) {
                return o;
            } else if (o->flags & DrawFlag::Middle) {
                if (mode == 1 || (mode == 2 && o->middle.picture && o->middle.picture->IsOpaque())) return o;
            }
        }
        if ((o->flags & DrawFlag::Closes) || o == stop_) break;
    }
    return nullptr;
}

namespace {

void SweepColumn(DrawTable& main, int32_t x) {
    CurrentColumnOffset = x - 160;
    main.StepColumn(x);
    const int32_t used = std::clamp(PortalTablesUsed, int32_t(0), int32_t(PortalViews));
    for (int32_t k = 1; k <= used; ++k) {
        // A view not drawn in this column has nothing to pick there.
        DrawTables[k].SetDrawn(false);
        DrawTables[k].StepColumn(x);
    }
    main.DrawColumn();
}

}  // namespace

void DrawTable::DrawColumns() {
    if (Detail <= 1) ClearFloorRows(ViewWindow.bottom, ViewWindow.top);
    for (int32_t x = std::max(ViewWindow.left, 0); x <= std::min(ViewWindow.right, FrameWidth - 1); ++x)
        SweepColumn(*this, x);
    ++FrameCounter;
}

void DrawTable::DrawColumnsAndPick(DrawObj& out, int32_t px, int32_t py, int mode) {
    out = DrawObj{};
    if (Detail <= 1) ClearFloorRows(ViewWindow.bottom, ViewWindow.top);
    for (int32_t x = std::max(ViewWindow.left, 0); x <= std::min(ViewWindow.right, FrameWidth - 1); ++x) {
        SweepColumn(*this, x);
        if (x != px) continue;
        const DrawObj* found = PickAt(py, mode);
        const int32_t used = std::clamp(PortalTablesUsed, int32_t(0), int32_t(PortalViews));
        for (int32_t k = 1; k <= used; ++k)
            if (const DrawObj* p = DrawTables[k].PickAt(py, mode)) found = p;
        if (found) out = *found;
    }
    ++FrameCounter;
}
