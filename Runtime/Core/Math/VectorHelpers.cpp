// Orthonormalisation and robust normalisation of Vector3f.
#include "Runtime/Core/Math/VectorHelpers.h"

#include <cmath>

namespace {
// Produces unit vectors with a defined fallback wherever a length is too small to divide by.
// OrthoNormalize turns to OrthoNormalVector when its second vector collapses, and the shorter
// NormalizeRobust derives its inverse length from the outputs of the longer one.
const float kSqrtHalf = 0.70710677f;

// The bounds are strict, so exactly epsilon is kept, and NaN passes through.
float FlushNearZero(float c)
{
    return (c > -Vector3f::epsilon && c < Vector3f::epsilon) ? 0.0f : c;
}
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    float aLength = Magnitude(a);
    if (aLength > Vector3f::epsilon)
        a = a / aLength;
    else
        a = Vector3f(1.0f, 0.0f, 0.0f);

    // a is unit length by now, so the dot product is b's extent along a: with a = (1, 0, 0), b =
    // (3, 4, 0) becomes (0, 4, 0).
    b = b - a * Dot(a, b);
    float bLength = Magnitude(b);
    if (bLength < Vector3f::epsilon)
        b = OrthoNormalVector(a);
    else
        b = b / bLength;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // For a unit n, either branch divides by the root of at least about one half, never of
    // something near zero.
    if (std::fabs(n.z) > kSqrtHalf) {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& invScaledLength, float& maxComponent)
{
    Vector3f flushed(FlushNearZero(v.x), FlushNearZero(v.y), FlushNearZero(v.z));
    Vector3f absolute = Abs(flushed);

    int largest = absolute.y > absolute.x ? 1 : 0;
    if (absolute.z > absolute[largest])
        largest = 2;
    float length = absolute[largest];
    // Written as a negation so that a NaN length also takes the fallback.
    if (!(length > 0.0f)) {
        invScaledLength = 0.0f;
        maxComponent = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    int other1 = largest == 0 ? 1 : 0;
    int other2 = largest == 2 ? 1 : 2;
    float ratio1 = flushed[other1] / length;
    float ratio2 = flushed[other2] / length;
    // Both ratios are at most 1 in size, so the sum stays within 1 to 3. For (0, 3, -4) the ratios
    // are 0 and 0.75, s is 0.8 and the result is (0, 0.6, -0.8).
    float s = 1.0f / std::sqrt((ratio1 * ratio1 + ratio2 * ratio2) + 1.0f);

    Vector3f result;
    result[largest] = flushed[largest] < 0.0f ? -s : s;
    result[other1] = ratio1 * s;
    result[other2] = ratio2 * s;
    invScaledLength = s;
    maxComponent = length;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    float invScaledLength;
    float maxComponent;
    Vector3f result = NormalizeRobust(v, invScaledLength, maxComponent);
    // For that vector 0.8 / 4 = 0.2, the inverse of length 5.
    invLength = invScaledLength / maxComponent;
    return result;
}
