// Transform world space: positions and points through a scaled, rotated parent, inverse
// conversions with zero scale factors, matrices against their products and inverses, the cache
// over a deep chain, scale kinds along the chain, world setters and rotations about axes.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/tests/TransformTestSupport.h"

namespace {
// Builds the expected local matrix straight from the three local values, without asking the
// transform for a matrix. The deep chain test can therefore compare it with cached world matrices
// that were reached another way.
Matrix4x4f LocalMatrix(const Transform& transform)
{
    Matrix4x4f matrix;
    matrix.SetTRS(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
    return matrix;
}

// Composes so that b is applied to a point first and a second. A parent's matrix therefore goes on
// the left and the child's on the right; swapping them gives a different result as soon as
// rotation or translation is involved.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product;
    MultiplyMatrices3x4(a, b, product);
    return product;
}

class TransformWorldTest : public TransformTest {
protected:
    /// The example parent: at (0, 0, 5), turned 90 degrees about y, scaled 2.
    Transform* NewExampleParent()
    {
        Transform* parent = NewDetachedTransform();
        parent->SetLocalPosition(Vector3f(0, 0, 5));
        parent->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), kHalfPi));
        parent->SetLocalScale(Vector3f(2, 2, 2));
        return parent;
    }
    // Returns the child even when SetParent fails, since EXPECT_TRUE records the failure and
    // carries on. Tests rely on a new child having an identity local rotation and unit scale under
    // its parent unless they set them.
    Transform* NewChild(Transform* parent)
    {
        Transform* child = NewDetachedTransform();
        EXPECT_TRUE(child->SetParent(parent, 0));
        return child;
    }
    /// A chain of transforms with varied positions, rotations and (non-zero) scales.
    std::vector<Transform*> NewChain(int length, bool nonUniform)
    {
        // The values depend only on the index, so each run builds the same chain. For i = 3, s is
        // 1.03: the uniform variant scales by (1.03, 1.03, 1.03), the non-uniform one by (1.03, 1,
        // 0.97). Factors stay close to 1 so that 40 levels neither blow up nor collapse the
        // product.
        std::vector<Transform*> chain;
        for (int i = 0; i < length; ++i)
        {
            Transform* transform = i == 0 ? NewDetachedTransform() : NewChild(chain.back());
            transform->SetLocalPosition(Vector3f(0.3f * i, 1.0f - 0.1f * i, 0.05f * i));
            transform->SetLocalRotation(AxisAngle(Vector3f(1.0f, float(i % 3), 0.5f), 0.2f + 0.07f * i));
            const float s = i % 4 == 0 ? 1.0f : 1.0f + 0.01f * (i % 5);
            transform->SetLocalScale(nonUniform ? Vector3f(s, 1.0f, 2.0f - s) : Vector3f(s, s, s));
            chain.push_back(transform);
        }
        return chain;
    }
};

// The expected value follows from applying scale, rotation and translation in that order. (1, 0,
// 0) scaled by 2 is (2, 0, 0), the quarter turn about y takes it to (0, 0, -2), and adding (0, 0,
// 5) gives (0, 0, 3).
TEST_F(TransformWorldTest, PointsPassThroughTheParentsScaleRotationAndPosition)
{
    Transform* parent = NewExampleParent();
    Transform* child = NewChild(parent);
    child->SetLocalPosition(Vector3f(1, 0, 0));

    ExpectNear(child->GetPosition(), Vector3f(0, 0, 3));
    ExpectNear(parent->TransformPoint(Vector3f(1, 0, 0)), Vector3f(0, 0, 3));
    ExpectNear(child->GetLocalToWorldMatrix().GetPosition(), Vector3f(0, 0, 3));
    ExpectNear(parent->InverseTransformPoint(Vector3f(0, 0, 3)), Vector3f(1, 0, 0));
    // The same world point is the child's own origin, so it becomes zero in the child's space
    // while it is (1, 0, 0) in the parent's.
    ExpectNear(child->InverseTransformPoint(Vector3f(0, 0, 3)), Vector3f(0, 0, 0));
    // Directions ignore scale and position.
    ExpectNear(parent->TransformDirection(Vector3f(1, 0, 0)), Vector3f(0, 0, -1));
    ExpectNear(parent->InverseTransformDirection(Vector3f(0, 0, -1)), Vector3f(1, 0, 0));

    Vector3f position;
    Quaternionf rotation;
    // The child has unit scale, so the uniform kind comes from the parent's factor 2. With no
    // local rotation of its own, the child's world rotation equals the parent's local one.
    EXPECT_EQ(child->GetPositionRotationAndType(position, rotation), UniformScale);
    ExpectNear(position, Vector3f(0, 0, 3));
    ExpectSameRotation(rotation, parent->GetLocalRotation());
}

