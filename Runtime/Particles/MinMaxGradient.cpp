/*
 * Resolves a colour property to one colour by either of two routes: straight from the gradients at
 * a float time, or from key tables at a 16-bit time. InitializeOptimized has to fill the tables
 * before EvaluatePrecomputedGradient reads them, and it skips the second table in modes that don't
 * blend two gradients.
 */
#include "Runtime/Particles/MinMaxGradient.h"

#include <algorithm>

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint8_t f) const
{
    switch (minMaxState)
    {
        case kMinMaxGradientOneColor:
            return maxColor;
        case kMinMaxGradientOneGradient:
            return maxGradient.Evaluate(t);
        case kMinMaxGradientRandomBetweenColors:
            return Lerp32(minColor, maxColor, f);
        default:
            return Lerp32(minGradient.Evaluate(t), maxGradient.Evaluate(t), f);
    }
}

void MinMaxGradient::InitializeOptimized(OptimizedMinMaxGradient& optimized) const
{
    optimized.maxGradient.Build(maxGradient);
    if (minMaxState != kMinMaxGradientOneColor && minMaxState != kMinMaxGradientOneGradient &&
        minMaxState != kMinMaxGradientRandomBetweenColors)
        optimized.minGradient.Build(minGradient);
}

ColorRGBA32 EvaluatePrecomputedGradient(const PrecomputedGradient& table, uint32_t time)
{
    const uint32_t count = table.count;
    if (count == 0)
        return ColorRGBA32(255, 255, 255, 255);
    if (time <= table.times[0])
        return table.colors[0];
    if (time >= table.times[count - 1])
        return table.colors[count - 1];
    uint32_t segment = 1;
    // No bounds check is needed: time is below the last key time here, so the scan ends at count -
    // 1 at the latest. Using >= also steps over keys that share a time.
    while (time >= table.times[segment])
        ++segment;
    // The reciprocal is 2^24 / step (+1): the product is the position in the segment in 24 bits.
    const uint32_t fraction = ((time - table.times[segment - 1]) * table.reciprocals[segment]) >> 8;
    const ColorRGBA32 from = table.colors[segment - 1];
    const ColorRGBA32 to = table.colors[segment];
    auto channel = [fraction](uint8_t a, uint8_t b) {
        // The cap holds the +1 in the reciprocal from overshooting the end colour. From 200 to 100
        // at fraction 32768 gives -100 * 32768 >> 16 = -50, so 150.
        return uint8_t(int32_t(a) + ((int32_t(b) - int32_t(a)) * int32_t(std::min<uint32_t>(fraction, 65536u)) >> 16));
    };
    return ColorRGBA32(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a));
}
