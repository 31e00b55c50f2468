// Drag shapes: while a mouse button is held in the map view, the current
// tool drives one of these. A shape draws its rubber band on the view's
// canvas and commits the edit when the button is released (a new wall,
// moved wall ends, a moved thing, a selection rectangle, moved clipboard
// objects). Only one drag runs at a time.
#pragma once

#include <cstdint>

#include "editcore/viewxform.h"

class MapDraw;
class Thing;

class MapTool {
public:
    virtual ~MapTool() = default;

    // Starts the drag unless one is running: start = last = p, OnBegin (p).
    void Begin(MapPoint p);
    // During a drag: OnMove (p), then last = p.
    void Move(MapPoint p);
    // During a drag: OnEnd, then the drag is over and the canvas gets back
    // the pen and mode it had before the drag.
    void End();

    // The canvas the shapes draw on (none: shapes draw nothing); also ends
    // any drag in progress without committing it.
    static void SetCanvas(MapDraw* dc);
    static bool InProgress() { return inProgress_; }
    // Forgets a drag whose mouse grab was lost: nothing is committed.
    static void Cancel();

    MapPoint start, last;

protected:
    virtual void OnBegin(MapPoint) {}
    virtual void OnMove(MapPoint) {}
    virtual void OnEnd() {}
    static MapDraw* Dc() { return dc_; }

private:
    static MapDraw* dc_;
    static bool inProgress_;
    static MapTool* running_;
};

// A rubber band in invert mode: drawing the figure again erases it; at the
// end the figure is drawn once more normally.
class BoxTool : public MapTool {
protected:
    void OnBegin(MapPoint p) override;
    void OnMove(MapPoint p) override;
    void OnEnd() override;
    virtual void Draw(MapPoint) {}
};

// A new wall from the start to the release point.
class WallDraw : public BoxTool {
protected:
    void OnEnd() override;
    void Draw(MapPoint p) override;
};

// Drags the wall ends at the pressed point, or splits the wall pressed.
class VertexMove : public BoxTool {
protected:
    void OnBegin(MapPoint p) override;
    void OnMove(MapPoint p) override;
    void OnEnd() override;
    void Draw(MapPoint p) override;

private:
    bool active_ = false;
};

// Drags the thing nearest to the pressed point.
class ThingMove : public BoxTool {
protected:
    void OnBegin(MapPoint p) override;
    void OnMove(MapPoint p) override;
    void Draw(MapPoint p) override;

private:
    Thing* thing_ = nullptr;
};

// A click picks the nearest wall; a rectangle adds the wall ends and things
// inside it (right and top edges excluded) to the selection. Its rubber
// band is the box's; the end draws the selection, not the rectangle.
class SelectAdd : public BoxTool {
protected:
    void OnEnd() override;
    void Draw(MapPoint p) override;
};

// Drags the clipboard's objects (only floating ones are drawn).
class MoveSelect : public BoxTool {
protected:
    void OnMove(MapPoint p) override;
    void Draw(MapPoint p) override;
};

// The five shapes, made once by CreateDragShapes.
struct DragShapes {
    VertexMove vertexMove;
    WallDraw wallDraw;
    ThingMove thingMove;
    SelectAdd selectAdd;
    MoveSelect moveSelect;
};
void CreateDragShapes();
DragShapes& Shapes();
