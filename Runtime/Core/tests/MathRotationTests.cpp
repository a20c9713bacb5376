// Rotation conventions and conversions: Euler order and cut-offs, quaternion and matrix round
// trips, Slerp, look and from-to rotations, including the degenerate inputs and their outputs.
#include "Runtime/Core/Math/Rotations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/tests/MathTestData.h"

namespace {
// Added to negative angles, because the conversions report them in the positive turn.
const float kTwoPI = 6.2831855f;

// Compares component by component, so q and -q count as different although they are the same
// rotation. Callers that may get either sign must align it first.
void ExpectQuaternionNear(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-6f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The axis must have unit length, or the result is not a unit quaternion. A quarter turn about z
// gives (0, 0, 0.7071, 0.7071), from the sine and cosine of 45 degrees.
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

TEST(MathRotations, EulerAnglesTurnAboutZThenXThenY)
{
    // Ry(y)·Rx(x)·Rz(z): (1, 0, 0) goes to +y under z = 90°, and that +y goes to +z under x = 90°.
    Quaternionf q = EulerToQuaternion(Vector3f(1.5707964f, 0.0f, 1.5707964f));
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f turned = m.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 1.0f, 1e-6f);

    // The product form (qY ⊗ qX) ⊗ qZ gives the same quaternion.
    Vector3f euler(0.3f, -1.1f, 2.0f);
    // The rightmost factor acts first. Three different nonzero angles make a wrong order visible,
    // and the sign of the quaternion has to match too.
    Quaternionf product = (AxisAngle(Vector3f(0, 1, 0), euler.y) * AxisAngle(Vector3f(1, 0, 0), euler.x)) *
                          AxisAngle(Vector3f(0, 0, 1), euler.z);
    ExpectQuaternionNear(EulerToQuaternion(euler), product);
}

TEST(MathRotations, MatrixToEulerGimbalCases)
{
    Matrix3x3f up;
    up.SetIdentity();
    // Together with the next three writes this makes a +90 degree turn about x, which sends +y to
    // +z.
    up.Get(1, 1) = 0.0f;
    up.Get(1, 2) = -1.0f;
    up.Get(2, 1) = 1.0f;
    up.Get(2, 2) = 0.0f;
    Vector3f euler;
    // False reports the gimbal case, but the angles are still written and usable.
    EXPECT_FALSE(MatrixToEuler(up, euler));
    EXPECT_EQ(euler, Vector3f(1.5707964f, 0.0f, 0.0f));

    Matrix3x3f down = up;
    // The transpose of a rotation is its inverse, here -90 degrees about x. It is reported as 3π/2
    // = 4.712389.
    down.Transpose();
    EXPECT_FALSE(MatrixToEuler(down, euler));
    EXPECT_EQ(euler, Vector3f(4.712389f, 0.0f, 0.0f));

    // At x = +90° the y and z turns combine into y - z on y; at -90° into y + z.
    Matrix3x3f m;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(1.5707964f, 0.7f, 0.2f)), m);
    EXPECT_FALSE(MatrixToEuler(m, euler));
    EXPECT_EQ(euler.x, 1.5707964f);
    // 0.7 - 0.2 = 0.5: the whole remaining turn goes to y, and z is set to exactly 0.
    EXPECT_NEAR(euler.y, 0.5f, 1e-3f);
    EXPECT_EQ(euler.z, 0.0f);
    QuaternionToMatrix(EulerToQuaternion(Vector3f(-1.5707964f, 0.7f, 0.2f)), m);
    EXPECT_FALSE(MatrixToEuler(m, euler));
    EXPECT_EQ(euler.x, 4.712389f);
    // Here the turns add up: 0.7 + 0.2 = 0.9.
    EXPECT_NEAR(euler.y, 0.9f, 1e-3f);
}

