// Transform's world space: positions, rotations and point conversions walk the parent chain with
// quaternion arithmetic; matrices are built top-down and cached per transform, recomputing at
// most 31 uncached levels per query; world setters convert into the parent's space.
#include "Runtime/Objects/Transform.h"

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"

namespace {
/// Scale factors this close to zero invert to 0.
const float kInverseScaleEpsilon = 1e-5f;
/// Axes of RotateAround whose squared length is at most this are ignored.
const float kAxisEpsilon = 1e-5f;
/// CalculateTransformMatrix fills the caches of at most this many transforms per call.
const int kMaxCachedChain = 31;

/// q·v·conj(q), expanded as the rotation matrix of a unit q.
Vector3f RotateVectorByQuaternion(const Quaternionf& q, const Vector3f& v)
{
    const float x2 = q.x * 2.0f;
    const float y2 = q.y * 2.0f;
    const float z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // The formula is a pure rotation only for a unit quaternion; any other length would also scale
    // the vector.
    return Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                    (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}

float InverseScaleFactor(float s)
{
    // A factor of 0.5 gives 2, while 0 gives 0 instead of infinity, so a flattened axis stays flat
    // when a point is converted back.
    return std::fabs(s) > kInverseScaleEpsilon ? 1.0f / s : 0.0f;
}

// The result has unit length only for a unit axis. Half the angle goes in: a half turn about (0,
// 1, 0) gives about (0, 1, 0, 0).
Quaternionf AxisAngleRotation(const Vector3f& axis, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
}

void ClearTranslation(Matrix4x4f& matrix)
{
    // Elements 12 to 14 hold the translation, the fourth column of a column-major matrix.
    matrix[12] = 0.0f;
    matrix[13] = 0.0f;
    matrix[14] = 0.0f;
}

/// A transform and its ancestors, that transform first: the walks that combine from the root
/// down visit it backwards. Shallow chains need no allocation.
class AncestorChain {
public:
    // Holds plain pointers taken at construction, so the chain is good only while the hierarchy
    // stays unchanged.
    explicit AncestorChain(const Transform* bottom)
    {
        for (const Transform* transform = bottom; transform != nullptr; transform = transform->GetParent())
        {
            if (m_Count < kInlineCount)
                m_Inline[m_Count] = transform;
            else
                m_More.push_back(transform);
            ++m_Count;
        }
    }
    int size() const { return m_Count; }
    const Transform* operator[](int index) const
    {
        // Index 31 is the last inline entry and index 32 is the first one in the vector.
        return index < kInlineCount ? m_Inline[index] : m_More[size_t(index - kInlineCount)];
    }

private:
    enum { kInlineCount = 32 };
    const Transform* m_Inline[kInlineCount];
    std::vector<const Transform*> m_More;
    int m_Count = 0;
};
}

Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    // Each ancestor scales, then rotates, then translates. A local (1, 0, 0) under an unrotated
    // parent with scale 2 at (0, 5, 0) ends at (2, 5, 0). This transform's own rotation and scale
    // play no part.
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        position = RotateVectorByQuaternion(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
    return position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndType(position, rotation);
}

// Gathers position, rotation and the combined scale type in one climb, without reading or filling
// the matrix caches.
int Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int kind = m_LocalTransformType & ~NegativeScaleBit;
    int negative = m_LocalTransformType & NegativeScaleBit;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        position = RotateVectorByQuaternion(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
        kind |= ancestor->m_LocalTransformType & ~NegativeScaleBit;
        // Mirroring is a matter of parity: two mirrored levels cancel out, so this bit is toggled
        // while the others are simply collected.
        negative ^= ancestor->m_LocalTransformType & NegativeScaleBit;
    }
    kind |= negative;
    // One non-uniform level makes the whole chain non-uniform, so the two scale bits are never
    // returned together.
    if ((kind & NonUniformScale) != 0)
        kind &= ~UniformScale;
    return kind;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    // Combined from the root down, the order of the parent-times-local products.
    const AncestorChain chain(this);
    Matrix3x3f world;
    for (int i = chain.size() - 1; i >= 0; --i)
    {
        const Transform* transform = chain[i];
        Matrix3x3f local;
        QuaternionToMatrix(transform->m_LocalRotation, local);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                local.Get(row, column) *= transform->m_LocalScale[column];
        // The root has nothing above it, so its matrix is taken as it is and the later levels are
        // multiplied on the right.
        if (i == chain.size() - 1)
            world = local;
        else
            world *= local;
    }
    return world;
}

