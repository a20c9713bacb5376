// The raycast collider: its thin swept capsule, world length and hanging pose.
#include "Runtime/Physics/RaycastCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"

namespace {
// Keeps a thin kit capsule in step with a stored length and centre. CreateShape builds it from the
// current values; afterwards the setters update the shape in place, the length through ApplyScale
// and the pose through ApplyTransformChange. Without a shape the setters only store, and the
// values count when one is made.
const float kDefaultLength = 1.0f;
const float kTriggerRadius = 0.05f;
// The turn of a capsule along Y: half about X.
const int kHangingAxis = 1;
}  // namespace

RaycastCollider::RaycastCollider(MemoryLabel label) : Collider(label), m_Length(0.0f) {}

IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

void RaycastCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields directly, so the setters are called with the stored values to
    // carry them over to the shape.
    if (m_Shape != nullptr)
    {
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

void RaycastCollider::Reset()
{
    Super::Reset();
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    SetLength(kDefaultLength);
}

void RaycastCollider::ResetToDefaults()
{
    AABB bounds;
    if (GetLocalRendererBounds(bounds))
    {
        SetLength(bounds.GetExtent().y);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetLength(kDefaultLength);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

float RaycastCollider::GetWorldLength() const
{
    // A length of 2 under a Y scale of -3 gives 6; a zero length or scale gives the minimum, so
    // the capsule's height stays positive.
    return std::max(kMinColliderDimension, std::fabs(m_Length * GetLossyScale().y));
}

Vector3f RaycastCollider::GetWorldCenter() const
{
    // Uses the unscaled length, since the transform applies the scale: centre (0, 0, 0) and length
    // 1 give the local point (0, -0.5, 0).
    return TransformLocalPoint(Vector3f(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z));
}

Quaternionf RaycastCollider::GetWorldRotation() const
{
    return Super::GetWorldRotation() * GetCapsuleAxisTurn(kHangingAxis);
}

void RaycastCollider::CreateShape()
{
    Cleanup();
    NxCapsuleShapeDesc desc;
    // Chosen only here; ApplyScale changes the height and leaves the radius alone.
    desc.radius = GetIsTrigger() ? kTriggerRadius : kMinColliderDimension;
    desc.height = GetWorldLength();
    desc.flags = NX_SWEPT_SHAPE;
    AttachShape(desc, true);
}

void RaycastCollider::ApplyScale()
{
    if (m_Shape != nullptr)
        if (NxCapsuleShape* capsule = m_Shape->isCapsule())
            capsule->setHeight(GetWorldLength());
}

void RaycastCollider::ApplyTransformChange(int flags)
{
    FollowTransform(flags, false);
}

void RaycastCollider::SetLength(float length)
{
    m_Length = length;
    if (m_Shape == nullptr)
        return;
    // The height is set before the re-pose below.
    ApplyScale();
    // The segment's middle moves with the length: re-posed, the capsule still hangs from the centre.
    ApplyTransformChange(ChangePosition);
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        ApplyTransformChange(ChangePosition | ChangeRotation);
}

void RegisterClass_RaycastCollider()
{
    // The base class must be registered before a class that names it as parent; the check allows
    // for another collider having done so already.
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(RaycastCollider::kClassID, Collider::kClassID, "RaycastCollider", sizeof(RaycastCollider),
                          CreateObjectOfClass<RaycastCollider>, false);
}