// An x factor of 0 has no reciprocal, and plain division would give infinity or NaN. The inverse
// uses 0 for that axis instead, so (4, 2, 3) becomes (0, 2, 3), both through the point conversion
// and through the matrix.
TEST_F(TransformWorldTest, InverseConversionsMapZeroScaleFactorsToZero)
{
    Transform* flat = NewDetachedTransform();
    flat->SetLocalScale(Vector3f(0, 1, 1));
    ExpectNear(flat->InverseTransformPoint(Vector3f(4, 2, 3)), Vector3f(0, 2, 3));
    const Matrix4x4f worldToLocal = flat->GetWorldToLocalMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(worldToLocal[i]));
    ExpectNear(worldToLocal.MultiplyPoint3(Vector3f(4, 2, 3)), Vector3f(0, 2, 3));
}

// Uses non-uniform scales under rotated parents, where the combined matrix can contain shear. An
// inverse built from one rotation and one scale for the whole chain would not be enough; the steps
// have to be undone level by level or by a real matrix inverse.
TEST_F(TransformWorldTest, WorldToLocalInvertsLocalToWorldAlongAChain)
{
    const std::vector<Transform*> chain = NewChain(6, true);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (Transform* transform : chain)
        ExpectNear(Multiply(transform->GetWorldToLocalMatrix(), transform->GetLocalToWorldMatrix()), identity, 1e-4f);

    Transform* last = chain.back();
    const Vector3f local(0.5f, -1.5f, 2.0f);
    ExpectNear(last->InverseTransformPoint(last->TransformPoint(local)), local, 1e-4f);
    ExpectNear(last->GetLocalToWorldMatrix().MultiplyPoint3(local), last->TransformPoint(local), 1e-4f);
    // The variants without scale must be inverses of each other too. They hold just rotation and
    // translation, hence the tighter tolerance.
    ExpectNear(Multiply(last->GetWorldToLocalMatrixNoScale(), last->GetLocalToWorldMatrixNoScale()), identity, 1e-5f);
}

TEST_F(TransformWorldTest, ADeepChainEqualsTheProductOfItsLocalMatricesAndCachesEveryLevel)
{
    const std::vector<Transform*> chain = NewChain(40, false);
    // Building the chain must not fill any cache. Otherwise the checks after the query could not
    // show that the query did it.
    for (Transform* transform : chain)
        EXPECT_FALSE(transform->HasCachedMatrix());

    // A single query on the last transform. It has to run before the loops below, which expect it
    // to have filled the cache of all 40 levels.
    const Matrix4x4f world = chain.back()->GetLocalToWorldMatrix();
    Matrix4x4f product = LocalMatrix(*chain[0]);
    // Entry i is the product of local matrices 0 to i, which is the expected world matrix of level
    // i. Rounding adds up over 40 multiplications, so the comparisons allow 1e-3.
    std::vector<Matrix4x4f> prefixes{product};
    for (size_t i = 1; i < chain.size(); ++i)
    {
        product = Multiply(product, LocalMatrix(*chain[i]));
        prefixes.push_back(product);
    }
    ExpectNear(world, product, 1e-3f);
    for (size_t i = 0; i < chain.size(); ++i)
    {
        // The flag is read before the matrix on the next line, because that query could fill the
        // cache itself and hide a level that had been missed.
        EXPECT_TRUE(chain[i]->HasCachedMatrix()) << "level " << i;
        ExpectNear(chain[i]->GetLocalToWorldMatrix(), prefixes[i], 1e-3f);
    }

    // A change below the top invalidates only its own subtree; the next query recomputes it.
    chain[20]->SetLocalPosition(Vector3f(9, 9, 9));
    EXPECT_TRUE(chain[19]->HasCachedMatrix());
    // Must come before the next matrix query on the last transform, which would fill the cache
    // again. Level 19 lies above the change and keeps its matrix, while level 39 lies below it and
    // loses its own.
    EXPECT_FALSE(chain[39]->HasCachedMatrix());
    Matrix4x4f iterative;
    chain.back()->CalculateTransformMatrixIterative(iterative);
    ExpectNear(iterative, chain.back()->GetLocalToWorldMatrix(), 1e-3f);
    ExpectNear(chain.back()->GetLocalToWorldMatrix().GetPosition(), chain.back()->GetPosition(), 1e-3f);
}

