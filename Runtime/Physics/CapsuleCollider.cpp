// The capsule collider: its descriptor, scaled radius and height, turned pose, bounds and skeleton.
#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

namespace {
// Turns a radius, full height, axis and centre into a PhysX capsule, which the kit describes by a
// radius and the length between its two sphere centres. Size and pose are kept apart:
// ComputeCapsuleWorldSize derives the dimensions without regard to the axis, and GetWorldRotation
// alone applies the axis. Setters store first, then push into the shape if there is one.
const float kDefaultCapsuleRadius = 0.5f;
const float kDefaultCapsuleHeight = 1.0f;
enum { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
const float kHalfSqrt2 = 0.70710677f;
}  // namespace

// Quarter turns about Z and X lay the Y axis along X and Z. The default is a half turn about X,
// its w being almost zero; it swaps the capsule's two ends, which leaves the same volume.
Quaternionf GetCapsuleAxisTurn(int direction)
{
    switch (direction)
    {
        case kAxisX: return Quaternionf(0.0f, 0.0f, kHalfSqrt2, kHalfSqrt2);
        case kAxisZ: return Quaternionf(kHalfSqrt2, 0.0f, 0.0f, kHalfSqrt2);
        default: return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
    }
}

CapsuleCollider::CapsuleCollider(MemoryLabel label)
    : Collider(label), m_Radius(0.0f), m_Height(0.0f), m_Direction(kAxisY)
{
}

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

void CapsuleCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // The setters push the freshly loaded fields into the shape that already exists.
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // The direction was loaded straight into its field, so this makes the same re-pose call as
        // SetDirection.
        ApplyTransformChange(kColliderOwnChange);
    }
    Super::AwakeAfterLoad(mode);
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    // The radius goes before the height: SetRadius pushes only the radius, while the cylinder
    // height pushed by SetHeight is derived from both.
    SetRadius(kDefaultCapsuleRadius);
    SetHeight(kDefaultCapsuleHeight);
    SetDirection(kAxisY);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void CapsuleCollider::ResetToDefaults()
{
    AABB bounds;
    if (GetLocalRendererBounds(bounds))
    {
        const Vector3f& e = bounds.GetExtent();
        // An upright fit: extents (0.3, 0.9, 0.4) give radius 0.4 and height 1.8. m_Direction
        // keeps its value here.
        SetRadius(std::max(e.x, e.z));
        SetHeight(2.0f * e.y);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetRadius(kDefaultCapsuleRadius);
    SetHeight(kDefaultCapsuleHeight);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

// Radius 0.5 and height 4 under scale (1, 2, -3) give a world radius of 1.5, a full height of 8
// and a cylinder height of 8 - 3 = 5.
void ComputeCapsuleWorldSize(float radius, float height, const Vector3f& lossyScale, float& worldRadius,
                             float& cylinderHeight)
{
    const Vector3f scale = Abs(lossyScale);
    const float scaledRadius = radius * std::max(scale.x, scale.z);
    worldRadius = std::max(kMinColliderDimension, scaledRadius);
    const float scaledHeight = std::max(kMinColliderDimension, std::fabs(height * scale.y));
    // When the two caps use up the whole height the difference is zero or negative, and the floor
    // leaves a near sphere: radius 0.5 with height 1 at unit scale ends here.
    cylinderHeight = std::max(kMinColliderDimension, scaledHeight - 2.0f * scaledRadius);
}

void CapsuleCollider::GetWorldRadiusAndHeight(float& radius, float& cylinderHeight) const
{
    ComputeCapsuleWorldSize(m_Radius, m_Height, GetLossyScale(), radius, cylinderHeight);
}

Vector3f CapsuleCollider::GetWorldCenter() const
{
    return TransformLocalPoint(m_Center);
}

Quaternionf CapsuleCollider::GetWorldRotation() const
{
    // The axis turn stands on the right so that it acts in the capsule's own space, before the
    // transform's rotation.
    return Super::GetWorldRotation() * GetCapsuleAxisTurn(m_Direction);
}

void CapsuleCollider::CreateShape()
{
    Cleanup();
    NxCapsuleShapeDesc desc;
    GetWorldRadiusAndHeight(desc.radius, desc.height);
    desc.flags = 0;
    AttachShape(desc, true);
}

void CapsuleCollider::ApplyScale()
{
    if (m_Shape == nullptr)
        return;
    // Scale feeds both dimensions, so both are pushed before the skeleton is rebuilt from them.
    PushDimensions(true, true);
    RefreshCCDSkeleton();
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    float radius, height;
    GetWorldRadiusAndHeight(radius, height);
    const NxPose pose = NxPose::FromQuaternion(GetWorldRotation(), GetWorldCenter());
    MinMaxAABB box;
    box.Encapsulate(pose.Transform(Vector3f(0.0f, 0.5f * height, 0.0f)));
    box.Encapsulate(pose.Transform(Vector3f(0.0f, -0.5f * height, 0.0f)));
    // Growing the segment's box by the radius on each axis covers both caps at any rotation:
    // radius 0.5 and cylinder height 2 along world X give extents (1.5, 0.5, 0.5).
    return AABB(box.GetCenter(), box.GetExtent() + Vector3f(radius, radius, radius));
}

void CapsuleCollider::PushDimensions(bool radius, bool height)
{
    NxCapsuleShape* capsule = m_Shape != nullptr ? m_Shape->isCapsule() : nullptr;
    if (capsule == nullptr)
        return;
    float worldRadius, cylinderHeight;
    // Both values are computed even when one is pushed, because the cylinder height depends on the
    // radius.
    GetWorldRadiusAndHeight(worldRadius, cylinderHeight);
    if (radius)
        capsule->setRadius(worldRadius);
    if (height)
        capsule->setHeight(cylinderHeight);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    PushDimensions(true, false);
    // Mass and skeleton follow the shape's dimensions, so they are refreshed after the push.
    RefreshRigidbodyMass();
    RefreshCCDSkeleton();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    PushDimensions(false, true);
    RefreshRigidbodyMass();
    RefreshCCDSkeleton();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    // The dimensions do not depend on the axis, so a new pose is enough.
    if (m_Shape != nullptr)
        ApplyTransformChange(kColliderOwnChange);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        ApplyTransformChange(ChangePosition | ChangeRotation | kColliderOwnChange);
}

NxCCDSkeleton* CapsuleCollider::BuildCCDSkeleton(float scale)
{
    float radius, height;
    GetWorldRadiusAndHeight(radius, height);
    const float a = scale * radius, b = scale * height;
    const Vector3f vertices[] = {Vector3f(0, -b - a, 0), Vector3f(-a, -b, 0), Vector3f(0, -b, -a), Vector3f(a, -b, 0),
                                 Vector3f(0, -b, a),     Vector3f(-a, b, 0),  Vector3f(0, b, -a),  Vector3f(a, b, 0),
                                 Vector3f(0, b, a),      Vector3f(0, b + a, 0)};
    // Vertices 0 and 9 are the tips, 1 to 4 the lower ring and 5 to 8 the upper one, with i + 4
    // directly above i. Four triangles fan from the lower tip, eight form the sides and four fan
    // from the upper tip. The mesh stands along Y because the shape's rotation already carries the
    // axis turn.
    static const uint32_t kTriangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                          3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return CreateCCDSkeleton(vertices, 10, kTriangles, 16);
}

void RegisterClass_CapsuleCollider()
{
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(CapsuleCollider::kClassID, Collider::kClassID, "CapsuleCollider", sizeof(CapsuleCollider),
                          CreateObjectOfClass<CapsuleCollider>, false);
}
