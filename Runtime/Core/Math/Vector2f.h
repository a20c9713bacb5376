// Two-component float vector (screen points, texture coordinates). A plain struct shared bit for
// bit with the scripting layer.
#pragma once

#include <type_traits>

// Holds two packed floats with componentwise arithmetic that returns new values.
struct Vector2f {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // Index 0 is x and 1 is y, relying on y directly following x; the index is not range-checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    // Exact comparison: 0 equals -0, and a NaN component makes a vector unequal even to itself.
    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }
};

// Adding a member or a virtual function stops the build here.
static_assert(sizeof(Vector2f) == 8 && std::is_standard_layout<Vector2f>::value &&
                  std::is_trivially_copyable<Vector2f>::value,
              "Vector2f is shared with scripts as two packed floats");

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
inline Vector2f operator*(const Vector2f& v, float s) { return Vector2f(v.x * s, v.y * s); }
