/*
 * Present stores each frame and marks the scaled copy stale; Scaled rebuilds that copy only when
 * it is asked for, so several frames between two paints cost one scaling. Both rest on argb_,
 * which has to match the palette in rgb_.
 */
#include "platform/qt/qtframesink.h"

#include <cstring>
#include <vector>

#include "platform/displaypalette.h"

QtFrameSink::QtFrameSink() : frame_(Width, Height, QImage::Format_Indexed8) {
    frame_.fill(0);
    DisplayPalette::BuildArgb(rgb_, argb_);
    // haveColours_ stays false here, so the first Present loads its palette even if it equals the
    // initial rgb_.
    frame_.setColorTable(QList<QRgb>(argb_, argb_ + 256));
}

void QtFrameSink::Present(const uint8_t* indices, const uint8_t* rgb) {
    if (!haveColours_ || std::memcmp(rgb, rgb_, PaletteBytes) != 0) {
        // Only a new palette costs a colour table; frames with the same
        // colours copy pixels and nothing else.
        std::memcpy(rgb_, rgb, PaletteBytes);
        DisplayPalette::BuildArgb(rgb_, argb_);
        for (int i = 0; i < 256; ++i) frame_.setColor(i, argb_[i]);
        haveColours_ = true;
    }
    // The incoming rows run bottom-up: with a height of 240, row 0 lands in image row 239.
    for (int y = 0; y < Height; ++y)
        std::memcpy(frame_.scanLine(Height - 1 - y), indices + size_t(y) * Width, Width);
    scaledStale_ = true;
    ++presented_;
    if (listener_) listener_();
}

const QImage& QtFrameSink::Scaled(QSize size) {
    if (size.isEmpty()) {
        if (!scaled_.isNull()) scaled_ = QImage();
        return scaled_;
    }
    if (scaled_.size() != size) {
        scaled_ = QImage(size, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it must be filled even when no new frame has come.
        scaledStale_ = true;
    }
    if (scaledStale_) {
        Scale(scaled_);
        scaledStale_ = false;
    }
    return scaled_;
}

void QtFrameSink::Scale(QImage& out) const {
    const int w = out.width(), h = out.height();
    // Source column of each target column, computed once per call on the
    // stack for the common widths, so scaling allocates nothing.
    constexpr int StackColumns = 4096;
    int stackMap[StackColumns];
    std::vector<int> heapMap;
    int* xmap = stackMap;
    if (w > StackColumns) {
        heapMap.resize(size_t(w));
        xmap = heapMap.data();
    }
    // Rounds down, so the index stays below Width: for w = 640, x = 639 gives 639 * 320 / 640 =
    // 319.
    for (int x = 0; x < w; ++x) xmap[x] = int(int64_t(x) * Width / w);
    int lastSource = -1;
    for (int y = 0; y < h; ++y) {
        const int sy = int(int64_t(y) * Height / h);
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        // When enlarging, neighbouring rows share a source row (h = 480: rows 0 and 1 both use 0),
        // so the finished row is copied. lastSource starts at -1 so that row 0 never looks for a
        // row above it.
        if (sy == lastSource) {
            std::memcpy(dst, out.constScanLine(y - 1), size_t(w) * 4);
            continue;
        }
        const uint8_t* src = frame_.constScanLine(sy);
        for (int x = 0; x < w; ++x) dst[x] = argb_[src[xmap[x]]];
        lastSource = sy;
    }
}
