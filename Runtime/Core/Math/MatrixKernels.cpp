// SSE and scalar forms of the 4x4 matrix kernels. Columns are loaded as four-lane vectors; a
// product column is formed by multiply-add of the lhs columns with the broadcast rhs elements.
#include "Runtime/Core/Math/MatrixKernels.h"

#include "Runtime/Core/Math/SimdHelpers.h"

using namespace simd;

namespace {
struct Columns {
    __m128 c[4];
};

inline Columns LoadColumns(const Matrix4x4f* m)
{
    const float* f = m->GetPtr();
    return Columns{{Load4(f), Load4(f + 4), Load4(f + 8), Load4(f + 12)}};
}

inline void StoreColumns(Matrix4x4f* m, const Columns& columns)
{
    float* f = m->GetPtr();
    for (int i = 0; i < 4; ++i)
        Store4(f + i * 4, columns.c[i]);
}

inline __m128 ProductColumn(const Columns& lhs, __m128 rhsColumn)
{
    __m128 sum = _mm_mul_ps(lhs.c[0], Splat<0>(rhsColumn));
    sum = MulAdd(sum, lhs.c[1], Splat<1>(rhsColumn));
    sum = MulAdd(sum, lhs.c[2], Splat<2>(rhsColumn));
    return MulAdd(sum, lhs.c[3], Splat<3>(rhsColumn));
}

inline Columns Product(const Columns& lhs, const Columns& rhs)
{
    return Columns{{ProductColumn(lhs, rhs.c[0]), ProductColumn(lhs, rhs.c[1]), ProductColumn(lhs, rhs.c[2]),
                    ProductColumn(lhs, rhs.c[3])}};
}

void ScalarProduct(const float* lhs, const float* rhs, float* out)
{
    float result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            result[column * 4 + row] = ((lhs[row] * rhs[column * 4] + lhs[4 + row] * rhs[column * 4 + 1]) +
                                        lhs[8 + row] * rhs[column * 4 + 2]) +
                                       lhs[12 + row] * rhs[column * 4 + 3];
    for (int i = 0; i < 16; ++i)
        out[i] = result[i];
}
}

void CopyMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    StoreColumns(destination, LoadColumns(source));
}

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    Columns m = LoadColumns(source);
    _MM_TRANSPOSE4_PS(m.c[0], m.c[1], m.c[2], m.c[3]);
    StoreColumns(destination, m);
}

void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out)
{
    Columns r = LoadColumns(rhs);
    Columns l = LoadColumns(lhs);
    StoreColumns(out, Product(l, r));
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i) {
        Columns left = LoadColumns(a + i);
        Columns right = LoadColumns(b + i);
        StoreColumns(out + i, Product(left, right));
    }
}

void MultiplyMatrixArrayPairWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                     Matrix4x4f* out, int count)
{
    Columns baseColumns = LoadColumns(base);
    for (int i = 0; i < count; ++i) {
        Columns left = LoadColumns(a + i);
        Columns right = LoadColumns(b + i);
        StoreColumns(out + i, Product(baseColumns, Product(left, right)));
    }
}

void TransposeMatrix4x4Scalar(const Matrix4x4f* source, Matrix4x4f* destination)
{
    Matrix4x4f result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.Get(row, column) = source->Get(column, row);
    *destination = result;
}

void MultiplyMatrices4x4Scalar(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out)
{
    ScalarProduct(lhs->GetPtr(), rhs->GetPtr(), out->GetPtr());
}

void MultiplyMatrixArray4x4Scalar(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        ScalarProduct(a[i].GetPtr(), b[i].GetPtr(), out[i].GetPtr());
}

void MultiplyMatrixArrayPairWithBaseScalar(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                           Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i) {
        float product[16];
        ScalarProduct(a[i].GetPtr(), b[i].GetPtr(), product);
        ScalarProduct(base->GetPtr(), product, out[i].GetPtr());
    }
}
