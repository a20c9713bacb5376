// Three-component float vector, the engine's point and direction type. A plain struct shared
// bit for bit with the scripting layer: three floats, no other members.
#pragma once

#include <cmath>
#include <type_traits>

// Supplies a three-float value type and the inline algebra around it. Compound operators change a
// vector in place, while the free functions return new values. SqrMagnitude, Magnitude and
// Normalize all go through Dot, so they share its summation order. Divisors and indices are used
// as given, so callers must rule out zero lengths and indices outside 0 to 2.
struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// Lengths below this count as zero for look rotations, from-to rotations and normalisation.
    static constexpr float epsilon = 0.00001f;
    // Only declared inside the struct, because the type is still incomplete here and a constexpr
    // value of it cannot be defined yet; the definitions follow the struct.
    static const Vector3f zero;
    static const Vector3f one;
    /// (+inf, +inf, +inf): the minimum corner of an empty MinMaxAABB.
    static const Vector3f infinityVec;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    // Depends on x, y and z lying next to each other in that order.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Divides each component instead of multiplying by 1 / s, which could round differently.
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    // Exact, with no tolerance: 0 equals -0, and NaN equals nothing.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }
};

// Being inline, each constant is one object shared by all including sources; being constexpr, it
// is ready before any dynamic initialisation runs.
inline constexpr Vector3f Vector3f::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::infinityVec{INFINITY, INFINITY, INFINITY};

static_assert(sizeof(Vector3f) == 12 && std::is_standard_layout<Vector3f>::value &&
                  std::is_trivially_copyable<Vector3f>::value,
              "Vector3f is shared with scripts as three packed floats");

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

/// (a.x·b.x + a.y·b.y) + a.z·b.z.
inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Cross of (1, 0, 0) and (0, 1, 0) is (0, 0, 1); swapping the arguments flips the sign, and
// parallel inputs give zero.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Squares overflow to infinity once a component passes about 1.8e19, and Magnitude inherits that.
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
/// Divides by the length; a zero vector gives non-finite components (see NormalizeRobust).
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
/// Componentwise product.
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// A failed comparison picks b, so NaN handling depends on argument order: Min of NaN and 1 gives
// 1, Min of 1 and NaN gives NaN. Max behaves the same way.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
// t is not clamped: from 2 to 6, t = 1.5 gives 8. At t = 1 rounding may leave the result slightly
// off b.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }
