// 3x3 float matrix, column-major: element (row r, column c) is float c*3 + r. Rotation and normal
// matrices; a plain struct of nine floats.
#pragma once

#include <type_traits>

#include "Runtime/Core/Math/Vector3f.h"

struct Matrix4x4f;

struct Matrix3x3f {
    float m_Data[9] = {};

    Matrix3x3f() = default;
    /// The upper-left 3x3 of m (elements 0-2, 4-6, 8-10).
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Matrix3x3f& SetIdentity();
    /// Diagonal (s.x, s.y, s.z), zeros elsewhere.
    Matrix3x3f& SetScale(const Vector3f& s);
    /// Rows 0, 1, 2 are x, y, z: the inverse of the orthonormal basis with these columns.
    Matrix3x3f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    /// The rotation that turns the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
    /// this = this × other.
    Matrix3x3f& operator*=(const Matrix3x3f& other);
    Matrix3x3f& Transpose();
    /// General inverse through the 4x4 Gauss-Jordan inverse; on false the matrix is all zeros.
    bool Invert();
    /// Invert, then transpose: the normal matrix. Returns Invert's result.
    bool InvertTranspose();

    /// (row i · v) for i = 0, 1, 2, each formed as (m(i,0)·v.x + m(i,1)·v.y) + m(i,2)·v.z.
    Vector3f MultiplyVector3(const Vector3f& v) const;
};

static_assert(sizeof(Matrix3x3f) == 36 && std::is_standard_layout<Matrix3x3f>::value &&
                  std::is_trivially_copyable<Matrix3x3f>::value,
              "Matrix3x3f is nine packed floats");
