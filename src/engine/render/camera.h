// The camera: the eye's values for the frame being drawn.
//
// Written only by Player::UpdateCamera; read by the BSP walk, the view cone,
// the transform and projection steps and the sprites. Angles are 1/1024 of a
// turn (0 = +x, 256 = +z); trigonometric values are 16.16 from the tables of
// foundation/fixed.h.
#pragma once

#include <cstdint>

struct Camera {
    // Eye position in whole map units (eyeY is the eye height) and in 16.16.
    int32_t eyeX = 0, eyeZ = 0, eyeY = 0;
    int32_t eyeXFixed = 0, eyeZFixed = 0, eyeYFixed = 0;

    // View direction 0..1023 with its sine and cosine, and those of -view,
    // view + 256, view - 256 and view + 512 (each angle reduced to 0..1023).
    int32_t viewAngle = 0;
    int32_t viewSin = 0, viewCos = 0;
    int32_t negSin = 0, negCos = 0;
    int32_t leftSin = 0, leftCos = 0;    // view + 256
    int32_t rightSin = 0, rightCos = 0;  // view - 256
    int32_t backSin = 0, backCos = 0;    // view + 512
    // Horizontal sky offset: view * 1800 >> 10.
    int32_t skyOffset = 0;

    // Vertical look: the pitch as the player holds it (the tables are indexed
    // with it reduced to 0..1023), the vertical sky offset pitch * 1800 / 1024,
    // the pitch's tangent, that tangent << 8 (saturated), and the centre row
    // of the horizon ((sin(pitch) << 8) >> 19) + 120.
    int32_t pitch = 0;
    int32_t skyPitch = 0;
    int32_t pitchTan = 0;
    int32_t pitchTan8 = 0;
    int32_t centreRow = 120;

    // The angle and pitch the derived values above were last computed for;
    // -1 before the first update, so the first one computes everything.
    int32_t viewComputedFor = -1;
    int64_t pitchComputedFor = INT64_MIN;
};

// The program's one camera.
extern Camera TheCamera;

// Sets the eye position from 16.16 coordinates, then the view values when
// viewAngle (reduced to 0..1023) differs from the last one, and the pitch
// values when pitch differs from the last one.
void SetCamera(Camera& cam, int32_t xFixed, int32_t zFixed, int32_t eyeYFixed, int32_t viewAngle, int32_t pitch);
