// The blit driver: chooses the kind of blit, steps through the rows in 16.16 fixed point and
// hands each row to the routine the converter chose.
#include "Runtime/Image/Blitter.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Image/BlitterRoutines.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
// Copies pixels from one surface to another, converting the layout and scaling where needed. Blit
// decides on a kind from the layouts, the sizes and the mode; a plain copy moves whole rows, and
// other kinds set up a converter and call its routine once per row with a job that holds row
// pointers and fixed-point steps. BlitAt cuts both surfaces down to their overlap and passes them
// to Blit. FlipSurfaceVertically swaps rows in place and uses no converter.
const char kFloatBlitError[] = "Float blitting is not supported in the standalone player";
const int32_t kFixedHalf = 0x8000;
const int kMaxIntegerPixelBytes = 4;
const int kFloatPixelBits = 128;

bool HasRoutinePixelSize(const PixelFormat& format)
{
    int bits = format.GetBitsPerPixel();
    // Accepts 8, 16, 24 and 32 bits: whole bytes, one to four of them.
    return bits % 8 == 0 && bits >= 8 && bits / 8 <= kMaxIntegerPixelBytes;
}

struct AxisSteps {
    uint32_t start = 0;
    uint32_t step = 0;
};

// 32-bit signed divisions of the fixed-point sizes, done in 64 bits so wide surfaces do not overflow.
AxisSteps NearestSteps(int srcSize, int dstSize)
{
    AxisSteps steps;
    steps.step = uint32_t((int64_t(srcSize) << kFixedShift) / dstSize);
    // Starting half a step in samples the middle of each destination pixel. From 4 to 2 pixels the
    // step is 2.0 and the start 1.0, so source pixels 1 and 3 are taken.
    steps.start = steps.step / 2;
    return steps;
}

AxisSteps BilinearSteps(int srcSize, int dstSize)
{
    AxisSteps steps;
    if (dstSize < srcSize) {
        steps.step = uint32_t((int64_t(srcSize) << kFixedShift) / dstSize);
        // Half a pixel is taken off because a position here names a pixel's centre. From 4 to 2
        // the samples lie at 0.5 and 2.5, midway between two source pixels.
        steps.start = uint32_t(int64_t(steps.step / 2) - kFixedHalf);
    } else {
        // When enlarging, the first and last pixels of both sides meet: from 2 to 3 the step is
        // 0.5 and the samples are 0, 0.5 and 1. The inner test avoids a division by zero for a
        // single destination pixel.
        steps.step = uint32_t((int64_t(srcSize - 1) << kFixedShift) / (dstSize > 1 ? dstSize - 1 : 1));
        steps.start = 0;
    }
    return steps;
}

uint8_t* RowAt(const BlitSurface& surface, int row)
{
    return static_cast<uint8_t*>(surface.pixels) + ptrdiff_t(row) * surface.pitch;
}

void CopyRows(const BlitSurface& dst, const BlitSurface& src)
{
    int rows = std::min(dst.height, src.height);
    size_t bytes = size_t(std::min(dst.width, src.width)) * size_t(dst.format.GetBitsPerPixel() / 8);
    // Only the used bytes of a row are copied, not the padding up to the pitch. memmove allows the
    // two rows to overlap.
    for (int row = 0; row < rows; ++row)
        std::memmove(RowAt(dst, row), RowAt(src, row), bytes);
}
}

