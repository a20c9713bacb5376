#include "Runtime/Particles/MinMaxGradient.h"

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
