// Conversions between quaternions, rotation matrices and Euler angles, Slerp, look rotations and
// from-to rotations, in single precision with the platform's sinf/cosf/asinf/acosf/atan2f.
#include "Runtime/Core/Math/Rotations.h"

#include <cmath>

namespace {
const float kHalfPI = 1.5707964f;
const float kThreeHalvesPI = 4.712389f;
const float kTwoPI = 6.2831855f;

/// Angles from asin and atan2 below -0.0001 are brought up by one turn.
float MakeAngleNonNegative(float angle)
{
    return angle < -0.0001f ? angle + kTwoPI : angle;
}

template <class Matrix>
void WriteRotation(const Quaternionf& q, Matrix& m)
{
    float x2 = q.x * 2.0f;
    float y2 = q.y * 2.0f;
    float z2 = q.z * 2.0f;
    m.Get(0, 0) = 1.0f - (q.y * y2 + q.z * z2);
    m.Get(1, 0) = q.x * y2 + q.w * z2;
    m.Get(2, 0) = q.x * z2 - q.w * y2;
    m.Get(0, 1) = q.x * y2 - q.w * z2;
    m.Get(1, 1) = 1.0f - (q.x * x2 + q.z * z2);
    m.Get(2, 1) = q.y * z2 + q.w * x2;
    m.Get(0, 2) = q.x * z2 + q.w * y2;
    m.Get(1, 2) = q.y * z2 - q.w * x2;
    m.Get(2, 2) = 1.0f - (q.x * x2 + q.y * y2);
}
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    WriteRotation(q, m);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    WriteRotation(q, m);
    m.Get(3, 0) = 0.0f;
    m.Get(3, 1) = 0.0f;
    m.Get(3, 2) = 0.0f;
    m.Get(0, 3) = 0.0f;
    m.Get(1, 3) = 0.0f;
    m.Get(2, 3) = 0.0f;
    m.Get(3, 3) = 1.0f;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    float trace = (m.Get(0, 0) + m.Get(1, 1)) + m.Get(2, 2);
    if (trace > 0.0f) {
        float root = std::sqrt(trace + 1.0f);
        q.w = 0.5f * root;
        root = 0.5f / root;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * root;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * root;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * root;
    } else {
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float root = std::sqrt(((m.Get(i, i) - m.Get(j, j)) - m.Get(k, k)) + 1.0f);
        q[i] = 0.5f * root;
        root = 0.5f / root;
        q.w = (m.Get(k, j) - m.Get(j, k)) * root;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * root;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * root;
    }
    float length = Magnitude(q);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    float sx = std::sin(euler.x * 0.5f), cx = std::cos(euler.x * 0.5f);
    float sy = std::sin(euler.y * 0.5f), cy = std::cos(euler.y * 0.5f);
    float sz = std::sin(euler.z * 0.5f), cz = std::cos(euler.z * 0.5f);
    return Quaternionf(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                       cy * cx * cz + sy * sx * sz);
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    float s = m.Get(1, 2);
    bool regular = true;
    if (s > -0.999f && s < 0.999f) {
        euler.x = std::asin(-m.Get(1, 2));
        euler.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        euler.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
    } else if (s <= -0.999f) {
        euler.x = kHalfPI;
        euler.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        euler.z = 0.0f;
        regular = false;
    } else {
        // s ≥ 0.999, or not a number.
        euler.x = kThreeHalvesPI;
        euler.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        euler.z = 0.0f;
        regular = false;
    }
    euler.x = MakeAngleNonNegative(euler.x);
    euler.y = MakeAngleNonNegative(euler.y);
    euler.z = MakeAngleNonNegative(euler.z);
    return regular;
}

bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler)
{
    euler = Vector3f(0.0f, 0.0f, 0.0f);
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return MatrixToEuler(m, euler);
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& target, float t)
{
    Quaternionf b = target;
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    if (d < 0.95f) {
        float angle = std::acos(d);
        float sinA = std::sin((1.0f - t) * angle);
        float sinB = std::sin(t * angle);
        float invSin = 1.0f / std::sin(angle);
        return Quaternionf((a.x * sinA + b.x * sinB) * invSin, (a.y * sinA + b.y * sinB) * invSin,
                           (a.z * sinA + b.z * sinB) * invSin, (a.w * sinA + b.w * sinB) * invSin);
    }
    Quaternionf lerp(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    return Normalize(lerp);
}

float AngularDistance(const Quaternionf& a, const Quaternionf& b)
{
    float d = std::fabs(Dot(a, b));
    return 2.0f * std::acos(d < 1.0f ? d : 1.0f);
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& m)
{
    float viewLength = Magnitude(view);
    if (viewLength < Vector3f::epsilon) {
        m.SetIdentity();
        return false;
    }
    Vector3f z = view / viewLength;
    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    if (xLength < Vector3f::epsilon) {
        m.SetIdentity();
        return false;
    }
    x /= xLength;
    Vector3f y = Cross(z, x);
    if (!(std::fabs(Dot(y, y) - 1.0f) < 1e-6f))
        return false;
    const Vector3f* columns[3] = {&x, &y, &z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = (*columns[column])[row];
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& q)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    q = MatrixToQuaternion(m);
    return true;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, float rows[3][3])
{
    Vector3f v = Cross(from, to);
    float e = Dot(from, to);
    if (static_cast<double>(e) > 0.999999) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rows[r][c] = r == c ? 1.0f : 0.0f;
    } else if (static_cast<double>(e) < -0.999999) {
        Vector3f left(0.0f, from.z, -from.y);
        if (static_cast<double>(Dot(left, left)) < 1e-6)
            left = Vector3f(-from.z, 0.0f, from.x);
        left /= Magnitude(left);
        Vector3f up = Cross(left, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rows[r][c] = (-from[r] * from[c] + up[r] * up[c]) - left[r] * left[c];
    } else {
        float h = (1.0f - e) / Dot(v, v);
        float hvx = h * v.x;
        float hvz = h * v.z;
        float hvxy = hvx * v.y;
        float hvxz = hvx * v.z;
        float hvyz = (h * v.y) * v.z;
        rows[0][0] = e + hvx * v.x;
        rows[0][1] = hvxy - v.z;
        rows[0][2] = hvxz + v.y;
        rows[1][0] = hvxy + v.z;
        rows[1][1] = e + h * v.y * v.y;
        rows[1][2] = hvyz - v.x;
        rows[2][0] = hvxz - v.y;
        rows[2][1] = hvyz + v.x;
        rows[2][2] = e + hvz * v.z;
    }
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
        return Quaternionf::identity;
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    return MatrixToQuaternion(m);
}
