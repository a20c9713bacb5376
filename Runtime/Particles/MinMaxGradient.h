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

/// The key tables of both gradients, prepared once per module update on the stack.
struct OptimizedMinMaxGradient {
    PrecomputedGradient maxGradient;
    /// Prepared in mode 3 only.
    PrecomputedGradient minGradient;
};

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
