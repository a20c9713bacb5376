// Matrix3x3f and Matrix4x4f: storage order, construction, products, the two inverses with their
// failure cut-offs, determinant, scale classification, projections and array transforms.
#include "Runtime/Core/Math/Matrix4x4f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/InvertMatrix3x3.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/TransformArrays.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/tests/MathTestData.h"

namespace {
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// The test is `!=`, so a negative zero passes as zero while a NaN makes the result false. The
// failure tests use it to check that a rejected inversion wrote zeros to its output.
bool AllZero(const Matrix4x4f& m)
{
    for (float f : m.m_Data)
        if (f != 0.0f)
            return false;
    return true;
}

// Returns a * b. Vectors are columns here, so b acts first and a second; a chain such as
// Product(Product(t, r), s) therefore scales, then rotates, then translates.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    return out;
}

// Gathers the bottom row, which column-major storage spreads over elements 3, 7, 11 and 15. An
// affine matrix holds (0, 0, 0, 1) there.
Vector4f Row3(const Matrix4x4f& m) { return Vector4f(m.Get(3, 0), m.Get(3, 1), m.Get(3, 2), m.Get(3, 3)); }

// Its four components are nonzero and differ in size, so a swapped axis or a wrong sign is likely
// to show in the comparisons.
const Quaternionf kRotation = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.8f));

TEST(MathMatrix, StorageIsColumnMajorWithTranslationInTwelveToFourteen)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(m[13], 6.0f);
    EXPECT_EQ(m[14], 7.0f);
    // Get(row, column) returns a reference that can be written through. Row 2 of column 1 is
    // element 1 * 4 + 2 = 6.
    m.Get(2, 1) = 9.0f;
    EXPECT_EQ(m[1 * 4 + 2], 9.0f);

    Matrix4x4f source;
    // Element i holds i + 1, so Get(r, c) is 4c + r + 1. The upper 3x3 block then leaves out 4, 8
    // and 12 from the fourth row and 13 to 16 from the fourth column.
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<float>(i + 1);
    Matrix3x3f upper(source);
    const float expected[9] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(upper.m_Data[i], expected[i]);
    Matrix4x4f widened(upper);
    // Widening fills the new row and column from the identity. Entry (0, 3) has to be 0, for
    // example, not the 13 that source holds there.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(widened.Get(r, c), r < 3 && c < 3 ? source.Get(r, c) : (r == 3 && c == 3 ? 1.0f : 0.0f));
}

TEST(MathMatrix, CompositionHelpersMatchTheirProducts)
{
    const Vector3f position(1.0f, -2.0f, 3.5f);
    const Vector3f scale(2.0f, 0.5f, -3.0f);
    Matrix4x4f t, r, s;
    t.SetTranslate(position);
    QuaternionToMatrix(kRotation, r);
    s.SetScale(scale);

    Matrix4x4f trs;
    trs.SetTRS(position, kRotation, scale);
    // SetTRS and two general products may round differently, hence a tolerance instead of a bit
    // comparison.
    EXPECT_TRUE(CompareApproximately(trs, Product(Product(t, r), s), 1e-6f));
    Matrix4x4f tr;
    tr.SetTR(position, kRotation);
    EXPECT_TRUE(CompareApproximately(tr, Product(t, r), 1e-6f));

    Matrix4x4f inverse;
    // The arguments describe the forward transform; the setter does the inverting, so callers must
    // not negate the position or conjugate the rotation first.
    inverse.SetTRInverse(position, kRotation);
    EXPECT_TRUE(CompareApproximately(Product(inverse, tr), Identity(), 1e-5f));

    Matrix4x4f composed = trs;
    // Both helpers multiply on the right and return the matrix for chaining. The added translation
    // is therefore measured in the space that trs has already rotated and scaled.
    composed.Translate(Vector3f(0.5f, 1.5f, -1.0f)).Scale(Vector3f(3.0f, 3.0f, 0.25f));
    Matrix4x4f t2, s2;
    t2.SetTranslate(Vector3f(0.5f, 1.5f, -1.0f));
    s2.SetScale(Vector3f(3.0f, 3.0f, 0.25f));
    EXPECT_TRUE(CompareApproximately(composed, Product(Product(trs, t2), s2), 1e-5f));

    Matrix4x4f product = trs;
    // operator*= also puts its argument on the right. It has to agree with MultiplyMatrices4x4 to
    // the last bit, so no tolerance is given.
    product *= t2;
    Matrix4x4f expected = Product(trs, t2);
    EXPECT_TRUE(SameBits(&product, &expected, sizeof(product)));
}

