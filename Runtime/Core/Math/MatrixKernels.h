// The 4x4 matrix kernels on the vector unit: copy, transpose, products and the skin palette
// builder. Stateless, allocation-free, callable from any thread. Each has a scalar reference form
// (suffix Scalar) with the same summation order and bit-identical results.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"

void CopyMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
/// destination(r, c) = source(c, r); source may be destination.
void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
/// out = lhs × rhs; column j is ((lhs0·rhs(0,j) + lhs1·rhs(1,j)) + lhs2·rhs(2,j)) + lhs3·rhs(3,j).
/// Every input is read before out is written, so out may be lhs or rhs.
void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out);
/// out[i] = a[i] × b[i] for i < count; out[i] may be a[i] or b[i].
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
/// out[i] = base × (a[i] × b[i]) for i < count: the skin palette. out may be the a array; it must
/// not overlap base or the b array.
void MultiplyMatrixArrayPairWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                     Matrix4x4f* out, int count);

void TransposeMatrix4x4Scalar(const Matrix4x4f* source, Matrix4x4f* destination);
void MultiplyMatrices4x4Scalar(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out);
void MultiplyMatrixArray4x4Scalar(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
void MultiplyMatrixArrayPairWithBaseScalar(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                           Matrix4x4f* out, int count);