TEST(MathRotations, QuaternionToEulerRangesAndRoundTrips)
{
    // Starting at 9 makes sure that the zeros for the identity are really written.
    Vector3f euler(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(QuaternionToEuler(Quaternionf::identity, euler));
    EXPECT_EQ(euler, Vector3f(0.0f, 0.0f, 0.0f));

    EXPECT_TRUE(QuaternionToEuler(AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), -0.5f), euler));
    EXPECT_NEAR(euler.z, kTwoPI - 0.5f, 1e-5f);

    struct {
        // The two small angles sit on either side of the wrap cut-off: -0.00005 stays negative,
        // while -0.0002 gains a full turn and becomes about 6.28299.
        float angle;
        float expected;
    } const ranges[] = {{-0.00005f, -0.00005f}, {-0.0002f, kTwoPI - 0.0002f}, {0.25f, 0.25f}, {-3.0f, kTwoPI - 3.0f}};
    for (const auto& r : ranges) {
        Matrix3x3f m;
        m.SetIdentity();
        // The z rotation is written directly into the matrix, so a tiny angle reaches
        // MatrixToEuler without the rounding of a quaternion conversion.
        m.Get(1, 0) = std::sin(r.angle);
        m.Get(1, 1) = std::cos(r.angle);
        m.Get(0, 0) = std::cos(r.angle);
        m.Get(0, 1) = -std::sin(r.angle);
        EXPECT_TRUE(MatrixToEuler(m, euler));
        EXPECT_NEAR(euler.z, r.expected, 2e-6f) << "angle " << r.angle;
        EXPECT_EQ(euler.z < 0.0f, r.expected < 0.0f) << "angle " << r.angle;
    }

    // The x angles stay within a quarter turn of zero, where the conversion can recover the same
    // triple. Beyond that, another set of angles describes the same rotation.
    const Vector3f angles[] = {{0.1f, 0.2f, 0.3f}, {-0.4f, 2.5f, -3.0f}, {1.2f, -0.1f, 6.0f}, {-1.3f, 4.0f, 0.5f}};
    for (const Vector3f& a : angles) {
        EXPECT_TRUE(QuaternionToEuler(EulerToQuaternion(a), euler));
        for (int i = 0; i < 3; ++i) {
            // Mirrors the wrap rule: -0.4 is expected back as 5.8832, while 4.0 is already in
            // range and returns unchanged.
            float expected = a[i] < -0.0001f ? a[i] + kTwoPI : a[i];
            EXPECT_NEAR(euler[i], expected, 2e-4f) << "axis " << i;
        }
    }
}

TEST(MathRotations, QuaternionAndMatrixRoundTripThroughEveryBranch)
{
    // The trace branch and the three diagonal branches (half turns about each axis).
    const Quaternionf rotations[] = {
        Normalize(Quaternionf(0.1f, -0.2f, 0.3f, 0.9f)), Quaternionf(1.0f, 0.0f, 0.0f, 0.0f),
        Quaternionf(0.0f, 1.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 1.0f, 0.0f),
        Normalize(Quaternionf(0.7f, 0.1f, -0.6f, 0.05f)),
    };
    for (const Quaternionf& q : rotations) {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        Quaternionf back = MatrixToQuaternion(m);
        // A matrix does not record which of q and -q produced it, so the sign is aligned before
        // the components are compared.
        if (Dot(back, q) < 0.0f)
            back = -back;
        ExpectQuaternionNear(back, q, 2e-6f);
    }

    Matrix4x4f full;
    // All bits set is a NaN, which compares unequal to everything. An element of the translation
    // or of row three that the conversion left unwritten would fail the checks below.
    FillWithPattern(full, 0xFFFFFFFFu);
    QuaternionToMatrix(AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f), full);
    EXPECT_EQ(full.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector4f(full.Get(3, 0), full.Get(3, 1), full.Get(3, 2), full.Get(3, 3)), Vector4f(0, 0, 0, 1));
    Vector3f turned = full.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

TEST(MathRotations, SlerpEndsShorterArcAndLinearCutOff)
{
    Quaternionf a = AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 0.2f);
    Quaternionf b = AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 2.0f);
    // The dot product of a and b is positive, cos(0.1) * cos(1) ≈ 0.54, so the end point is b
    // itself and not -b.
    ExpectQuaternionNear(Slerp(a, b, 0.0f), a);
    ExpectQuaternionNear(Slerp(a, b, 1.0f), b);


    Quaternionf quarter = AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f);
    // Half of a quarter turn is 45 degrees about the same axis.
    ExpectQuaternionNear(Slerp(Quaternionf::identity, quarter, 0.5f), AxisAngle(Vector3f(0, 0, 1), 0.7853982f));

    // a·b = 0.95 exactly takes the normalised linear path.
    Quaternionf near(0.0f, 0.0f, std::sqrt(1.0f - 0.95f * 0.95f), 0.95f);
    // The identity picks out w, so the dot product is exactly the 0.95 stored there. The next
    // check depends on hitting this boundary without rounding.
    ASSERT_EQ(Dot(Quaternionf::identity, near), 0.95f);
    // Blends each component by 0.3; w becomes 1 - 0.05 * 0.3 = 0.985. The comparison is exact, so
    // Slerp has to round in the same way as this expression.
    Quaternionf lerp(0.0f, 0.0f, near.z * 0.3f, 1.0f + (0.95f - 1.0f) * 0.3f);
    EXPECT_EQ(Slerp(Quaternionf::identity, near, 0.3f), Normalize(lerp));

    EXPECT_NEAR(AngularDistance(Quaternionf::identity, quarter), 1.5707964f, 1e-6f);
    // A quaternion and its negative are the same rotation, so the distance must be near 0, not a
    // full turn.
    EXPECT_NEAR(AngularDistance(quarter, -quarter), 0.0f, 1e-3f);
}

