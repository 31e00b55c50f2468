/*
 * Refreshes the camera for a frame: the eye position is stored on every call, while the view and
 * pitch groups are worked out again only when their own angle changes.
 */
#include "engine/render/camera.h"

#include "foundation/fixed.h"

namespace {

int32_t SinOf(int32_t a) { return SinTable[a & AngleMask]; }
int32_t CosOf(int32_t a) { return CosTable[a & AngleMask]; }

}  // namespace

void SetCamera(Camera& cam, int32_t xFixed, int32_t zFixed, int32_t eyeYFixed, int32_t viewAngle, int32_t pitch) {
    cam.eyeXFixed = xFixed;
    cam.eyeZFixed = zFixed;
    cam.eyeYFixed = eyeYFixed;
    cam.eyeX = xFixed >> 16;
    cam.eyeZ = zFixed >> 16;
    cam.eyeY = eyeYFixed >> 16;

    const int32_t view = viewAngle & AngleMask;
    if (view != cam.viewComputedFor) {
        cam.viewComputedFor = view;
        cam.viewAngle = view;
        cam.viewSin = SinOf(view);
        cam.viewCos = CosOf(view);
        // The mask folds a negative angle back into the table: -256 reads entry 768.
        cam.negSin = SinOf(-view);
        cam.negCos = CosOf(-view);
        cam.leftSin = SinOf(view + 256);
        cam.leftCos = CosOf(view + 256);
        cam.rightSin = SinOf(view - 256);
        cam.rightCos = CosOf(view - 256);
        cam.backSin = SinOf(view + 512);
        cam.backCos = CosOf(view + 512);
        cam.skyOffset = view * 1800 >> 10;
    }

    // The pitch is compared unreduced, because skyPitch differs between pitches a full turn apart
    // even though their tangents agree.
    if (pitch != cam.pitchComputedFor) {
        cam.pitchComputedFor = pitch;
        cam.pitch = pitch;
        // Division rounds toward zero where a shift would round down: a pitch of -1 gives -1, not
        // -2.
        cam.skyPitch = static_cast<int32_t>(static_cast<int64_t>(pitch) * 1800 / 1024);
        const int32_t tan = TanTable[pitch & AngleMask];
        cam.pitchTan = tan;
        // The tangent near a quarter turn does not fit 8 more bits.
        const int64_t tan8 = static_cast<int64_t>(tan) * 256;
        cam.pitchTan8 = tan8 > INT32_MAX ? INT32_MAX : tan8 < INT32_MIN ? INT32_MIN : static_cast<int32_t>(tan8);
        // A sine of 1.0 (65536) moves the horizon 32 rows, to 152.
        cam.centreRow = ((SinOf(pitch) * 256) >> 19) + 120;
    }
}