TEST_F(TransformWorldTest, ScaleKindsCombineAlongTheChainWithTheParityOfNegativeFactors)
{
    struct Case {
        Vector3f parentScale;
        Vector3f childScale;
        int expected;
    };
    // Two negative factors cancel: (1, -1, 1) with (-1, 1, 1) leaves no negative bit, while a
    // single -1 sets it. (-2, -2, -2) has three, an odd number, and counts as non-uniform although
    // its factors are equal. (2, 2, 2) with (1, 3, 1) gives (2, 6, 2), which is non-uniform.
    const Case cases[] = {
        {{1, -1, 1}, {-1, 1, 1}, NonUniformScale},
        {{1, 1, 1}, {-1, 1, 1}, NonUniformScale | NegativeScaleBit},
        {{2, 2, 2}, {1, 1, 1}, UniformScale},
        {{2, 2, 2}, {1, 3, 1}, NonUniformScale},
        {{-2, -2, -2}, {1, 1, 1}, NonUniformScale | NegativeScaleBit},
        {{1, 1, 1}, {1, 1, 1}, NoScale},
    };
    for (const Case& c : cases)
    {
        Transform* parent = NewDetachedTransform();
        parent->SetLocalScale(c.parentScale);
        Transform* child = NewChild(parent);
        child->SetLocalScale(c.childScale);
        Matrix4x4f matrix;
        // The matrix, the position and rotation, and the split-scale calculation are three ways to
        // the same kind, and they must agree for every case.
        EXPECT_EQ(child->CalculateTransformMatrix(matrix), c.expected) << c.childScale.x << " under " << c.parentScale.y;
        Vector3f position;
        Quaternionf rotation;
        EXPECT_EQ(child->GetPositionRotationAndType(position, rotation), c.expected);
        Matrix4x4f split, scale;
        float uniform = 0;
        EXPECT_EQ(child->CalculateTransformMatrixSplitScale(split, scale, uniform), c.expected);
    }
}

// The outputs depend on the kind returned. For uniform scale, the first matrix already contains
// the scale and the float is 2. For non-uniform scale, the first matrix has none, the float is 1,
// and the second matrix holds the scale. Callers must therefore check the kind before using the
// outputs.
TEST_F(TransformWorldTest, SplitScaleSeparatesNonUniformScaleFromRotationAndTranslation)
{
    Transform* parent = NewExampleParent();
    Transform* child = NewChild(parent);
    child->SetLocalPosition(Vector3f(1, 0, 0));
    Matrix4x4f world, scale;
    float uniform = 0;
    EXPECT_EQ(child->CalculateTransformMatrixSplitScale(world, scale, uniform), UniformScale);
    EXPECT_FLOAT_EQ(uniform, 2.0f);
    ExpectNear(world, child->GetLocalToWorldMatrix());

    child->SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_EQ(child->CalculateTransformMatrixSplitScale(world, scale, uniform), NonUniformScale);
    EXPECT_FLOAT_EQ(uniform, 1.0f);
    ExpectNear(world, child->GetLocalToWorldMatrixNoScale());
    // Scale goes on the right, so it is applied before rotation and translation. Its y entry is
    // the parent's 2 times the child's 3, which is 6.
    ExpectNear(Multiply(world, scale), child->GetLocalToWorldMatrix(), 1e-4f);
    Matrix4x4f cachedScale;
    EXPECT_EQ(child->GetWorldScaleMatrix(cachedScale), NonUniformScale);
    ExpectNear(cachedScale, scale, 1e-4f);
    EXPECT_NEAR(scale.Get(1, 1), 6.0f, 1e-4f);
}

// The child is turned 45 degrees about z under a parent stretched along x. Seen from the child's
// rotation, x and y each get half of both factors: 0.5 * 2 + 0.5 * 1 = 1.5. The shear that remains
// off the diagonal is dropped, which makes the result lossy.
TEST_F(TransformWorldTest, LossyScaleIsTheDiagonalSeenFromTheWorldRotation)
{
    Transform* parent = NewDetachedTransform();
    parent->SetLocalScale(Vector3f(2, 1, 1));
    Transform* child = NewChild(parent);
    child->SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), kHalfPi * 0.5f));
    // Along the child's own x axis the length would be sqrt(2.5).
    ExpectNear(child->GetWorldScaleLossy(), Vector3f(1.5f, 1.5f, 1.0f));
}

