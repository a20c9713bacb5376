// Affine transforms of views: rotations, concatenation and inversion.
#include "Platform/UIKit/CGGeometry.h"

#include <cmath>

// Builds and combines 2 x 3 matrices for row vectors, so the transform applied first stands on the
// left of a product. The identity is simply the struct's default values.
const CGAffineTransform CGAffineTransformIdentity;

namespace {
// Quarter turns come out exact, so that turning a size by 90 degrees swaps its sides.
float SnapToZero(float value)
{
    // The cosine of a float quarter turn is about -4e-8, not 0, and would leave a trace of the old
    // width in the new one.
    return std::fabs(value) < 1e-6f ? 0.0f : value;
}
}

CGAffineTransform CGAffineTransformMakeRotation(float angle)
{
    CGAffineTransform t;
    t.a = SnapToZero(std::cos(angle));
    t.b = SnapToZero(std::sin(angle));
    t.c = -t.b;
    t.d = t.a;
    return t;
}

CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& first, const CGAffineTransform& second)
{
    CGAffineTransform t;
    t.a = first.a * second.a + first.b * second.c;
    t.b = first.a * second.b + first.b * second.d;
    t.c = first.c * second.a + first.d * second.c;
    t.d = first.c * second.b + first.d * second.d;
    // The first translation passes through the second matrix: a shift of 5 followed by a doubling
    // gives 10, the other order 5.
    t.tx = first.tx * second.a + first.ty * second.c + second.tx;
    t.ty = first.tx * second.b + first.ty * second.d + second.ty;
    return t;
}

CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& transform)
{
    float determinant = transform.a * transform.d - transform.b * transform.c;
    // Avoids a division by zero.
    if (determinant == 0.0f)
        return transform;
    CGAffineTransform t;
    t.a = transform.d / determinant;
    t.b = -transform.b / determinant;
    t.c = -transform.c / determinant;
    t.d = transform.a / determinant;
    // Uses the inverted matrix computed above, so it must come after it.
    t.tx = -(transform.tx * t.a + transform.ty * t.c);
    t.ty = -(transform.tx * t.b + transform.ty * t.d);
    return t;
}

bool CGAffineTransformIsIdentity(const CGAffineTransform& transform)
{
    // Compares exactly, without a tolerance.
    return transform.a == 1.0f && transform.b == 0.0f && transform.c == 0.0f && transform.d == 1.0f &&
           transform.tx == 0.0f && transform.ty == 0.0f;
}