TEST(MathMatrix, OrthoNormalBasisAndItsInverse)
{
    Matrix3x3f rotation;
    QuaternionToMatrix(kRotation, rotation);
    // The basis vectors are the columns of the rotation: column 0 is where the x axis ends up.
    Vector3f x(rotation.Get(0, 0), rotation.Get(1, 0), rotation.Get(2, 0));
    Vector3f y(rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1));
    Vector3f z(rotation.Get(0, 2), rotation.Get(1, 2), rotation.Get(2, 2));
    Matrix4x4f basis, inverse;
    basis.SetPositionAndOrthoNormalBasis(Vector3f(0.0f, 0.0f, 0.0f), x, y, z);
    // With perpendicular unit columns the inverse is the transpose. A scaled or skewed axis would
    // break that, which is why the vectors come from a rotation matrix.
    inverse.SetOrthoNormalBasisInverse(x, y, z);
    EXPECT_TRUE(CompareApproximately(Product(inverse, basis), Identity(), 1e-6f));
    EXPECT_EQ(Row3(inverse), Vector4f(0, 0, 0, 1));

    Matrix3x3f inverse3;
    inverse3.SetOrthoNormalBasisInverse(x, y, z);
    Matrix3x3f product = inverse3;
    product *= rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-6f);
}

TEST(MathMatrix, FullInverseAndItsExactZeroPivots)
{
    MathTestRandom random(13);
    for (int i = 0; i < 50; ++i) {
        Matrix4x4f m = random.NextMatrix();
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4Full(m.GetPtr(), inverse.GetPtr()));
        // Inversion must succeed for all 50 matrices, but the product is checked only where the
        // determinant exceeds 1 in magnitude. A nearly singular matrix can magnify rounding beyond
        // the 1e-3 tolerance.
        if (std::fabs(m.GetDeterminant()) > 1.0) {
            EXPECT_TRUE(CompareApproximately(Product(m, inverse), Identity(), 1e-3f)) << "matrix " << i;
        }
    }

    // Every pivot step must swap: an exact permutation comes back as its transpose.
    Matrix4x4f permutation;
    // The default constructor must leave the other twelve entries zero for this to be a
    // permutation. Column 0 has its one in row 2, so the first diagonal pivot is already zero.
    permutation.Get(0, 3) = permutation.Get(1, 2) = permutation.Get(2, 0) = permutation.Get(3, 1) = 1.0f;
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4Full(permutation.GetPtr(), inverse.GetPtr()));
    Matrix4x4f transposed = permutation;
    transposed.Transpose();
    EXPECT_TRUE(SameBits(&inverse, &transposed, sizeof(inverse)));

    Matrix4x4f tiny = Identity();
    // 1e-30 is small but not zero, and its reciprocal 1e30 still fits in a float, so the inversion
    // has to go through.
    tiny.Get(0, 0) = 1e-30f;
    ASSERT_TRUE(InvertMatrix4x4Full(tiny.GetPtr(), tiny.GetPtr())) << "no tolerance, in place";
    EXPECT_FLOAT_EQ(tiny.Get(0, 0), 1e30f);

    // A zero column stays zero under row operations, so no row can offer a pivot for it. Moving it
    // from column 0 to column 3 makes the elimination fail at each of its steps.
    for (int column = 0; column < 4; ++column) {
        Matrix4x4f singular = random.NextMatrix();
        for (int row = 0; row < 4; ++row)
            singular.Get(row, column) = 0.0f;
        // Starting from random values shows that the zeros found afterwards were written by the
        // failed call.
        Matrix4x4f out = random.NextMatrix();
        EXPECT_FALSE(InvertMatrix4x4Full(singular.GetPtr(), out.GetPtr())) << "zero column " << column;
        EXPECT_TRUE(AllZero(out));
    }

    Matrix3x3f singular3;
    singular3.SetScale(Vector3f(1.0f, 0.0f, 2.0f));
    EXPECT_FALSE(singular3.Invert());
    for (float f : singular3.m_Data)
        EXPECT_EQ(f, 0.0f);
    Matrix3x3f shear;
    shear.SetIdentity();
    shear.Get(0, 1) = 2.0f;
    ASSERT_TRUE(shear.InvertTranspose());
    EXPECT_EQ(shear.Get(1, 0), -2.0f) << "inverse (0,1) = -2, transposed into (1,0)";
    // The entry that held the 2 must end up as 0, so a result that was inverted but not transposed
    // is caught as well.
    EXPECT_EQ(shear.Get(0, 1), 0.0f);
}