// Takes the world rotation out of the combined matrix and reads the diagonal. Rotated children
// under non-uniform scale also have skew off the diagonal, which three numbers cannot hold and
// which is dropped.
Vector3f Transform::GetWorldScaleLossy() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    inverseRotation *= GetWorldRotationAndScale();
    return Vector3f(inverseRotation.Get(0, 0), inverseRotation.Get(1, 1), inverseRotation.Get(2, 2));
}

void Transform::GetLocalMatrix(Matrix4x4f& matrix) const
{
    // The type decides whether the scale is read at all, so it must be recalculated whenever
    // m_LocalScale changes, as SetWorldRotationAndScale does.
    if (m_LocalTransformType != NoScale)
        matrix.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        matrix.SetTR(m_LocalPosition, m_LocalRotation);
}

// The kind must describe the whole chain up to the root, not this level alone, because descendants
// start from it when they build their own.
void Transform::SetCachedMatrix(const Matrix4x4f& matrix, int kind) const
{
    m_CachedLocalToWorld = matrix;
    m_CachedTransformType = uint8_t(kind);
    m_HasCachedMatrix = 1;
}

// Turns bits merged with OR into a valid type for this transform's whole chain. OR cannot count
// mirrored levels, so a set bit may be wrong: with parent and child both mirrored it is set, yet
// the parity is even. Only then is the chain climbed again.
int Transform::CombineTransformType(int kind) const
{
    if ((kind & NegativeScaleBit) != 0)
    {
        int others = 0;
        int negative = 0;
        for (const Transform* transform = this; transform != nullptr; transform = transform->GetParent())
        {
            others |= transform->m_LocalTransformType & ~NegativeScaleBit;
            negative ^= transform->m_LocalTransformType & NegativeScaleBit;
        }
        kind = (kind & ~NegativeScaleBit) | others | negative;
    }
    if ((kind & NonUniformScale) != 0)
        kind &= ~UniformScale;
    return kind;
}

// Fills the caches of this transform and up to 30 uncached ancestors. If the climb stops at the
// limit, the transform above must already be cached, because its matrix is used without another
// test; CalculateTransformMatrix ensures this by filling higher windows first.
void Transform::FillCachedMatrixWindow() const
{
    const Transform* window[kMaxCachedChain];
    int count = 0;
    const Transform* top = this;
    while (top != nullptr && top->m_HasCachedMatrix == 0 && count < kMaxCachedChain)
    {
        window[count++] = top;
        top = top->GetParent();
    }
    const Matrix4x4f* above = top != nullptr ? &top->m_CachedLocalToWorld : nullptr;
    // The cached type already covers everything above, so it seeds the window. With no ancestor
    // left, the type starts as unscaled.
    int kind = top != nullptr ? int(top->m_CachedTransformType) : int(NoScale);
    // The window was gathered from the bottom up and is filled from the top down, so each level
    // finds its parent's matrix ready.
    for (int i = count - 1; i >= 0; --i)
    {
        const Transform* transform = window[i];
        Matrix4x4f local;
        transform->GetLocalMatrix(local);
        Matrix4x4f world;
        if (above != nullptr)
            MultiplyMatrices3x4(*above, local, world);
        else
            world = local;
        kind = transform->CombineTransformType(kind | transform->m_LocalTransformType);
        transform->SetCachedMatrix(world, kind);
        // Points at the cache just written, not at the local variable, which ends with this pass
        // of the loop.
        above = &transform->m_CachedLocalToWorld;
    }
}

