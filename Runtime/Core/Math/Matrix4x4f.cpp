// 4x4 matrix construction, products, determinant and scale classification. Sums are formed in
// the stated left-to-right order, which the scripting side and stored data rely on bit for bit.
#include "Runtime/Core/Math/Matrix4x4f.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/Rotations.h"

namespace {
// Fills and combines 4x4 transforms for column vectors, with the translation in column 3. The
// setters replace the whole matrix and usually start from zeros or identity, while Scale,
// Translate and operator*= multiply on the right, so the newest operation applies to a point
// first. Affine helpers such as MultiplyPoint3 and MultiplyMatrices3x4 ignore row 3; projections
// need the full product and a divide by w.
void SetZero(Matrix4x4f& m)
{
    for (float& f : m.m_Data)
        f = 0.0f;
}
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    *this = m;
}

Matrix4x4f& Matrix4x4f::operator=(const Matrix3x3f& m)
{
    SetZero(*this);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    Get(3, 3) = 1.0f;
    return *this;
}

// Starts each sum with the translation, so rounding can differ from adding it last. Row 3 is not
// read and nothing is divided by w, so a projection matrix gives undivided values.
Vector3f Matrix4x4f::MultiplyPoint3(const Vector3f& p) const
{
    Vector3f result;
    for (int row = 0; row < 3; ++row)
        result[row] = ((Get(row, 3) + Get(row, 0) * p.x) + Get(row, 1) * p.y) + Get(row, 2) * p.z;
    return result;
}

// Leaves out column 3, so directions turn and scale but do not move.
Vector3f Matrix4x4f::MultiplyVector3(const Vector3f& v) const
{
    Vector3f result;
    for (int row = 0; row < 3; ++row)
        result[row] = (Get(row, 0) * v.x + Get(row, 1) * v.y) + Get(row, 2) * v.z;
    return result;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero(*this);
    Get(0, 0) = s.x;
    Get(1, 1) = s.y;
    Get(2, 2) = s.z;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    Get(0, 3) = t.x;
    Get(1, 3) = t.y;
    Get(2, 3) = t.z;
    return *this;
}

// Equals this × scale matrix: each column is multiplied by its factor and the translation stays.
// Row 3 is included, which keeps the product right for projection matrices too.
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int row = 0; row < 4; ++row) {
        Get(row, 0) *= s.x;
        Get(row, 1) *= s.y;
        Get(row, 2) *= s.z;
    }
    return *this;
}

// Equals this × translation matrix, so t is first transformed by the existing axes: on a uniform
// scale of 2, t = (1, 0, 0) moves the matrix by 2. Only column 3 is written and only columns 0 to
// 2 feed the sum, so it works in place.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += (Get(row, 0) * t.x + Get(row, 1) * t.y) + Get(row, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    Get(0, 3) = position.x;
    Get(1, 3) = position.y;
    Get(2, 3) = position.z;
    return *this;
}

// Forms translation × rotation × scale. Scaling the rotation's columns means a point is scaled
// along its own axes before it is rotated, and the position is written unscaled.
Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix(rotation, *this);
    for (int row = 0; row < 3; ++row) {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    Get(0, 3) = position.x;
    Get(1, 3) = position.y;
    Get(2, 3) = position.z;
    return *this;
}

