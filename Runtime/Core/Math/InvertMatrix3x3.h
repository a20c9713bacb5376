// The affine inverse with the particle systems' failure rule, beside Matrix3x3f::Invert (which
// inverts fully and fails only on an exact zero pivot).
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"

/// The affine inverse of source into destination: the upper 3x3 inverted by cofactors, the
/// translation -(inverse × source translation), row 3 (0, 0, 0, 1). When the determinant's square
/// is below 1e-25 destination is all zeros and the result false. source and destination may be
/// the same matrix.
bool InvertMatrix3x3(const Matrix4x4f& source, Matrix4x4f& destination);
