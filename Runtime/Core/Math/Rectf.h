// Float rectangle (x, y, width, height), as screen and camera pixel rectangles are passed. A plain
// struct shared bit for bit with the scripting layer.
#pragma once

#include <type_traits>

struct Rectf {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight) {}

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }
};

static_assert(sizeof(Rectf) == 16 && std::is_standard_layout<Rectf>::value &&
                  std::is_trivially_copyable<Rectf>::value,
              "Rectf is shared with scripts as four packed floats");

/// `rect` cut to `bounds`: x and y the larger of the two, width and height the overlap, 0 when none.
inline Rectf ClampRectToRect(const Rectf& rect, const Rectf& bounds)
{
    float x = rect.x > bounds.x ? rect.x : bounds.x;
    float y = rect.y > bounds.y ? rect.y : bounds.y;
    float right = rect.GetXMax() < bounds.GetXMax() ? rect.GetXMax() : bounds.GetXMax();
    float bottom = rect.GetYMax() < bounds.GetYMax() ? rect.GetYMax() : bounds.GetYMax();
    return Rectf(x, y, right > x ? right - x : 0.0f, bottom > y ? bottom - y : 0.0f);
}
