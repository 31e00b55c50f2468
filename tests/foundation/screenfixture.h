// The screen the console and frame tests draw on: a cleared frame, a fresh
// text console and the test font, and no frame sink left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "foundation/console.h"
#include "foundation/font.h"
#include "foundation/frame.h"
#include "records.h"

// The frame's pixel at (x, y).
inline uint8_t Px(int x, int y) { return FrameBuffer[size_t(y) * 320 + size_t(x)]; }

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearFrame();
        InitText();
        rec::Bytes g = rec::Glyphs();
        GameFont.SetGlyphs(g.data());
    }
    void TearDown() override {
        SetFrameSink(nullptr);
        InitText();
    }
};