// Returns the cached matrix and its type, filling the caches up the chain first if this transform
// has none.
int Transform::CalculateTransformMatrix(Matrix4x4f& matrix) const
{
    if (m_HasCachedMatrix == 0)
    {
        // A longer uncached chain is filled window by window from the top, each window starting
        // from the cache the one above it filled. Computing only the transform above the lowest
        // window by an upward walk would leave the ancestors above it uncached and compose that one
        // matrix in another order than every other cached matrix of the chain.
        std::vector<const Transform*> higherWindows;
        const Transform* top = this;
        for (;;)
        {
            for (int count = 0; top != nullptr && top->m_HasCachedMatrix == 0 && count < kMaxCachedChain; ++count)
                top = top->GetParent();
            if (top == nullptr || top->m_HasCachedMatrix != 0)
                break;
            // With 70 uncached levels, counting this one as 0, levels 31 and 62 are stored. Level
            // 62 then fills 62 to 69, level 31 fills 31 to 61, and the last call fills 0 to 30.
            higherWindows.push_back(top);
        }
        // The topmost window was pushed last, so the list is run backwards.
        for (size_t i = higherWindows.size(); i-- > 0;)
            higherWindows[i]->FillCachedMatrixWindow();
        FillCachedMatrixWindow();
    }
    matrix = m_CachedLocalToWorld;
    return m_CachedTransformType;
}

// Multiplies from this transform upwards and stops at the first cached ancestor. Its own earlier
// cache is not consulted but overwritten, and the uncached ancestors it passes stay uncached.
int Transform::CalculateTransformMatrixIterative(Matrix4x4f& matrix) const
{
    GetLocalMatrix(matrix);
    int kind = m_LocalTransformType;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Matrix4x4f product;
        if (ancestor->m_HasCachedMatrix != 0)
        {
            MultiplyMatrices3x4(ancestor->m_CachedLocalToWorld, matrix, product);
            matrix = product;
            // The cached matrix and type cover that ancestor and all above it, so the climb can
            // end here.
            kind |= ancestor->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        ancestor->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, matrix, product);
        matrix = product;
        kind |= ancestor->m_LocalTransformType;
    }
    kind = CombineTransformType(kind);
    SetCachedMatrix(matrix, kind);
    return kind;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    CalculateTransformMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    // Each level's inverse times the inverse above it, from the root down.
    const AncestorChain chain(this);
    Matrix4x4f result;
    for (int i = chain.size() - 1; i >= 0; --i)
    {
        const Transform* transform = chain[i];
        Matrix4x4f inverse;
        inverse.SetTRInverse(transform->m_LocalPosition, transform->m_LocalRotation);
        if (transform->m_LocalTransformType != NoScale)
        {
            const Vector3f& scale = transform->m_LocalScale;
            Matrix4x4f inverseScale;
            inverseScale.SetScale(
                Vector3f(InverseScaleFactor(scale.x), InverseScaleFactor(scale.y), InverseScaleFactor(scale.z)));
            Matrix4x4f scaled;
            // The local matrix scales first and moves last, so the inverse undoes translation and
            // rotation first and scale last. An axis of almost no scale becomes 0.
            MultiplyMatrices3x4(inverseScale, inverse, scaled);
            inverse = scaled;
        }
        if (i == chain.size() - 1)
            result = inverse;
        else
        {
            Matrix4x4f product;
            // The inverse of parent times local is the local inverse times the parent's, so the
            // lower level goes on the left.
            MultiplyMatrices3x4(inverse, result, product);
            result = product;
        }
    }
    return result;
}

// Ancestor scale still affects the position; only the matrix's axes are left unscaled.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