TEST(MathRotations, LookRotationFramesAndDegenerateViews)
{
    Matrix3x3f m;
    // The view has length 5 and need not be normalised. Looking along +z with +y up must give the
    // identity bit for bit, which rules out negative zeros too.
    EXPECT_TRUE(LookRotationToMatrix(Vector3f(0.0f, 0.0f, 5.0f), Vector3f(0.0f, 1.0f, 0.0f), m));
    Matrix3x3f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameBits(&m, &identity, sizeof(m)));

    Quaternionf q;
    // Turning +z onto +x is a quarter turn about +y.
    EXPECT_TRUE(LookRotationToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), q));
    ExpectQuaternionNear(q, AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));

    struct {
        const char* name;
        Vector3f view;
        Vector3f up;
        // Whether the matrix version writes the identity when it fails. With a NaN in the view it
        // returns false and leaves the output as it was.
        bool identityWritten;
    } const degenerate[] = {
        {"view parallel to up", Vector3f(0.0f, 3.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), true},
        {"zero view", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), true},
        {"short view", Vector3f(0.0f, 0.0f, 9e-6f), Vector3f(0.0f, 1.0f, 0.0f), true},
        {"zero up", Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f), true},
        {"not a number", Vector3f(NAN, 0.0f, 1.0f), Vector3f(0.0f, 1.0f, 0.0f), false},
    };
    for (const auto& d : degenerate) {
        Matrix3x3f out;
        // A scale of 7 differs from the identity, so a written identity and an untouched output
        // can be told apart.
        out.SetScale(Vector3f(7.0f, 7.0f, 7.0f));
        Matrix3x3f before = out;
        EXPECT_FALSE(LookRotationToMatrix(d.view, d.up, out)) << d.name;
        EXPECT_TRUE(SameBits(&out, d.identityWritten ? &identity : &before, sizeof(out))) << d.name;

        // Unlike the matrix version, the quaternion version leaves its output alone in each of
        // these failures, so a caller keeps its previous rotation.
        Quaternionf kept(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_FALSE(LookRotationToQuaternion(d.view, d.up, kept)) << d.name;
        EXPECT_EQ(kept, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)) << d.name;
    }
}

TEST(MathRotations, FromToRotations)
{
    // Opposite vectors have no unique rotation axis. For the x axis the choice is fixed to a half
    // turn about y.
    Quaternionf halfTurn = FromToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(halfTurn, Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));

    EXPECT_EQ(FromToQuaternion(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), Quaternionf::identity);
    // A length of 9e-6 is treated like zero, so no direction is taken from it.
    EXPECT_EQ(FromToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 9e-6f, 0.0f)), Quaternionf::identity);
    EXPECT_EQ(FromToQuaternion(Vector3f(0.0f, 2.0f, 0.0f), Vector3f(0.0f, 5.0f, 0.0f)), Quaternionf::identity);

    // Lengths 3 and 0.5 do not affect the result; the directions alone give the quarter turn about
    // z.
    ExpectQuaternionNear(FromToQuaternion(Vector3f(3.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.5f, 0.0f)),
                         AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f));

    // Opposite vectors off the x axis take the first perpendicular and still turn from onto to.
    MathTestRandom random(5);
    for (int i = 0; i < 20; ++i) {
        Vector3f from = Normalize(Vector3f(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)));
        // Each round tries the exact opposite and a general direction. The fixed 0.3 in z keeps
        // the second vector away from zero length before it is normalised.
        for (const Vector3f& to : {-from, Normalize(Vector3f(random.Range(-1, 1), random.Range(-1, 1), 0.3f))}) {
            Matrix3x3f m;
            m.SetFromToRotation(from, to);
            Vector3f turned = m.MultiplyVector3(from);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(turned[c], to[c], 1e-5f);
        }
    }
}
}
