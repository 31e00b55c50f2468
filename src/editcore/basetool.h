// The map view's editing tools, without a window: every tool sees the view
// through MapViewHost (the map window, or a fake in tests), receives the
// mouse in map units and is switched by ToolSet::SetTool / RestoreTool.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editcore/viewxform.h"

class GameObj;
class MapDraw;

// What a tool asks of the map view.
class MapViewHost {
public:
    virtual ~MapViewHost() = default;
    virtual ViewTransform& View() = 0;
    virtual MapDraw& Canvas() = 0;
    // Invalidates the whole view; it is drawn again from the model.
    virtual void Repaint() = 0;
    virtual void ShowStatus(const std::string& text) = 0;
    // Shows the six tool-bar tool buttons released.
    virtual void ReleaseToolButtons() = 0;
    // The zoom cursors (ZoomIn, ZoomOut) or the arrow.
    enum class Cursor { Arrow, ZoomIn, ZoomOut };
    virtual void SetCursor(Cursor c) = 0;
    // Keys read as held at a button event.
    enum class Key { Ctrl, Shift, Delete, Space };
    virtual bool IsHeld(Key key) const = 0;
    // Runs the inspector of the object (a wall, room or thing) modally; the
    // dialogs fill this in, until then nothing is shown.
    virtual void RunModalInspector(GameObj*) {}
    // Runs the start player's position dialog modally on {x, height, z,
    // heading}; until the dialogs fill this in, nothing changes.
    virtual void RunPlayerPosDialog(int32_t (&)[4]) {}
    // Asks which kind of object a click meant: mask holds the kinds found
    // (1 wall, 2 room, 4 thing) and is left holding the one chosen, or as it
    // was when the question is dismissed.
    virtual void RunSelObjDialog(int& /*mask*/) {}
};

// A modeless inspector as the inspector tools feed it: the object it shows.
class ObjectInspector {
public:
    virtual ~ObjectInspector() = default;
    virtual void SetObject(GameObj* object) = 0;
    virtual GameObj* GetObject() const = 0;
};

// The event-chain editor as the Event tool feeds it: the object picked
// becomes the source or the target of the editor's current hook.
class ChainEditorLink {
public:
    virtual ~ChainEditorLink() = default;
    virtual void SetChainSource(GameObj* object) = 0;
    virtual void SetChainTarget(GameObj* object) = 0;
};

// Set while a tool runs an inspector modally: the inspectors then neither
// switch tools when activated nor restore the previous tool when closed.
extern int ModalInspector;

class BaseTool {
public:
    // Bits of flags.
    static constexpr uint32_t OnToolBar = 0x1;
    static constexpr uint32_t AllowsDelete = 0x2;

    BaseTool(const char* name, int32_t commandId, int32_t kind, uint32_t flags)
        : name(name), commandId(commandId), kind(kind), flags(flags) {}
    virtual ~BaseTool() = default;

    // Empties the selection, shows the name, repaints; a tool without a
    // tool-bar button shows the tool buttons released.
    virtual void Activate();
    virtual void Deactivate() {}
    virtual void LButtonDown(int32_t, int32_t) {}
    virtual void LButtonUp() {}
    virtual void RButtonDown(int32_t, int32_t) {}
    virtual void RButtonUp() {}
    virtual void MouseMove(int32_t, int32_t) {}

    // The view all tools work on (none: the tools do nothing with it).
    // Also ends any drag without committing it.
    static void SetView(MapViewHost* host);
    static MapViewHost* Host() { return host_; }

    const char* const name;
    const int32_t commandId;
    // 0 none, 1 wall, 2 room, 3 thing, 4 event.
    const int32_t kind;
    const uint32_t flags;

private:
    static MapViewHost* host_;
};

// The ZoomIn (+1) and ZoomOut (-1) tools: a left click zooms and centres on
// the point, a right click only centres.
class ZoomTool : public BaseTool {
public:
    ZoomTool(const char* name, int32_t commandId, int32_t step) : BaseTool(name, commandId, 0, OnToolBar), step_(step) {}
    void Activate() override;
    void Deactivate() override;
    void LButtonDown(int32_t x, int32_t z) override;
    void RButtonDown(int32_t x, int32_t z) override;

private:
    int32_t step_;
};

// The WallEdit, RoomEdit and ThingEdit tools: a left click shows the wall,
// the room around the point or the thing in the inspector (none set: the
// click does nothing). RoomEdit with CTRL first gives the clicked room the
// heights of the room the inspector shows.
class InspectTool : public BaseTool {
public:
    InspectTool(const char* name, int32_t commandId, int32_t kind) : BaseTool(name, commandId, kind, 0) {}
    void LButtonDown(int32_t x, int32_t z) override;
    ObjectInspector* inspector = nullptr;
};

// A left click hands the start player's position with the clicked point to
// its dialog, then marks the sub-map modified and repaints.
class PlayerEditTool : public BaseTool {
public:
    PlayerEditTool() : BaseTool("PlayerEdit Tool", 137, 0, 0) {}
    void LButtonDown(int32_t x, int32_t z) override;
};

// Picks the wall, the thing and the room under a click; when any is found
// the view asks which kind is meant, and the one chosen becomes the source
// (left click) or the target (right click) of the chain editor's current
// hook. Nothing happens while no chain editor is set.
class EventTool : public BaseTool {
public:
    EventTool() : BaseTool("Event Tool", 155, 4, 0) {}
    void LButtonDown(int32_t x, int32_t z) override { Pick(x, z, false); }
    void RButtonDown(int32_t x, int32_t z) override { Pick(x, z, true); }
    ChainEditorLink* editor = nullptr;

private:
    void Pick(int32_t x, int32_t z, bool target);
};

// The twelve tools of one map view with the current and previous tool.
class ToolSet {
public:
    enum Index {
        ZoomIn, ZoomOut, Wall, Room, Thing, Select, Move, WallEdit, RoomEdit, ThingEdit, PlayerEdit, Event, Count
    };
    // Current = previous = the Wall tool (not activated).
    ToolSet();

    BaseTool& Tool(Index i) { return *tools_[i]; }
    BaseTool& Current() { return *current_; }
    BaseTool& Previous() { return *previous_; }
    // The tool with the command id, or none (the Move tool has none).
    BaseTool* ByCommand(int32_t commandId);

    // A different tool: the current one is deactivated and becomes the
    // previous one unless it is an inspector tool (WallEdit, RoomEdit,
    // ThingEdit); the new one is activated.
    void SetTool(BaseTool& tool);
    // The current tool is deactivated, the previous one activated.
    void RestoreTool();

private:
    bool IsInspectorTool(const BaseTool* t) const {
        return t == tools_[WallEdit].get() || t == tools_[RoomEdit].get() || t == tools_[ThingEdit].get();
    }

    std::array<std::unique_ptr<BaseTool>, Count> tools_;
    BaseTool* current_;
    BaseTool* previous_;
};
