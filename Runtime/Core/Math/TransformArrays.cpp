// Point and direction array transforms over packed and strided Vector3f arrays.
#include "Runtime/Core/Math/TransformArrays.h"

#include <cstdint>
#include <cstring>

namespace {
// Runs one loop over byte-addressed arrays, with the arithmetic passed in as a callable. The
// packed entry points forward to the strided ones with a 12-byte stride, and those wrap the matrix
// in a lambda for the shared loop. Each vector is copied out and its result finished before the
// write, which is what lets the output be the input itself.
template <class Transform>
void TransformStrided(const void* input, int inputStride, void* output, int outputStride, int count,
                      Transform transform)
{
    const uint8_t* in = static_cast<const uint8_t*>(input);
    uint8_t* out = static_cast<uint8_t*>(output);
    for (int i = 0; i < count; ++i, in += inputStride, out += outputStride) {
        Vector3f v;
        std::memcpy(&v, in, sizeof(v));
        Vector3f result = transform(v);
        std::memcpy(out, &result, sizeof(result));
    }
}
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* input, Vector3f* output, int count)
{
    TransformPointArray(m, input, sizeof(Vector3f), output, sizeof(Vector3f), count);
}

void TransformDirections(const Matrix4x4f& m, const Vector3f* input, Vector3f* output, int count)
{
    TransformDirectionArray(m, input, sizeof(Vector3f), output, sizeof(Vector3f), count);
}

void TransformPointArray(const Matrix4x4f& m, const void* input, int inputStride, void* output, int outputStride,
                         int count)
{
    TransformStrided(input, inputStride, output, outputStride, count,
                     [&m](const Vector3f& p) { return m.MultiplyPoint3(p); });
}

void TransformDirectionArray(const Matrix4x4f& m, const void* input, int inputStride, void* output,
                             int outputStride, int count)
{
    // Built once before the loop, not per element; dropping to 3x3 is what removes the
    // translation.
    Matrix3x3f rotation(m);
    TransformStrided(input, inputStride, output, outputStride, count,
                     [&rotation](const Vector3f& v) { return rotation.MultiplyVector3(v); });
}