TEST(MathMatrix, AffineInverseCutOffAndRowThree)
{
    struct {
        // A uniform scale s has determinant s³. At 1e-5 that is 1e-15 and the inverse is refused;
        // at 1e-4 it is 1e-12 and the diagonal becomes 1e4.
        float scale;
        bool inverts;
    } const cases[] = {{1e-5f, false}, {1e-4f, true}, {1.0f, true}};
    for (const auto& c : cases) {
        Matrix4x4f m;
        m.SetScale(Vector3f(c.scale, c.scale, c.scale));
        Matrix4x4f out;
        // The fill is nonzero, so the AllZero check after a failure cannot pass on leftover
        // contents.
        FillWithPattern(out, 0x3F800000u);
        EXPECT_EQ(InvertMatrix4x4General3D(m.GetPtr(), out.GetPtr()), c.inverts) << "scale " << c.scale;
        if (c.inverts)
            EXPECT_FLOAT_EQ(out.Get(0, 0), 1.0f / c.scale);
        else
            EXPECT_TRUE(AllZero(out));
    }

    Matrix4x4f trs;
    trs.SetTRS(Vector3f(4.0f, -1.0f, 2.0f), kRotation, Vector3f(2.0f, 3.0f, 0.5f));
    Matrix4x4f projective = trs;
    // Row three becomes (5, 0, 0, 7). The affine inverse must ignore it and match the full inverse
    // of the unmodified trs.
    projective.Get(3, 0) = 5.0f;
    projective.Get(3, 3) = 7.0f;
    Matrix4x4f affine, full;
    ASSERT_TRUE(InvertMatrix4x4General3D(projective.GetPtr(), affine.GetPtr()));
    EXPECT_EQ(Row3(affine), Vector4f(0, 0, 0, 1));
    ASSERT_TRUE(InvertMatrix4x4Full(trs.GetPtr(), full.GetPtr()));
    EXPECT_TRUE(CompareApproximately(affine, full, 1e-5f));

    ASSERT_TRUE(InvertMatrix4x4General3D(trs.GetPtr(), trs.GetPtr())) << "in place";
    // affine came from the matrix with the altered row three, so equal bits also show that this
    // row has no effect on the rounding.
    EXPECT_TRUE(SameBits(&trs, &affine, sizeof(trs)));
}

// The particles' inverse: the affine inverse's determinant rule, where Matrix3x3f::Invert inverts
// anything without an exact zero pivot.
TEST(MathMatrix, InvertMatrix3x3FailsOnATinyDeterminantWhereTheThreeByThreeInverseDoesNot)
{
    Matrix4x4f tiny;
    // The determinant is 1e-15, below what this inverse accepts, although each diagonal entry has
    // the finite reciprocal 1e5.
    tiny.SetScale(Vector3f(1e-5f, 1e-5f, 1e-5f));
    tiny.Get(0, 3) = 3.0f;
    Matrix4x4f out;
    FillWithPattern(out, 0x3F800000u);
    EXPECT_FALSE(InvertMatrix3x3(tiny, out));
    EXPECT_TRUE(AllZero(out));
    Matrix3x3f upper(tiny);
    EXPECT_TRUE(upper.Invert());
    EXPECT_FLOAT_EQ(upper.Get(0, 0), 1e5f);

    Matrix4x4f tr;
    tr.SetTR(Vector3f(4.0f, -1.0f, 2.0f), kRotation);
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix3x3(tr, inverse));
    EXPECT_EQ(Row3(inverse), Vector4f(0, 0, 0, 1));
    const Vector3f p(0.5f, 7.0f, -3.0f);
    // Mapping a point forward and back exercises the translation part of the inverse as well as
    // the 3x3 part.
    const Vector3f back = inverse.MultiplyPoint3(tr.MultiplyPoint3(p));
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.y, p.y, 1e-5f);
    EXPECT_NEAR(back.z, p.z, 1e-5f);
    ASSERT_TRUE(InvertMatrix3x3(tr, tr)) << "in place";
    EXPECT_TRUE(SameBits(&tr, &inverse, sizeof(tr)));
}

