// The two 4x4 inverses: general Gauss-Jordan elimination (exact-zero pivots fail, no tolerance)
// and the affine inverse through the adjugate of the upper 3x3 (fails on a tiny determinant).
#include <cmath>
#include <utility>

#include "Runtime/Core/Math/Matrix4x4f.h"

namespace {
void ZeroMatrix(float* out)
{
    for (int i = 0; i < 16; ++i)
        out[i] = 0.0f;
}

inline float& At(float* m, int row, int column) { return m[column * 4 + row]; }
inline float At(const float* m, int row, int column) { return m[column * 4 + row]; }

/// row -= f · pivot over columns [first, 8); the identity half (4-7) only where pivot's entry is
/// not 0, as the elimination of the first two columns does.
void EliminateRow(float* row, const float* pivot, int first, bool skipZeroIdentity)
{
    float f = row[first - 1] / pivot[first - 1];
    for (int c = first; c < 4; ++c)
        row[c] -= f * pivot[c];
    for (int c = 4; c < 8; ++c)
        if (!skipZeroIdentity || pivot[c] != 0.0f)
            row[c] -= f * pivot[c];
}

void SwapIfLarger(float*& upper, float*& lower, int column)
{
    if (std::fabs(lower[column]) > std::fabs(upper[column]))
        std::swap(upper, lower);
}
}

bool InvertMatrix4x4Full(const float* in, float* out)
{
    float storage[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            storage[r][c] = At(in, r, c);
            storage[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    float* r0 = storage[0];
    float* r1 = storage[1];
    float* r2 = storage[2];
    float* r3 = storage[3];

    SwapIfLarger(r2, r3, 0);
    SwapIfLarger(r1, r2, 0);
    SwapIfLarger(r0, r1, 0);
    if (r0[0] == 0.0f) {
        ZeroMatrix(out);
        return false;
    }
    EliminateRow(r1, r0, 1, true);
    EliminateRow(r2, r0, 1, true);
    EliminateRow(r3, r0, 1, true);

    SwapIfLarger(r2, r3, 1);
    SwapIfLarger(r1, r2, 1);
    if (r1[1] == 0.0f) {
        ZeroMatrix(out);
        return false;
    }
    EliminateRow(r2, r1, 2, true);
    EliminateRow(r3, r1, 2, true);

    SwapIfLarger(r2, r3, 2);
    if (r2[2] == 0.0f) {
        ZeroMatrix(out);
        return false;
    }
    EliminateRow(r3, r2, 3, false);

    if (r3[3] == 0.0f) {
        ZeroMatrix(out);
        return false;
    }

    float s = 1.0f / r3[3];
    for (int c = 4; c < 8; ++c)
        r3[c] *= s;
    s = 1.0f / r2[2];
    for (int c = 4; c < 8; ++c)
        r2[c] = (r2[c] - r2[3] * r3[c]) * s;
    for (int c = 4; c < 8; ++c)
        r1[c] -= r1[3] * r3[c];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r0[3] * r3[c];
    s = 1.0f / r1[1];
    for (int c = 4; c < 8; ++c)
        r1[c] = (r1[c] - r1[2] * r2[c]) * s;
    for (int c = 4; c < 8; ++c)
        r0[c] -= r0[2] * r2[c];
    s = 1.0f / r0[0];
    for (int c = 4; c < 8; ++c)
        r0[c] = (r0[c] - r0[1] * r1[c]) * s;

    const float* rows[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            At(out, r, c) = rows[r][4 + c];
    return true;
}

bool InvertMatrix4x4General3D(const float* in, float* out)
{
    float m00 = At(in, 0, 0), m01 = At(in, 0, 1), m02 = At(in, 0, 2);
    float m10 = At(in, 1, 0), m11 = At(in, 1, 1), m12 = At(in, 1, 2);
    float m20 = At(in, 2, 0), m21 = At(in, 2, 1), m22 = At(in, 2, 2);

    // Positive and negative triple products summed apart, which keeps the sum accurate when
    // the terms nearly cancel.
    float terms[6] = {
        m00 * m11 * m22, m10 * m21 * m02, m20 * m01 * m12, -m20 * m11 * m02, -m10 * m01 * m22, -m00 * m21 * m12,
    };
    float positive = 0.0f;
    float negative = 0.0f;
    for (float term : terms) {
        if (term >= 0.0f)
            positive += term;
        else
            negative += term;
    }
    float det = positive + negative;
    if (static_cast<double>(det * det) < 1e-25) {
        ZeroMatrix(out);
        return false;
    }
    float invDet = 1.0f / det;

    float result[16];
    At(result, 0, 0) = (m11 * m22 - m21 * m12) * invDet;
    At(result, 0, 1) = -(m01 * m22 - m21 * m02) * invDet;
    At(result, 0, 2) = (m01 * m12 - m11 * m02) * invDet;
    At(result, 1, 0) = -(m10 * m22 - m20 * m12) * invDet;
    At(result, 1, 1) = (m00 * m22 - m20 * m02) * invDet;
    At(result, 1, 2) = -(m00 * m12 - m10 * m02) * invDet;
    At(result, 2, 0) = (m10 * m21 - m20 * m11) * invDet;
    At(result, 2, 1) = -(m00 * m21 - m20 * m01) * invDet;
    At(result, 2, 2) = (m00 * m11 - m10 * m01) * invDet;
    for (int r = 0; r < 3; ++r)
        At(result, r, 3) = -((At(result, r, 0) * At(in, 0, 3) + At(result, r, 1) * At(in, 1, 3)) +
                             At(result, r, 2) * At(in, 2, 3));
    At(result, 3, 0) = 0.0f;
    At(result, 3, 1) = 0.0f;
    At(result, 3, 2) = 0.0f;
    At(result, 3, 3) = 1.0f;
    for (int i = 0; i < 16; ++i)
        out[i] = result[i];
    return true;
}
