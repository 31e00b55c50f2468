// The frame sink of the windows: keeps the last frame as an 8-bit indexed
// image (top row first, the display palette as its colour table) and scales
// it nearest-neighbour to whatever size a window paints it at.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>

#include "platform/framesink.h"

class QtFrameSink final : public FrameSink {
public:
    QtFrameSink();

    // Copies the frame (turned top-down) and, when the colours changed, the
    // colour table; then tells the listener. Allocates nothing.
    void Present(const uint8_t* indices, const uint8_t* rgb) override;

    // Called after each present, on the presenting thread (a window asks to
    // be repainted).
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // The last frame: 320 x 240, QImage::Format_Indexed8, row 0 the top line.
    const QImage& Frame() const { return frame_; }
    int Presented() const { return presented_; }

    // The last frame scaled to size (RGB32). The image is kept and reused
    // while the size stays the same; an empty size gives an empty image.
    const QImage& Scaled(QSize size);

private:
    void Scale(QImage& out) const;

    QImage frame_;
    QImage scaled_;
    uint32_t argb_[256] = {};
    uint8_t rgb_[PaletteBytes] = {};
    bool haveColours_ = false;
    bool scaledStale_ = true;
    int presented_ = 0;
    std::function<void()> listener_;
};