TEST(MathMatrix, DeterminantInDouble)
{
    Matrix4x4f diagonal;
    diagonal.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    // SetScale leaves 1 in the corner; replacing it with 5 brings the fourth row into the product
    // 2 * 3 * 4 * 5 = 120.
    diagonal.Get(3, 3) = 5.0f;
    EXPECT_EQ(diagonal.GetDeterminant(), 120.0);

    Matrix4x4f swap;
    // Exchanging two rows of the identity flips the sign of the determinant, so a result of +1
    // would mean a lost sign.
    swap.Get(0, 1) = swap.Get(1, 0) = swap.Get(2, 2) = swap.Get(3, 3) = 1.0f;
    EXPECT_EQ(swap.GetDeterminant(), -1.0);

    Matrix4x4f triangular = diagonal;
    // Entries above the diagonal of a triangular matrix add nothing to the determinant. Even 1e10
    // must drop out exactly, because each product that contains it also contains a zero.
    triangular.Get(0, 3) = 100.0f;
    triangular.Get(1, 2) = -7.0f;
    triangular.Get(0, 1) = 1e10f;
    EXPECT_EQ(triangular.GetDeterminant(), 120.0);

    Matrix4x4f huge;
    // The first two factors multiply to 1e40, beyond the float maximum of about 3.4e38, before the
    // third brings the result back to 1e20.
    huge.SetScale(Vector3f(1e20f, 1e20f, 1e-20f));
    EXPECT_NEAR(huge.GetDeterminant() / 1e20, 1.0, 1e-6) << "products formed in double do not overflow";
}

TEST(MathMatrix, ClassifyScale)
{
    Matrix4x4f rotation;
    QuaternionToMatrix(kRotation, rotation);
    struct {
        const char* name;
        Vector3f scale;
        ScaleClass expected;
        // Expected output value: the magnitude of a uniform scale, or 1 when the scale is
        // non-uniform. The mirrored case gives 0.5 without its sign, and a zero scale counts as
        // non-uniform although its axes agree.
        float uniform;
    } const cases[] = {
        {"rotation", Vector3f(1.0f, 1.0f, 1.0f), kNoScale, 1.0f},
        {"uniform 2", Vector3f(2.0f, 2.0f, 2.0f), kUniformScale, 2.0f},
        {"uniform 0.5 mirrored", Vector3f(-0.5f, 0.5f, 0.5f), kUniformScale, 0.5f},
        {"non-uniform", Vector3f(1.0f, 1.0f, 2.0f), kNonUniformScale, 1.0f},
        {"collapsed", Vector3f(0.0f, 0.0f, 0.0f), kNonUniformScale, 1.0f},
    };
    for (const auto& c : cases) {
        Matrix4x4f m = rotation;
        // Scaling on the right stretches the columns, so the column lengths equal the magnitudes
        // of c.scale whatever the rotation is.
        m.Scale(c.scale);
        // -1 is not an expected value, so a call that leaves the output unwritten fails.
        float uniform = -1.0f;
        EXPECT_EQ(m.ClassifyScale(1e-5f, uniform), c.expected) << c.name;
        EXPECT_FLOAT_EQ(uniform, c.uniform) << c.name;
    }
}

TEST(MathMatrix, CompareApproximatelyIsStrict)
{
    Matrix4x4f a = Identity();
    Matrix4x4f b = a;
    // 0.5 is exact in binary, so the difference equals the tolerance exactly and must be rejected
    // at that boundary.
    b.Get(2, 3) = 0.5f;
    EXPECT_FALSE(CompareApproximately(a, b, 0.5f));
    EXPECT_TRUE(CompareApproximately(a, b, 0.5001f));
}

// Applies the full 4x4 matrix to (p, 1) and divides by the fourth component, which must not be
// zero. For the perspective matrices that component is -z, so the points need a nonzero z.
Vector3f Project(const Matrix4x4f& m, const Vector3f& p)
{
    float v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = m.Get(r, 0) * p.x + m.Get(r, 1) * p.y + m.Get(r, 2) * p.z + m.Get(r, 3);
    return Vector3f(v[0] / v[3], v[1] / v[3], v[2] / v[3]);
}