int Transform::GetWorldScaleMatrix(Matrix4x4f& scale) const
{
    Matrix4x4f world;
    const int kind = CalculateTransformMatrix(world);
    // Without any scale in the chain the answer is the identity, and both the inverse and the
    // product are saved.
    if ((kind & (UniformScale | NonUniformScale)) == 0)
    {
        scale.SetIdentity();
        return kind;
    }
    MultiplyMatrices3x4(GetWorldToLocalMatrixNoScale(), world, scale);
    // World matrix and pose share the same position, so the translation cancels except for
    // rounding, which is removed here.
    ClearTranslation(scale);
    return kind;
}

// Splits the world matrix by type. A non-uniform chain gives a rigid world matrix, the remainder
// in scale and a uniform factor of 1. Any other chain keeps its scale inside world, with an
// identity scale matrix and the factor reported separately. No cache is used.
int Transform::CalculateTransformMatrixSplitScale(Matrix4x4f& world, Matrix4x4f& scale, float& uniformScale) const
{
    Matrix4x4f matrix;
    GetLocalMatrix(matrix);
    int kind = m_LocalTransformType;
    float product = m_LocalScale.x;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Matrix4x4f local;
        ancestor->GetLocalMatrix(local);
        Matrix4x4f combined;
        MultiplyMatrices3x4(local, matrix, combined);
        matrix = combined;
        kind |= ancestor->m_LocalTransformType;
        // The x factor stands for all three axes, and the product is used only if the chain is not
        // non-uniform: 2 under 3 gives 6.
        product *= ancestor->m_LocalScale.x;
    }
    kind = CombineTransformType(kind);
    if ((kind & NonUniformScale) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        GetPositionAndRotation(position, rotation);
        Matrix4x4f inverseRotationTranslation;
        inverseRotationTranslation.SetTRInverse(position, rotation);
        MultiplyMatrices3x4(inverseRotationTranslation, matrix, scale);
        ClearTranslation(scale);
        world.SetTR(position, rotation);
        uniformScale = 1.0f;
    }
    else
    {
        scale.SetIdentity();
        world = matrix;
        uniformScale = product;
    }
    return kind;
}

// Unlike GetPosition, this begins with the transform's own scale and rotation, since the point
// lies in its local space.
Vector3f Transform::TransformPoint(const Vector3f& localPoint) const
{
    Vector3f point = RotateVectorByQuaternion(m_LocalRotation, Scale(m_LocalScale, localPoint)) + m_LocalPosition;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        point = RotateVectorByQuaternion(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, point)) +
                ancestor->m_LocalPosition;
    return point;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& worldPoint) const
{
    // From the root down into each level's local space.
    const AncestorChain chain(this);
    Vector3f point = worldPoint;
    for (int i = chain.size() - 1; i >= 0; --i)
    {
        const Transform* transform = chain[i];
        // Undoes a level in reverse: subtract the position, turn back, then divide by the scale.
        // The conjugate is the inverse only of a unit rotation. With an unrotated parent at (0, 5,
        // 0) and scale 2, world (2, 5, 0) gives (1, 0, 0).
        point = RotateVectorByQuaternion(Conjugate(transform->m_LocalRotation), point - transform->m_LocalPosition);
        if (transform->m_LocalTransformType != NoScale)
        {
            const Vector3f& scale = transform->m_LocalScale;
            point = Scale(point,
                          Vector3f(InverseScaleFactor(scale.x), InverseScaleFactor(scale.y), InverseScaleFactor(scale.z)));
        }
    }
    return point;
}

// Only rotation is applied, so a direction keeps its length and ignores position and scale.
Vector3f Transform::TransformDirection(const Vector3f& localDirection) const
{
    return RotateVectorByQuaternion(GetRotation(), localDirection);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& worldDirection) const
{
    return RotateVectorByQuaternion(Conjugate(GetRotation()), worldDirection);
}

