// MinMaxGradient: the value of every particle colour property: one colour, one gradient, or a
// random blend between two colours or two gradients, blended by a random byte with a packed
// integer lerp. Evaluation allocates nothing and may run on any thread.
#pragma once

#include <cstdint>

#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Transfer/GradientTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

/// Values of `minMaxState`; any other value acts as kMinMaxGradientRandomBetweenGradients.
enum MinMaxGradientState {
    kMinMaxGradientOneColor = 0,
    kMinMaxGradientOneGradient = 1,
    kMinMaxGradientRandomBetweenColors = 2,
    kMinMaxGradientRandomBetweenGradients = 3
};

/// The packed form of a colour: red in the lowest byte, alpha in the highest.
inline uint32_t PackColor(ColorRGBA32 c)
{
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

inline ColorRGBA32 UnpackColor(uint32_t packed)
{
    return ColorRGBA32(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), uint8_t(packed >> 24));
}

/// Each channel a + (b - a) * f / 256, two channels at a time: f = 255 stops just short of b.
inline uint32_t Lerp32(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t redBlue = 0x00FF00FFu;
    const uint32_t greenAlpha = 0xFF00FF00u;
    const uint32_t rb = ((a & redBlue) + (((b & redBlue) - (a & redBlue)) * f >> 8)) & redBlue;
    const uint32_t ga = ((((b >> 8) & redBlue) - ((a & greenAlpha) >> 8)) * f + (a & greenAlpha)) & greenAlpha;
    return rb | ga;
}

inline ColorRGBA32 Lerp32(ColorRGBA32 a, ColorRGBA32 b, uint32_t f)
{
    return UnpackColor(Lerp32(PackColor(a), PackColor(b), f));
}

/// Each channel of c scaled by the one of `by`: (c * (by + 1)) >> 8, so white leaves c as it is.
inline ColorRGBA32 ScaleColor32(ColorRGBA32 c, ColorRGBA32 by)
{
    return ColorRGBA32(uint8_t((uint32_t(c.r) * (uint32_t(by.r) + 1)) >> 8),
                       uint8_t((uint32_t(c.g) * (uint32_t(by.g) + 1)) >> 8),
                       uint8_t((uint32_t(c.b) * (uint32_t(by.b) + 1)) >> 8),
                       uint8_t((uint32_t(c.a) * (uint32_t(by.a) + 1)) >> 8));
}

/// The key tables of both gradients, prepared once per module update on the stack.
struct OptimizedMinMaxGradient {
    PrecomputedGradient maxGradient;
    /// Prepared in mode 3 only.
    PrecomputedGradient minGradient;
};

/// t in [0, 1] as the 16-bit fixed-point time of the key tables: clamped (negative and NaN give
/// 0), times 65535, rounded.
inline uint32_t GradientFixedTime(float t)
{
    const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    return uint32_t(clamped * 65535.0f + 0.5f);
}

/// The colour of a key table at a 16-bit time: clamped to its first and last key times, then
/// interpolated inside the key segment with a 16-bit fraction. Opaque white for an empty table.
ColorRGBA32 EvaluatePrecomputedGradient(const PrecomputedGradient& table, uint32_t time);

struct MinMaxGradient {
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    int16_t minMaxState = kMinMaxGradientOneColor;

    static const char* GetTypeString() { return "MinMaxGradient"; }

    /// The colour at normalised time t with the blend byte f.
    ColorRGBA32 Evaluate(float t, uint8_t f) const;
    /// Fills maxGradient's table, and minGradient's in the modes that blend two gradients.
    void InitializeOptimized(OptimizedMinMaxGradient& optimized) const;

    /// "maxGradient", "minGradient" ("GradientNEW"), "minColor", "maxColor" ("ColorRGBA"),
    /// "minMaxState" (aligned).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};
