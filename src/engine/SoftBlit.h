#pragma once
// Drawing one ARGB8888 image into another in software, for the offscreen renderer. SDL's own
// software path takes its slowest, per-pixel generic loop whenever an image is tinted, faded or
// scaled, which is most of a busy table; this one keeps the cheap cases cheap (transparent and
// opaque pixels) in all of them.
#include <cstdint>

#include "engine/Types.h"

namespace eng {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct SoftBlitParams {
    PixelRect src;   // in the source image
    PixelRect dst;   // in the target; another size than src scales (bilinear)
    PixelRect clip;  // in the target; nothing is written outside it
    Color4B mod{255, 255, 255, 255};  // tint and opacity
    bool blend = true;  // false: pixels replace the target's (an opaque image drawn unfaded)
    bool flipX = false, flipY = false;
};

// `srcPitch` and `dstPitch` in pixels. Source pixels outside the source image are never read.
void softBlit(const uint32_t* src, int srcWidth, int srcHeight, int srcPitch, uint32_t* dst, int dstWidth,
              int dstHeight, int dstPitch, const SoftBlitParams& p);

}  // namespace eng
