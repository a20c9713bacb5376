// 4x4 float matrix, column-major: element (row r, column c) is float c*4 + r, the translation in
// floats 12-14; vectors are columns, so A × B applies B first. A plain struct of sixteen floats,
// shared bit for bit with the scripting layer.
#pragma once

#include <type_traits>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

enum ScaleClass { kNoScale = 0, kUniformScale = 1, kNonUniformScale = 2 };

struct Matrix4x4f {
    float m_Data[16] = {};

    Matrix4x4f() = default;
    /// Upper-left 3x3 from m, column 3 and row 3 zero except element (3, 3) = 1.
    explicit Matrix4x4f(const Matrix3x3f& m);
    Matrix4x4f& operator=(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    float Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }

    /// Affine point transform, row 3 ignored: ((column3 + column0·x) + column1·y) + column2·z.
    Vector3f MultiplyPoint3(const Vector3f& p) const;
    /// Direction transform with the upper-left 3x3: (column0·x + column1·y) + column2·z.
    Vector3f MultiplyVector3(const Vector3f& v) const;

    Matrix4x4f& SetIdentity();
    /// Diagonal (s.x, s.y, s.z, 1).
    Matrix4x4f& SetScale(const Vector3f& s);
    /// Identity with column 3 = (t, 1).
    Matrix4x4f& SetTranslate(const Vector3f& t);
    /// this = this × scale(s).
    Matrix4x4f& Scale(const Vector3f& s);
    /// this = this × translate(t).
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    /// The inverse of SetTR(position, rotation) for a unit rotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    /// Rows 0-2 of the upper 3x3 are x, y, z; no translation; row 3 = (0, 0, 0, 1).
    Matrix4x4f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    /// Columns 0-2 = x, y, z (w 0), column 3 = (position, 1).
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Note the argument order: top before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    /// fovy in degrees.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);

    /// this = this × rhs, through MultiplyMatrices4x4 into a temporary.
    Matrix4x4f& operator*=(const Matrix4x4f& rhs);
    Matrix4x4f& Transpose();

    /// Full determinant from the 24 signed permutation products, in double.
    double GetDeterminant() const;
    /// Classifies the lengths of columns 0-2; uniformScale is 1 unless the class is kUniformScale.
    ScaleClass ClassifyScale(float tolerance, float& uniformScale) const;
};

static_assert(sizeof(Matrix4x4f) == 64 && std::is_standard_layout<Matrix4x4f>::value &&
                  std::is_trivially_copyable<Matrix4x4f>::value,
              "Matrix4x4f is shared with scripts as sixteen packed floats");

/// Affine product of the upper 3x4 parts; out row 3 = (0, 0, 0, 1). out must not overlap lhs or rhs.
void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out);

/// General inverse by Gauss-Jordan elimination with partial pivoting. Only an exact zero pivot
/// fails: then out is all zeros and the result false. in and out may be the same matrix.
bool InvertMatrix4x4Full(const float* in, float* out);
/// Inverse of an affine matrix (row 3 of in ignored, row 3 of out = (0, 0, 0, 1)). Fails when the
/// squared determinant of the upper 3x3 is below 1e-25: then out is all zeros. in may equal out.
bool InvertMatrix4x4General3D(const float* in, float* out);

/// True when every element differs by less than distance.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float distance);
