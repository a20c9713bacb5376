// The pixel-format blitter: copies a rectangle of pixels between surfaces of any two integer
// layouts of one to four bytes, converting channels and, on request, resampling with nearest or
// bilinear sampling. Per-blit state lives on the stack; any thread may blit.
#pragma once

#include "Runtime/Image/PixelFormat.h"

#include <cstdint>

/// A view of pixel memory for the blitter; not owned.
struct BlitSurface {
    int32_t width = 0;
    int32_t height = 0;
    /// Bytes from the start of one row to the start of the next.
    int32_t pitch = 0;
    PixelFormat format;
    void* pixels = nullptr;

    bool IsEmpty() const { return width == 0 || height == 0 || pixels == nullptr; }
};

struct IntRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

enum BlitMode { kBlitCopy = 0, kBlitNearest = 1, kBlitBilinear = 2 };

/// Copies src into dst: kBlitCopy crops to the smaller size, the other modes scale src to dst's
/// size. Float layouts are copied only between equal layouts without scaling; anything else with
/// them is refused with an error and leaves dst untouched.
void Blit(const BlitSurface& dst, const BlitSurface& src, int mode);
/// Copies src unscaled with its pixel (0, 0) at (x, y) of dst, clipped to dst.
void BlitAt(const BlitSurface& dst, int x, int y, const BlitSurface& src);
/// Exchanges the rows top to bottom in place.
void FlipSurfaceVertically(const BlitSurface& surface);
/// The overlap of two rectangles; false when they do not overlap.
bool IntersectIntRect(const IntRect& a, const IntRect& b, IntRect& out);
