// The blitter's per-row routines and the converter that selects them: dedicated loops for the
// six standard layouts, generic shift-and-mask loops for every other pair. Internal to the
// blitter; Blit drives them row by row.
#pragma once

#include "Runtime/Image/PixelFormat.h"

#include <cstdint>

/// Kinds of blit; a value of 4 in a kind marks bilinear scaling.
enum BlitKind {
    kBlitKindCopy = 0,
    kBlitKindNearestCopy = 1,
    kBlitKindConvert = 2,
    kBlitKindConvertNearest = 3,
    kBlitKindBilinearBit = 4,
    kBlitKindBilinear = 5,
};

/// The 16.16 fixed point of the blit positions.
const int kFixedShift = 16;
const uint32_t kFixedFractionMask = 0xFFFF;

/// What a row routine receives. Positions are 16.16 fixed point.
struct BlitRowJob {
    uint8_t* dst = nullptr;
    const uint8_t* src = nullptr;
    const uint8_t* nextSrc = nullptr;
    int count = 0;
    uint32_t xStart = 0;
    uint32_t xStep = 0;
    /// Low 16 bits of the source row position.
    uint32_t yFraction = 0;
    /// The last source column; bilinear sampling never reads beyond it.
    uint32_t lastColumn = 0;
};

/// Moves one channel: ((pixel >> right) << left) & mask.
struct ChannelShift {
    uint32_t left = 0;
    uint32_t right = 0;
    uint32_t mask = 0;
    uint32_t Apply(uint32_t pixel) const { return ((pixel >> right) << left) & mask; }
};

struct PixelConverter;
typedef void (*BlitRowRoutine)(const PixelConverter& converter, const BlitRowJob& job);

struct PixelConverter {
    /// Per PixelChannel. For single-channel destinations red, green and blue bring the source
    /// channel to 8 bits with its top bit at bit 7.
    ChannelShift channels[4];
    /// Places the luminance into a single-channel destination.
    ChannelShift luminance;
    /// OR-ed into every output pixel.
    uint32_t fill = 0;
    PixelFormat dst;
    PixelFormat src;
    int kind = kBlitKindCopy;
    BlitRowRoutine routine = nullptr;
};

/// Fills the converter for a blit of that kind between integer layouts of 1 to 4 bytes.
void SetUpPixelConverter(PixelConverter& converter, const PixelFormat& dst, const PixelFormat& src, int kind);

enum { kLuminanceTableSize = 256 };
/// Weights of red, green and blue per 8-bit value: table[i] = {r, g, b}. Built on first use.
const uint8_t (*GetLuminanceTable())[3];
