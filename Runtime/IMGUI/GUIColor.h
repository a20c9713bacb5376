// Colour arithmetic of GUI drawing: component products, the disabled look and packing.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Math/ColorRGBA.h"

inline ColorRGBA MultiplyGUIColor(const ColorRGBA& a, const ColorRGBA& b)
{
    return ColorRGBA(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

/// Halves the alpha when the GUI is disabled.
inline ColorRGBA ApplyGUIEnabled(ColorRGBA color, bool enabled)
{
    if (!enabled)
        color.a *= 0.5f;
    return color;
}

inline uint8_t PackGUIColorComponent(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(std::floor(clamped * 255.0f + 0.5f));
}

inline ColorRGBA32 PackGUIColor(const ColorRGBA& color)
{
    return ColorRGBA32(PackGUIColorComponent(color.r), PackGUIColorComponent(color.g),
                       PackGUIColorComponent(color.b), PackGUIColorComponent(color.a));
}

/// The packed colour as the device's vertex colour word (red in the lowest byte).
inline uint32_t GUIColorWord(ColorRGBA32 color)
{
    uint32_t word;
    std::memcpy(&word, &color, sizeof(word));
    return word;
}