TEST_F(TransformWorldTest, WorldSettersConvertIntoTheParentsSpace)
{
    Transform* parent = NewExampleParent();
    Transform* child = NewChild(parent);
    const Quaternionf rotation = AxisAngle(Vector3f(1, 2, 3), 0.7f);
    child->SetRotation(rotation);
    ExpectSameRotation(child->GetRotation(), rotation);
    child->SetPosition(Vector3f(3, -1, 2));
    ExpectNear(child->GetPosition(), Vector3f(3, -1, 2));

    // A quaternion of length 2 along w has to end up as the identity rotation. A zero quaternion,
    // set below, has no direction to normalize and falls back to an identity local rotation, so
    // the child then faces as its parent does.
    child->SetPositionAndRotation(Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 2));
    ExpectNear(child->GetPosition(), Vector3f(1, 1, 1));
    ExpectSameRotation(child->GetRotation(), Quaternionf::identity);
    child->SetRotation(Quaternionf(0, 0, 0, 0));
    ExpectSameRotation(child->GetLocalRotation(), Quaternionf::identity);
    // This setter keeps the length it is given. The parent's rotation has unit length, so
    // converting into its space leaves the 2 unchanged.
    child->SetRotationUnnormalized(Quaternionf(0, 0, 0, 2));
    EXPECT_NEAR(Magnitude(child->GetLocalRotation()), 2.0f, 1e-5f);

    // A local point moved onto a target.
    child->SetLocalRotation(Quaternionf::identity);
    // The first argument is the target in world space, the second a point in the child's own
    // space. The parent's scale puts that point 2 above the child's origin, so the origin itself
    // ends at (10, -2, 0).
    child->MovePointTo(Vector3f(10, 0, 0), Vector3f(0, 1, 0));
    ExpectNear(child->TransformPoint(Vector3f(0, 1, 0)), Vector3f(10, 0, 0), 1e-4f);
}

TEST_F(TransformWorldTest, WorldRotationAndScaleAreRestoredAsFarAsADiagonalScaleAllows)
{
    Transform* parent = NewExampleParent();
    Transform* child = NewChild(parent);
    Matrix3x3f target;
    QuaternionToMatrix(AxisAngle(Vector3f(0, 1, 0), kHalfPi), target);
    // Scales the columns of the rotation by 1, 2 and 3, which stretches along the rotated object's
    // own axes.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            target.Get(row, column) *= float(column + 1);
    child->SetLocalRotation(Quaternionf::identity);
    child->SetWorldRotationAndScale(target);
    // The target has the same rotation as the parent, so an unrotated child can reach it exactly
    // with a diagonal scale. The parent already supplies 2, which leaves (1, 2, 3) / 2 = (0.5, 1,
    // 1.5).
    ExpectNear(child->GetLocalScale(), Vector3f(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(child->GetLocalTransformType(), NonUniformScale);
    const Matrix3x3f world = child->GetWorldRotationAndScale();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(world.m_Data[i], target.m_Data[i], 1e-5f);
}

TEST_F(TransformWorldTest, RotationsAboutAxes)
{
    Transform* parent = NewDetachedTransform();
    parent->SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), kHalfPi));
    Transform* child = NewChild(parent);
    child->SetLocalPosition(Vector3f(1, 0, 0));

    // About the world y axis through the child's own origin: the position stays.
    const Vector3f before = child->GetPosition();
    // The axis has length 2, yet the turn is exactly 90 degrees, so length must not affect the
    // angle. Taking z to x also shows that the axis is in world space: the parent's y axis points
    // along world -x, and a turn about that would take z to y.
    child->RotateAround(Vector3f(0, 2, 0), kHalfPi);
    ExpectNear(child->GetPosition(), before);
    ExpectNear(child->TransformDirection(Vector3f(0, 0, 1)), Vector3f(1, 0, 0));

    // A zero axis changes nothing and sends nothing.
    const Quaternionf rotation = child->GetLocalRotation();
    // Clears the flag that earlier setters may have raised, so the check below reflects the
    // zero-axis call alone.
    child->SetHasChanged(false);
    child->RotateAround(Vector3f(0, 0, 0), 1.0f);
    EXPECT_EQ(child->GetLocalRotation(), rotation);
    EXPECT_FALSE(child->GetHasChanged());

    // About an axis of the parent's space.
    child->SetLocalRotation(Quaternionf::identity);
    // Starting from identity, the local rotation becomes exactly the requested turn, whatever the
    // parent's own rotation is.
    child->RotateAroundLocal(Vector3f(0, 0, 1), kHalfPi);
    ExpectSameRotation(child->GetLocalRotation(), AxisAngle(Vector3f(0, 0, 1), kHalfPi));
    EXPECT_TRUE(child->GetHasChanged());
}
}