// Inverts rotation first and then multiplies by the translation -position on the right, so a point
// is moved back before it is rotated back. The conjugate equals the inverse only for a unit
// quaternion.
Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // Supplies the zero translation and row 3, which the loop below leaves alone.
    SetIdentity();
    const Vector3f* rows[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = (*rows[row])[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x,
                                                       const Vector3f& y, const Vector3f& z)
{
    const Vector3f* columns[4] = {&x, &y, &z, &position};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = (*columns[column])[row];
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

// Maps z = -zNear to -1 and z = -zFar to 1, so the view looks down the negative z axis. With
// planes 1 and 11, z = -1 gives 0.2 - 1.2 = -1. Each pair of opposite bounds must differ, as their
// differences are divisors.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero(*this);
    Get(0, 0) = 2.0f / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

// Takes top before bottom, the reverse of SetOrtho. Row 3 makes w = -z, so the divide shrinks x
// and y with distance. With planes 1 and 3, z = -3 gives 6 - 3 = 3 and w = 3, which is depth 1.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero(*this);
    Get(0, 0) = (2.0f * zNear) / (right - left);
    Get(0, 2) = (left + right) / (right - left);
    Get(1, 1) = (2.0f * zNear) / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zNear + zFar) / (zFar - zNear);
    Get(2, 3) = -(2.0f * zFar * zNear) / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // Half of the vertical field of view, converted from degrees to radians: 90 becomes π/4, with
    // cotangent 1.
    float angle = (((fovy * 0.5f) / 360.0f) * 2.0f) * kPI;
    float cotangent = std::cos(angle) / std::sin(angle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which clears the matrix and writes the same factor for both
    // axes. An aspect of 2 halves the x factor.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero(*this);
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    Get(2, 3) = (2.0f * zNear * zFar) / (zNear - zFar);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& rhs)
{
    // A separate product keeps the operands intact while they are read, also for m *= m.
    Matrix4x4f product;
    MultiplyMatrices4x4(this, &rhs, &product);
    *this = product;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

double Matrix4x4f::GetDeterminant() const
{
    // Permutation expansion over the rows: sign(p) · Π m(r, p[r]), the 24 permutations in
    // lexicographic order, each product and the sum in double.
    static const int kPermutations[24][5] = {
        {0, 1, 2, 3, +1}, {0, 1, 3, 2, -1}, {0, 2, 1, 3, -1}, {0, 2, 3, 1, +1}, {0, 3, 1, 2, +1}, {0, 3, 2, 1, -1},
        {1, 0, 2, 3, -1}, {1, 0, 3, 2, +1}, {1, 2, 0, 3, +1}, {1, 2, 3, 0, -1}, {1, 3, 0, 2, -1}, {1, 3, 2, 0, +1},
        {2, 0, 1, 3, +1}, {2, 0, 3, 1, -1}, {2, 1, 0, 3, -1}, {2, 1, 3, 0, +1}, {2, 3, 0, 1, +1}, {2, 3, 1, 0, -1},
        {3, 0, 1, 2, -1}, {3, 0, 2, 1, +1}, {3, 1, 0, 2, +1}, {3, 1, 2, 0, -1}, {3, 2, 0, 1, -1}, {3, 2, 1, 0, +1},
    };
    double determinant = 0.0;
    for (const int* p : kPermutations) {
        // Starting from the sign as a double and widening each element keeps the products out of
        // float precision. For diag(2, 3, 4, 1) only the first permutation avoids a zero, giving
        // 24.
        double product = p[4];
        for (int row = 0; row < 4; ++row)
            product *= static_cast<double>(Get(row, p[row]));
        determinant += product;
    }
    return determinant;
}

// Compares the lengths of the three axis columns. Lengths are unsigned, so a mirrored axis of
// length 1 still counts as no scale. uniformScale differs from 1 only in the uniform case.
ScaleClass Matrix4x4f::ClassifyScale(float tolerance, float& uniformScale) const
{
    uniformScale = 1.0f;
    float lengths[3];
    for (int column = 0; column < 3; ++column)
        lengths[column] = Magnitude(Vector3f(Get(0, column), Get(1, column), Get(2, column)));
    float minLength = std::min(std::min(lengths[0], lengths[1]), lengths[2]);
    float maxLength = std::max(std::max(lengths[0], lengths[1]), lengths[2]);

    double tol = tolerance;
    if (!(static_cast<double>(minLength) < 1.0 - tol) && !(static_cast<double>(maxLength) > 1.0 + tol))
        return kNoScale;
    // The zero check keeps a collapsed axis from being a divisor and classes it as non-uniform.
    // Lengths 2, 2, 2 have ratio 1 and report scale 2; lengths 1, 2, 1 have ratio 2 and are
    // non-uniform for a small tolerance.
    if (minLength != 0.0f && static_cast<double>(maxLength / minLength) < 1.0 + tol) {
        uniformScale = minLength;
        return kUniformScale;
    }
    return kNonUniformScale;
}

// Treats row 3 of both inputs as (0, 0, 0, 1) without reading it. out must be a different matrix
// from lhs and rhs, because its elements are written while later ones still need the inputs.
void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = (lhs.Get(row, 0) * rhs.Get(0, column) + lhs.Get(row, 1) * rhs.Get(1, column)) +
                        lhs.Get(row, 2) * rhs.Get(2, column);
            out.Get(row, column) = column == 3 ? lhs.Get(row, 3) + sum : sum;
        }
    }
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

// Compares element by element with an absolute limit. The test is strict and negated, so a
// distance of 0 rejects even equal matrices and a NaN element gives false.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float distance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < distance))
            return false;
    return true;
}
