// Colours as four floats and as four bytes: plain structs shared bit for bit with the scripting
// layer (its Color and Color32).
#pragma once

#include <cstdint>
#include <type_traits>

// Holds a colour as floats or as bytes, in the order r, g, b, a in both. Neither struct clamps its
// values or converts to the other.
struct ColorRGBA {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr ColorRGBA() = default;
    // Three arguments give an opaque colour with alpha 1, whereas the default constructor leaves
    // alpha at 0.
    constexpr ColorRGBA(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    // Compares exactly, without a tolerance, so a colour with a NaN component is not even equal to
    // itself.
    bool operator==(const ColorRGBA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA& c) const { return !(*this == c); }
};

struct ColorRGBA32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};

// Adding a member or a virtual function breaks the build here instead of silently shifting what
// scripts read.
static_assert(sizeof(ColorRGBA) == 16 && std::is_standard_layout<ColorRGBA>::value &&
                  std::is_trivially_copyable<ColorRGBA>::value,
              "ColorRGBA is shared with scripts as four packed floats");
static_assert(sizeof(ColorRGBA32) == 4 && std::is_standard_layout<ColorRGBA32>::value &&
                  std::is_trivially_copyable<ColorRGBA32>::value,
              "ColorRGBA32 is shared with scripts as four bytes");