void ExpectVectorNear(const Vector3f& a, const Vector3f& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(MathMatrix, ProjectionsMapTheirVolumeToTheClipCube)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-2.0f, 6.0f, -1.0f, 3.0f, 0.5f, 10.0f);
    // The camera looks down -z: a near distance of 0.5 is the plane z = -0.5 and maps to -1, while
    // the far plane maps to +1.
    ExpectVectorNear(ortho.MultiplyPoint3(Vector3f(-2.0f, -1.0f, -0.5f)), Vector3f(-1.0f, -1.0f, -1.0f), 1e-6f);
    ExpectVectorNear(ortho.MultiplyPoint3(Vector3f(6.0f, 3.0f, -10.0f)), Vector3f(1.0f, 1.0f, 1.0f), 1e-6f);

    // Top comes before bottom in the argument list.
    Matrix4x4f frustum;
    frustum.SetFrustum(-1.0f, 2.0f, 1.5f, -0.5f, 1.0f, 50.0f);
    ExpectVectorNear(Project(frustum, Vector3f(2.0f, 1.5f, -1.0f)), Vector3f(1.0f, 1.0f, -1.0f), 1e-5f);
    // At the far distance of 50 the near-plane window is 50 times larger: left -1 becomes -50 and
    // bottom -0.5 becomes -25.
    ExpectVectorNear(Project(frustum, Vector3f(-50.0f, -25.0f, -50.0f)), Vector3f(-1.0f, -1.0f, 1.0f), 1e-5f);

    Matrix4x4f perspective;
    // A 90 degree vertical angle gives cot(45°) = 1 in (1, 1), and the aspect ratio 2 halves it in
    // (0, 0). At z = -0.3 the upper right corner is therefore (0.6, 0.3).
    perspective.SetPerspective(90.0f, 2.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(perspective.Get(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(perspective.Get(0, 0), 0.5f, 1e-6f);
    EXPECT_EQ(perspective.Get(3, 2), -1.0f);
    EXPECT_EQ(perspective.Get(3, 3), 0.0f);
    ExpectVectorNear(Project(perspective, Vector3f(0.6f, 0.3f, -0.3f)), Vector3f(1.0f, 1.0f, -1.0f), 1e-5f);
    Matrix4x4f cotan;
    cotan.SetPerspectiveCotan(1.0f, 0.3f, 1000.0f);
    // The depth terms depend on the near and far distances, not on the angle, so both setters must
    // give identical values.
    EXPECT_EQ(cotan.Get(2, 2), perspective.Get(2, 2));
    EXPECT_EQ(cotan.Get(2, 3), perspective.Get(2, 3));
}

TEST(MathMatrix, AffineProductIgnoresRowThree)
{
    MathTestRandom random(19);
    Matrix4x4f a, b;
    a.SetTRS(Vector3f(1, 2, 3), kRotation, Vector3f(2, 1, 0.5f));
    b.SetTRS(Vector3f(-4, 0, 1), Conjugate(kRotation), Vector3f(1, 3, 1));
    Matrix4x4f expected = Product(a, b);
    // Changed after expected was computed, so any use of row three by the affine product shows as
    // a difference.
    a.Get(3, 0) = 9.0f;
    b.Get(3, 2) = -9.0f;
    Matrix4x4f out = random.NextMatrix();
    MultiplyMatrices3x4(a, b, out);
    EXPECT_TRUE(CompareApproximately(out, expected, 1e-6f));
    EXPECT_EQ(Row3(out), Vector4f(0, 0, 0, 1));
}

TEST(MathMatrix, PointAndDirectionArrays)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(10.0f, 20.0f, 30.0f), kRotation, Vector3f(2.0f, 2.0f, 2.0f));
    // With a nontrivial row three, the array kernels must treat it exactly as the single-vector
    // calls do.
    m.Get(3, 0) = 3.0f;
    const std::vector<Vector3f> input = {{1, 0, 0}, {0, 2, 0}, {1, -1, 4}};
    std::vector<Vector3f> points(3), directions(3);
    TransformPoints3x4(m, input.data(), points.data(), 3);
    TransformDirections(m, input.data(), directions.data(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i], m.MultiplyPoint3(input[i]));
        EXPECT_EQ(directions[i], m.MultiplyVector3(input[i]));
    }

    // Interleaved records of 16 bytes, transformed in place.
    std::vector<float> records = {1, 0, 0, 99, 0, 2, 0, 99, 1, -1, 4, 99};
    // The stride is in bytes: 16 covers three coordinates and one extra float. Source and
    // destination are the same buffer, and the 99 in each record must survive, so just 12 bytes
    // per record may be written.
    TransformPointArray(m, records.data(), 16, records.data(), 16, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Vector3f(records[i * 4], records[i * 4 + 1], records[i * 4 + 2]), points[i]);
        EXPECT_EQ(records[i * 4 + 3], 99.0f);
    }
    std::vector<Vector3f> packed(3);
    TransformDirectionArray(m, input.data(), sizeof(Vector3f), packed.data(), sizeof(Vector3f), 3);
    EXPECT_EQ(packed, directions);

    std::vector<Vector3f> untouched = input;
    // A count of zero or below must write nothing. The destination starts as a copy of the input,
    // which a transform would have changed.
    TransformPoints3x4(m, input.data(), untouched.data(), 0);
    TransformDirectionArray(m, input.data(), 12, untouched.data(), 12, -1);
    EXPECT_EQ(untouched, input);
}
}
