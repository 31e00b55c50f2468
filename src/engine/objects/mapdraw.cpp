/*
 * Stores each drawing call with the pen and mode of that moment, so a later SetPen or SetMode
 * leaves earlier records as they were; Text prints them in call order.
 */
#include "engine/objects/mapdraw.h"

void RecordingMapDraw::Line(int x1, int z1, int x2, int z2) {
    ops_.push_back({Kind::Line, x1, z1, x2, z2, pen_, mode_});
}

void RecordingMapDraw::Rectangle(int x1, int z1, int x2, int z2) {
    ops_.push_back({Kind::Rectangle, x1, z1, x2, z2, pen_, mode_});
}

void RecordingMapDraw::Dot(int x, int z, MapColour colour) {
    // A dot fills both corners with its one point, and Text prints only the first.
    ops_.push_back({Kind::Dot, x, z, x, z, MapPen{colour, 1}, mode_});
}

std::string RecordingMapDraw::Text() const {
    std::string s;
    for (const Op& op : ops_) {
        // Indexed by Kind, so the order must match the enum.
        static const char* const names[] = {"line", "rect", "dot"};
        s += names[static_cast<int>(op.kind)];
        s += ' ' + std::to_string(op.x1) + ',' + std::to_string(op.z1);
        if (op.kind != Kind::Dot) s += ' ' + std::to_string(op.x2) + ',' + std::to_string(op.z2);
        s += " rgb(" + std::to_string(op.pen.colour.r) + ',' + std::to_string(op.pen.colour.g) + ',' +
             std::to_string(op.pen.colour.b) + ')';
        if (op.mode == MapDrawMode::Invert) s += " invert";
        s += '\n';
    }
    return s;
}
