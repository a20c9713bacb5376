// OrthoNormalize, OrthoNormalVector and NormalizeRobust near zero, on ties and at huge magnitudes.
#include "Runtime/Core/Math/VectorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
TEST(MathVectorHelpers, OrthoNormalizeDegenerateInputs)
{
    // A zero first vector is replaced by the x axis. b is already perpendicular to that, so it
    // just loses its length.
    Vector3f a(0.0f, 0.0f, 0.0f), b(0.0f, 3.0f, 0.0f);
    OrthoNormalize(a, b);
    EXPECT_EQ(a, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(b, Vector3f(0.0f, 1.0f, 0.0f));

    // b is -0.5 times a, so nothing remains once its part along a is removed, and a perpendicular
    // has to be made up from a.
    a = Vector3f(0.0f, 0.0f, 4.0f);
    b = Vector3f(0.0f, 0.0f, -2.0f);
    OrthoNormalize(a, b);
    EXPECT_EQ(a, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(b, OrthoNormalVector(a)) << "b parallel to a";

    // The vectors start with a dot product of 1 + 3 - 1 = 3, so b has to be changed in direction
    // as well as length.
    a = Vector3f(2.0f, 1.0f, -1.0f);
    b = Vector3f(0.5f, 3.0f, 1.0f);
    OrthoNormalize(a, b);
    EXPECT_NEAR(Magnitude(a), 1.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(b), 1.0f, 1e-6f);
    EXPECT_NEAR(Dot(a, b), 0.0f, 1e-6f);
}

TEST(MathVectorHelpers, OrthoNormalVectorBranches)
{
    // Along z and along x the function takes different branches. The exact vectors are fixed here,
    // signs included, because OrthoNormalize returns them for parallel input.
    EXPECT_EQ(OrthoNormalVector(Vector3f(0.0f, 0.0f, 1.0f)), Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(OrthoNormalVector(Vector3f(1.0f, 0.0f, 0.0f)), Vector3f(0.0f, 1.0f, 0.0f));
    // |z| exactly √½ takes the second branch: z of the result is 0.
    Vector3f edge = OrthoNormalVector(Vector3f(0.70710677f, 0.0f, 0.70710677f));
    EXPECT_EQ(edge.z, 0.0f);
    EXPECT_NEAR(Dot(edge, Vector3f(0.70710677f, 0.0f, 0.70710677f)), 0.0f, 1e-6f);
}

TEST(MathVectorHelpers, NormalizeRobust)
{
    struct {
        const char* name;
        Vector3f v;
        Vector3f expected;
        // Reciprocal of the original length: (3, 0, -4) has length 5 and gives 0.2. Zero marks an
        // input too short to normalise, for which the result is the y axis.
        float invLength;
    } const cases[] = {
        {"zero", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), 0.0f},
        {"all components below 1e-5", Vector3f(9e-6f, -9e-6f, 5e-6f), Vector3f(0.0f, 1.0f, 0.0f), 0.0f},
        {"3, 0, -4", Vector3f(3.0f, 0.0f, -4.0f), Vector3f(0.6f, 0.0f, -0.8f), 0.2f},
        {"tiny neighbour is flushed", Vector3f(1.0f, 0.000009f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 1.0f},
        {"negative axis", Vector3f(0.0f, -5.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 0.2f},
        {"exactly 1e-5 is kept", Vector3f(0.0f, 0.0f, 1e-5f), Vector3f(0.0f, 0.0f, 1.0f), 1e5f},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the zero expected for a degenerate vector must have been written.
        float invLength = -1.0f;
        Vector3f result = NormalizeRobust(c.v, invLength);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(result[i], c.expected[i]) << c.name << ", component " << i;
        EXPECT_FLOAT_EQ(invLength, c.invLength) << c.name;
    }

    float invLength;
    EXPECT_EQ(NormalizeRobust(Vector3f(1.0f, 0.000009f, 0.0f), invLength), Vector3f(1.0f, 0.0f, 0.0f)) << "exactly";

    float invScaled, maxComponent;
    // Squaring 1e30 would overflow a float. Dividing by the largest component first gives (1, 1,
    // 0), whose inverse length is 0.7071.
    Vector3f huge = NormalizeRobust(Vector3f(1e30f, 1e30f, 0.0f), invScaled, maxComponent);
    EXPECT_NEAR(huge.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(huge.y, 0.70710677f, 1e-6f);
    EXPECT_EQ(huge.z, 0.0f);
    EXPECT_EQ(maxComponent, 1e30f);
    // invScaled belongs to the scaled vector, so the true length is maxComponent / invScaled, here
    // 1e30 / 0.7071.
    EXPECT_NEAR(maxComponent / invScaled, 1.41421356e30f, 1e24f) << "the length, without overflow";

    // Ties favour x over y and x or y over z.
    Vector3f tie = NormalizeRobust(Vector3f(-2.0f, 2.0f, 2.0f), invScaled, maxComponent);
    // The largest component is reported as a magnitude, so -2 gives 2. Scaled x is then exactly
    // -1, which makes the result exactly -invScaled.
    EXPECT_EQ(maxComponent, 2.0f);
    EXPECT_EQ(tie.x, -invScaled);
}
}
