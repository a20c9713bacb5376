// 3x3 matrix operations; the inverse goes through the 4x4 Gauss-Jordan inverse so that both
// sizes fail on exactly the same input.
#include "Runtime/Core/Math/Matrix3x3f.h"

#include <utility>

#include "Runtime/Core/Math/InvertMatrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rotations.h"

// Builds and combines 3x3 matrices, converting to and from the 4x4 type where an inverse is
// needed. The setters and in-place operations return the matrix for chaining, while the inversions
// return success and overwrite the matrix either way. Elements are reached through Get(row,
// column), so the loops do not depend on the storage order.
Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    for (float& f : m_Data)
        f = 0.0f;
    Get(0, 0) = s.x;
    Get(1, 1) = s.y;
    Get(2, 2) = s.z;
    return *this;
}

// The inverse of an orthonormal basis is its transpose, so the axes are written as rows and no
// inversion runs. Axes that are not unit length and perpendicular do not give an inverse.
Matrix3x3f& Matrix3x3f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* rows[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = (*rows[row])[column];
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float rows[3][3];
    FromToRotation(from, to, rows);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = rows[row][column];
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // The result is built apart because the old elements are still being read, and other may be
    // this same matrix.
    Matrix3x3f product;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product.Get(row, column) = (Get(row, 0) * other.Get(0, column) + Get(row, 1) * other.Get(1, column)) +
                                       Get(row, 2) * other.Get(2, column);
    *this = product;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f full(*this);
    Matrix4x4f inverse;
    bool inverted = InvertMatrix4x4Full(full.GetPtr(), inverse.GetPtr());
    *this = Matrix3x3f(inverse);
    return inverted;
}

// Small scales fail under the determinant rule: a uniform scale of 1e-5 has determinant 1e-15,
// whose square 1e-30 is below 1e-25.
bool InvertMatrix3x3(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // The affine inverse holds exactly this rule.
    return InvertMatrix4x4General3D(source.GetPtr(), destination.GetPtr());
}

// Normals need this form to stay perpendicular to a surface under non-uniform scale: a scale of
// (2, 1, 1) becomes (0.5, 1, 1).
bool Matrix3x3f::InvertTranspose()
{
    bool inverted = Invert();
    Transpose();
    return inverted;
}

Vector3f Matrix3x3f::MultiplyVector3(const Vector3f& v) const
{
    return Vector3f((Get(0, 0) * v.x + Get(0, 1) * v.y) + Get(0, 2) * v.z,
                    (Get(1, 0) * v.x + Get(1, 1) * v.y) + Get(1, 2) * v.z,
                    (Get(2, 0) * v.x + Get(2, 1) * v.y) + Get(2, 2) * v.z);
}
