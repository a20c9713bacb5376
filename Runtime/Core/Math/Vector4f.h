// Four-component float vector (homogeneous points, tangents with their handedness sign). A plain
// struct shared bit for bit with the scripting layer.
#pragma once

#include <type_traits>

#include "Runtime/Core/Math/Vector3f.h"

struct Vector4f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr Vector4f(const Vector3f& v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4f& v) const { return !(*this == v); }
};

static_assert(sizeof(Vector4f) == 16 && std::is_standard_layout<Vector4f>::value &&
                  std::is_trivially_copyable<Vector4f>::value,
              "Vector4f is shared with scripts as four packed floats");
