// Vector3f routines that stay well-defined near zero: orthonormal pairs, a perpendicular unit
// vector, and normalisation through the largest component (no overflow or underflow).
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

/// Makes a unit and b a unit vector perpendicular to it. A zero a becomes (1, 0, 0); a b parallel
/// to a becomes OrthoNormalVector(a).
void OrthoNormalize(Vector3f& a, Vector3f& b);
/// Some unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);
/// Unit vector of v, computed by dividing through the largest component first; components within
/// 1e-5 of zero count as zero. A zero vector gives (0, 1, 0) with invScaledLength 0 and
/// maxComponent 1. The length of v is maxComponent / invScaledLength.
Vector3f NormalizeRobust(const Vector3f& v, float& invScaledLength, float& maxComponent);
/// As above; invLength is 1 / |v|, or 0 for a vector counted as zero.
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);