Vector3f Transform::CalculatePositionForPoint(const Vector3f& worldTarget, const Vector3f& localPoint) const
{
    // Moving a transform shifts all its points equally, so the offset from point to pivot is kept:
    // target 10, point now at 3 and pivot at 1 give 8.
    return worldTarget - TransformPoint(localPoint) + GetPosition();
}

// Writes the local position only; the caller has to send the change, as SetPosition does. Where a
// parent's scale is nearly zero on an axis, the local value on that axis becomes 0.
void Transform::SetPositionWithoutNotification(const Vector3f& worldPosition)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetPosition(const Vector3f& worldPosition)
{
    SetPositionWithoutNotification(worldPosition);
    SendTransformChanged(ChangePosition);
}

void Transform::SetRotationUnnormalizedWithoutNotification(const Quaternionf& worldRotation)
{
    const Transform* parent = GetParent();
    // The parent's world rotation is removed on the left, the side on which GetRotation multiplies
    // it in.
    m_LocalRotation = parent != nullptr ? Conjugate(parent->GetRotation()) * worldRotation : worldRotation;
}

void Transform::SetRotationUnnormalized(const Quaternionf& worldRotation)
{
    SetRotationUnnormalizedWithoutNotification(worldRotation);
    SendTransformChanged(ChangeRotation);
}

void Transform::SetRotation(const Quaternionf& worldRotation)
{
    SetRotationUnnormalizedWithoutNotification(worldRotation);
    // The product is normalized after the conversion, so rounding errors do not build up over
    // repeated calls.
    m_LocalRotation = NormalizeRotation(m_LocalRotation);
    SendTransformChanged(ChangeRotation);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& worldPosition,
                                                          const Quaternionf& worldRotation)
{
    SetPositionWithoutNotification(worldPosition);
    SetRotationUnnormalizedWithoutNotification(worldRotation);
    m_LocalRotation = NormalizeRotation(m_LocalRotation);
}

// Sends one message for both changes, where calling the two separate setters would send two.
void Transform::SetPositionAndRotation(const Vector3f& worldPosition, const Quaternionf& worldRotation)
{
    SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
    SendTransformChanged(ChangePosition | ChangeRotation);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With a scale of one, the matrix read next holds just the parent chain and this transform's
    // own rotation, so the rotation must already be final when this is called.
    m_LocalScale = Vector3f::one;
    Matrix3x3f difference = GetWorldRotationAndScale();
    difference.Invert();
    difference *= worldRotationAndScale;
    // What remains after removing that matrix is the local scale: a target of 6 under a parent of
    // scale 2 gives 3. Only the diagonal is kept, so skew is lost.
    m_LocalScale = Vector3f(difference.Get(0, 0), difference.Get(1, 1), difference.Get(2, 2));
    // Must precede the message and any matrix query, because GetLocalMatrix chooses its form by
    // this type.
    RecalculateTransformType();
    SendTransformChanged(ChangePosition | ChangeRotation | ChangeScale);
}

void Transform::MovePointTo(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    SetPosition(CalculatePositionForPoint(worldTarget, localPoint));
}

void Transform::RotateAroundLocal(const Vector3f& axis, float radians)
{
    // The new turn goes on the left, so the axis is read in the parent's space. RotateAround
    // multiplies on the right instead, with the axis in this transform's own space.
    m_LocalRotation = NormalizeRotation(AxisAngleRotation(axis, radians) * m_LocalRotation);
    SendTransformChanged(ChangeRotation);
}

// Turns the transform in place about a direction in world space; its position does not change.
void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    Vector3f localAxis = InverseTransformDirection(worldAxis);
    // Tested before normalizing, which would divide by a length near zero. The limit applies to
    // the squared length, so axes shorter than about 0.003 do nothing and send no message.
    if (SqrMagnitude(localAxis) <= kAxisEpsilon)
        return;
    localAxis = Normalize(localAxis);
    m_LocalRotation = NormalizeRotation(m_LocalRotation * AxisAngleRotation(localAxis, radians));
    SendTransformChanged(ChangeRotation);
}
