// Shared set-up of the renderer tests: a shade map whose row k adds k to the
// colour, a frame filled with a sentinel, a draw record for one column.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/classes.h"
#include "engine/pictures/image.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"
#include "engine/render/drawobj.h"
#include "engine/render/rendervars.h"
#include "foundation/frame.h"
#include "foundation/palette.h"

inline constexpr uint8_t Sentinel = 0xEE;
inline constexpr uint32_t TestShadeRows = 32;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        uint8_t table[TestShadeRows * 256];
        for (uint32_t k = 0; k < TestShadeRows; ++k)
            for (uint32_t c = 0; c < 256; ++c) table[k * 256 + c] = uint8_t(c + k);
        palette.SetShadeMap(table, TestShadeRows);
        palette.Activate();
        std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
        savedView = ViewWindow;
        ViewWindow = ViewWindows[0];
        savedCamera = TheCamera;
        TheCamera = Camera{};
        SetCamera(TheCamera, 0, 0, 0, 0, 0);
        Detail = 0;
        DepthShift = 23;
        ClearFloorRows(0, FrameHeight - 1);
        d = DrawObj{};
        d.column = 100;
        CurrentColumnOffset = d.column - 160;
        d.clipBottom = 0;
        d.clipTop = FrameHeight - 1;
        d.depth8 = 0x10000;
        d.shadeRow = ShadeMapRow(3);
    }
    void TearDown() override {
        ViewWindow = savedView;
        TheCamera = savedCamera;
    }

    void AtColumn(int32_t x) {
        d.column = x;
        CurrentColumnOffset = x - 160;
    }

    static uint8_t At(int32_t x, int32_t r) { return FrameBuffer[size_t(r) * FrameWidth + size_t(x)]; }
    static uint8_t& Put(int32_t x, int32_t r) { return FrameBuffer[size_t(r) * FrameWidth + size_t(x)]; }

    Palette palette;
    ViewRect savedView{};
    Camera savedCamera;
    DrawObj d;
};

// A w x h image whose pixel (x, y) is base + x * 16 + y (low 8 bits).
inline std::unique_ptr<Image> TestImage(int32_t w, int32_t h, uint8_t base = 1) {
    auto img = std::make_unique<Image>(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) img->At(x, y) = uint8_t(base + x * 16 + y);
    img->repColour = 40;
    return img;
}

inline constexpr int32_t Rows(double r) { return static_cast<int32_t>(r * 65536.0); }