void Blit(const BlitSurface& dst, const BlitSurface& src, int mode)
{
    GetLuminanceTable();
    if (dst.IsEmpty() || src.IsEmpty())
        return;

    bool sameLayout = PixelFormatEquals(dst.format, src.format);
    int kind = sameLayout ? kBlitKindCopy : kBlitKindConvert;
    // In any other mode, differing sizes add no scaling, and only the area common to both surfaces
    // is written.
    if (dst.width != src.width || dst.height != src.height) {
        if (mode == kBlitBilinear)
            kind += kBlitKindBilinear;
        else if (mode == kBlitNearest)
            kind += kBlitKindNearestCopy;
    }
    if (!sameLayout)
        kind &= ~kBlitKindBilinearBit;  // conversion never filters

    // Comes before the format checks, so surfaces of equal layout are copied even if they are
    // float or have a pixel size the routines do not take.
    if (kind == kBlitKindCopy) {
        CopyRows(dst, src);
        return;
    }
    if (!dst.format.IsInteger() || !src.format.IsInteger()) {
        ErrorString(kFloatBlitError);
        return;
    }
    if (!HasRoutinePixelSize(dst.format) || !HasRoutinePixelSize(src.format)) {
        ErrorString(FormatString("Blitting between pixels of %d and %d bits is not supported",
                                 src.format.GetBitsPerPixel(), dst.format.GetBitsPerPixel())
                        .c_str());
        return;
    }

    PixelConverter converter;
    SetUpPixelConverter(converter, dst.format, src.format, kind);
    BlitRowJob job;
    job.lastColumn = uint32_t(src.width - 1);

    if (kind == kBlitKindConvert) {
        int rows = std::min(dst.height, src.height);
        job.count = std::min(dst.width, src.width);
        job.xStart = 0;
        // A step of exactly one source pixel, since nothing is scaled here.
        job.xStep = 1u << kFixedShift;
        for (int row = 0; row < rows; ++row) {
            job.dst = RowAt(dst, row);
            job.src = job.nextSrc = RowAt(src, row);
            converter.routine(converter, job);
        }
        return;
    }

    AxisSteps x, y;
    if (kind == kBlitKindBilinear) {
        x = BilinearSteps(src.width, dst.width);
        y = BilinearSteps(src.height, dst.height);
    } else {
        x = NearestSteps(src.width, dst.width);
        y = NearestSteps(src.height, dst.height);
    }
    job.count = dst.width;
    job.xStart = x.start;
    job.xStep = x.step;
    for (int row = 0; row < dst.height; ++row) {
        uint32_t position = y.start + uint32_t(row) * y.step;
        // The limit keeps the row inside the source whatever the rounding of start and step gives.
        int srcRow = std::min(int(position >> kFixedShift), src.height - 1);
        job.dst = RowAt(dst, row);
        job.src = RowAt(src, srcRow);
        // The last row is its own neighbour, so blending never reads below the surface.
        job.nextSrc = srcRow + 1 < src.height ? RowAt(src, srcRow + 1) : job.src;
        job.yFraction = position & kFixedFractionMask;
        converter.routine(converter, job);
    }
}

bool IntersectIntRect(const IntRect& a, const IntRect& b, IntRect& out)
{
    // The edges are inclusive: x = 0 with width 4 ends at 3. This is why 1 is added back for the
    // sizes below; columns 0 to 3 and 2 to 6 share 3 - 2 + 1 = 2 columns.
    int aRight = a.x + a.width - 1, aTop = a.y + a.height - 1;
    int bRight = b.x + b.width - 1, bTop = b.y + b.height - 1;
    if (aRight < b.x || aTop < b.y || bRight < a.x || bTop < a.y)
        return false;
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    out.width = std::min(aRight, bRight) - out.x + 1;
    out.height = std::min(aTop, bTop) - out.y + 1;
    // Rejects rectangles that had no width or height to begin with. In that case the output has
    // already been written, unlike at the return above.
    return out.width >= 1 && out.height >= 1;
}

void BlitAt(const BlitSurface& dst, int x, int y, const BlitSurface& src)
{
    if (dst.IsEmpty() || src.IsEmpty())
        return;
    IntRect overlap;
    if (!IntersectIntRect(IntRect{0, 0, dst.width, dst.height}, IntRect{x, y, src.width, src.height}, overlap))
        return;
    int srcBytes = src.format.GetBitsPerPixel() / 8, dstBytes = dst.format.GetBitsPerPixel() / 8;
    BlitSurface from = src, to = dst;
    from.width = to.width = overlap.width;
    from.height = to.height = overlap.height;
    // Skips the source part that lies outside the destination. With x = -2 the overlap starts at
    // 0, so reading begins at source column 2.
    from.pixels = RowAt(src, overlap.y - y) + ptrdiff_t(overlap.x - x) * srcBytes;
    to.pixels = RowAt(dst, overlap.y) + ptrdiff_t(overlap.x) * dstBytes;
    // Both surfaces now have the overlap's size, so the blit cannot scale.
    Blit(to, from, kBlitCopy);
}

void FlipSurfaceVertically(const BlitSurface& surface)
{
    if (surface.IsEmpty())
        return;
    const PixelFormat& format = surface.format;
    bool integerLayout = format.IsInteger() && HasRoutinePixelSize(format);
    bool floatLayout = format.IsFloat() && format.GetBitsPerPixel() == kFloatPixelBits;
    // Other layouts are left as they are, without a message.
    if (!integerLayout && !floatLayout)
        return;
    size_t rowBytes = size_t(surface.width) * size_t(format.GetBitsPerPixel() / 8);
    uint8_t* upper = RowAt(surface, 0);
    uint8_t* lower = RowAt(surface, surface.height - 1);
    // Stops when the indexes meet, so the middle row of an odd height stays in place: with 5 rows,
    // 0 and 4 are swapped, then 1 and 3.
    for (int low = 0, high = surface.height - 1; low < high; ++low, --high) {
        std::swap_ranges(upper, upper + rowBytes, lower);
        upper += surface.pitch;
        lower -= surface.pitch;
    }
}
