/*
 * Converts single channels by the piecewise sRGB curves and whole colours through the same
 * functions, with alpha passed on unchanged.
 */
#include "Runtime/Shaders/ColorSpaceConversion.h"

#include <cmath>

namespace {
/// Slightly below 1/2.4 (bit pattern 0x3ED55476), as stored values were converted with it.
const float kInverseGammaExponent = 0.41666f;
}

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    // Above 1 the plain power takes over; both branches give 1 at 1, so HDR values continue
    // without a jump.
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

float LinearToGammaSpace(float value)
{
    // Negative input is cut to 0 here, while GammaToLinearSpace keeps its sign.
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value <= 1.0f)
        return 1.055f * std::pow(value, kInverseGammaExponent) - 0.055f;
    return std::pow(value, kInverseGammaExponent);
}

ColorRGBA GammaToLinearSpace(const ColorRGBA& color)
{
    return ColorRGBA(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBA LinearToGammaSpace(const ColorRGBA& color)
{
    return ColorRGBA(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
}
