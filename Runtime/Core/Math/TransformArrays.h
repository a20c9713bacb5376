// Point and direction array transforms. A point uses the upper 3x4 part (translation added, row 3
// ignored, no divide), a direction the upper-left 3x3. A count below 1 does nothing; the output
// may be the input itself (same array, same stride) but may not overlap it otherwise.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* input, Vector3f* output, int count);
void TransformDirections(const Matrix4x4f& m, const Vector3f* input, Vector3f* output, int count);
/// Strides in bytes between consecutive Vector3f of input and output.
void TransformPointArray(const Matrix4x4f& m, const void* input, int inputStride, void* output, int outputStride,
                         int count);
void TransformDirectionArray(const Matrix4x4f& m, const void* input, int inputStride, void* output,
                             int outputStride, int count);
