// The drawing tools of the map view: walls, rooms, things, selection and
// moving the clipboard. Each turns the mouse, in map units, into edits
// through the drag shapes and the editing operations.
#pragma once

#include "editcore/basetool.h"

class MapTool;

// A tool that drives a drag shape between a button-down and its button-up.
class DragTool : public BaseTool {
public:
    using BaseTool::BaseTool;
    // The drag in progress, or none.
    MapTool* shape = nullptr;

protected:
    // Ends the drag, forgets it and repaints.
    void EndShape();
};

// Left: draws a wall (CTRL inspects, DELETE deletes the wall). Right:
// drags wall ends, or splits a wall. Points snap to the grid (SHIFT: to the
// nearest wall end).
class WallTool : public DragTool {
public:
    WallTool() : DragTool("Wall Tool", 125, 1, OnToolBar) {}
    void LButtonDown(int32_t x, int32_t z) override;
    void LButtonUp() override { EndShape(); }
    void RButtonDown(int32_t x, int32_t z) override;
    void RButtonUp() override { EndShape(); }
    void MouseMove(int32_t x, int32_t z) override;
};

// Left: selects the loop of walls around the point (CTRL inspects the room
// there). Right: makes a room of the selected walls (MakeRoom).
class RoomTool : public BaseTool {
public:
    RoomTool() : BaseTool("Room Tool", 134, 2, OnToolBar) {}
    void LButtonDown(int32_t x, int32_t z) override;
    void RButtonDown(int32_t x, int32_t z) override;
};

// The selected walls get a room on their recorded sides: a new one, the one
// they share, or a copy when it borders other walls too; DELETE held takes
// it away. The selection is emptied.
void MakeRoom(bool deleteHeld);

// Left: places a thing at the raw point (CTRL inspects, DELETE deletes).
// Right: drags a thing.
class ThingTool : public DragTool {
public:
    ThingTool() : DragTool("Thing Tool", 135, 3, OnToolBar) {}
    void LButtonDown(int32_t x, int32_t z) override;
    void RButtonDown(int32_t x, int32_t z) override;
    void RButtonUp() override { EndShape(); }
    void MouseMove(int32_t x, int32_t z) override;
};

// Left: a click picks a wall, a rectangle adds wall ends and things. Right:
// adds the walls of the room at the point. The only tool that allows Delete.
class SelectTool : public DragTool {
public:
    SelectTool() : DragTool("Select Tool", 136, 0, OnToolBar | AllowsDelete) {}
    void Deactivate() override;
    void LButtonDown(int32_t x, int32_t z) override;
    void LButtonUp() override { EndShape(); }
    void RButtonDown(int32_t x, int32_t z) override;
    void MouseMove(int32_t x, int32_t z) override;
};

// Left: drags the clipboard's objects on the grid.
class MoveTool : public DragTool {
public:
    MoveTool() : DragTool("Move Tool", 0, 0, 0) {}
    void LButtonDown(int32_t x, int32_t z) override;
    void LButtonUp() override { EndShape(); }
    void MouseMove(int32_t x, int32_t z) override;
};
