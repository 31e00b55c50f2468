// Draw tables: for every screen column, which draw records start and end
// there and which columns are still open; and the column sweep that draws
// the records covering each column from the farthest to the nearest.
//
// The program has eight tables: the eye's view (DrawTables[0]) and one per
// portal view (1..7), whose views are drawn from inside the main view's
// columns.
#pragma once

#include <cstdint>

#include "engine/render/drawobj.h"
#include "engine/render/pools.h"

class DrawTable {
public:
    static constexpr int32_t Columns = 322;  // a record ending at column 319 ends in list 320

    DrawTable();
    DrawTable(const DrawTable&) = delete;
    DrawTable& operator=(const DrawTable&) = delete;

    // The main table: empties the lists, resets the record and link pools and
    // leaves one hole, the view window's columns.
    void Clear();
    // A portal view's table: the same with one hole first..last, without
    // touching the pools.
    void ClearPortal(int32_t first, int32_t last);

    // Each answers 0 when the record was not entered (nothing open in its
    // range, or the pools ran out), else 1. Solid records close the columns
    // they were entered in.
    int InsertSolid(DrawObj* d);
    int InsertTransparent(DrawObj* d);
    // As InsertTransparent, reporting each visible run to the frame renderer.
    int InsertPortal(DrawObj* d, int32_t nearestDepth, uint32_t portalCode);
    // The range clipped to the view window, whatever is open there.
    int InsertSprite(DrawObj* d);
    // A wall piece with `count` (at most 2) runs of loose columns, in
    // increasing order: outside them as InsertSolid or InsertTransparent by
    // the record's Closes flag; in them the record enters every column,
    // open or closed, and closes none, so that the column sweep's depth
    // order alone decides what it hides and what hides it.
    int InsertLoose(DrawObj* d, const int32_t (*loose)[2], int count);

    bool AnyColumnOpen() const { return holeHead_.next != &holeTail_; }
    // Whether column x is still open.
    bool ColumnOpen(int32_t x) const;
    // Whether any column of first..last is still open.
    bool RangeOpen(int32_t first, int32_t last) const;
    // The open runs in column order, for inspection: calls f(first, last).
    template <typename F>
    void ForEachHole(F f) const {
        for (const Hole* h = holeHead_.next; h != &holeTail_; h = h->next) f(h->first, h->last);
    }

    // Brings the active records to column x. A sweep steps its columns in
    // increasing order: what the records keep of their order is for the
    // columns after the one it was found in.
    void StepColumn(int32_t x);
    // Draws the current column of the main view.
    void DrawColumn();
    // Draws this portal view's current column inside the portal record's
    // rows rowFrom..rowTo (16.16). False when the view is being drawn already
    // (two portals that see each other): the caller draws the part itself.
    bool DrawPortalColumn(const DrawObj& portal, int32_t rowFrom, int32_t rowTo);
    // The record under row `row` of the column last drawn (modes 1..3), or none.
    const DrawObj* PickAt(int32_t row, int mode) const;

    // The sweep of the main view over the view window's columns.
    void DrawColumns();
    // The same, copying the record under (x, y) into out (object none when
    // nothing is there).
    void DrawColumnsAndPick(DrawObj& out, int32_t x, int32_t y, int mode);

    // The active records between the sentinels, nearest first.
    DrawObj* Nearest() { return head_.farther; }
    const DrawObj* End() const { return &tail_; }
    bool Drawn() const { return drawn_; }
    void SetDrawn(bool on) { drawn_ = on; }

private:
    template <int Kind>
    int Insert(DrawObj* d, int32_t nearestDepth, uint32_t portalCode);
    void Reset(int32_t first, int32_t last);
    void Push(int32_t column, uint32_t kind, DrawObj* d);
    // Into the active list at column x before the first record not nearer.
    void Link(DrawObj* d, int32_t x);
    void Unlink(DrawObj* d);
    void DrawFrom(DrawObj* stop);
    // Walks the active records of the current column from the nearest,
    // giving each the rows lo..hi still open and closing them behind wall
    // pieces, then draws from the farthest reached. In a portal view, wall
    // pieces nearer than nearLimit (between the eye and the portal) get no
    // rows and close none.
    template <bool PortalView>
    void ClipAndDraw(int32_t lo, int32_t hi, int64_t nearLimit);

    ObjPtr* lists_[Columns] = {};
    DrawObj* stop_ = nullptr;  // the farthest record considered in the last column drawn
    bool busy_ = false;        // drawing a column of this view now
    DrawObj head_, tail_;
    Hole holeHead_, holeTail_;
    bool drawn_ = false;
};

inline constexpr int PortalViews = 7;
extern DrawTable DrawTables[1 + PortalViews];
// The table the BSP walk and the builders enter records into.
extern DrawTable* CurrentDrawTable;
// Portal tables stepped by the sweep (DrawTables[1..PortalTablesUsed]).
extern int32_t PortalTablesUsed;

// The depth of a record at column x from its line (when its ends differ in
// depth): the line's constant over the column's offset less the inverse slope.
int32_t DepthAtColumn(const DrawObj& d, int32_t x);

// DrawParts for the record's part bits: computes the wall's shade row and
// texture column and draws the parts present in this column.
DrawPartsFn PartRoutine(uint32_t flags);
// Whether the part routine running now draws a floor or ceiling (else a
// wall part or sprite); set by the part routines for the portal routines.
extern bool DrawingSurfacePart;
// Brings texColumn to the record's column from its depth.
void UpdateTexColumn(DrawObj& d);
// Called for each visible portal run; set by the frame renderer.
using PortalRunFn = void (*)(int32_t first, int32_t end, uint32_t code, int32_t depth);
extern PortalRunFn PortalRunSink;
// Points the pictures' portal routines at the portal tables: routine k draws
// portal view k + 1.
void InstallPortalRoutines();
