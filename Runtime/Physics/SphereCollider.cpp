// The sphere collider: its descriptor, scaled radius, centre, bounds and skeleton.
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

namespace {
// Keeps a kit sphere shape in step with a radius and centre stored in local space. The setters
// store their value first and then, if a shape exists, push it on; without a shape the value waits
// in its field. The shape, the bounds and the skeleton take their size from GetWorldRadius, so
// they agree on scale and lower bound.
const float kDefaultSphereRadius = 0.5f;
}  // namespace

SphereCollider::SphereCollider(MemoryLabel label) : Collider(label), m_Radius(0.0f) {}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

void SphereCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // Passing the fields to their own setters works because neither setter returns early on an
        // equal value.
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

void SphereCollider::Reset()
{
    Super::Reset();
    SetRadius(kDefaultSphereRadius);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void SphereCollider::ResetToDefaults()
{
    AABB bounds;
    if (GetLocalRendererBounds(bounds))
    {
        const Vector3f& e = bounds.GetExtent();
        // Extents are half sizes: (1, 2, 0.5) gives radius 2, which reaches the box's farthest
        // faces but not its corners.
        SetRadius(std::max(e.x, std::max(e.y, e.z)));
        SetCenter(bounds.GetCenter());
        return;
    }
    SetRadius(kDefaultSphereRadius);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

float SphereCollider::GetWorldRadius() const
{
    const Vector3f scale = Abs(GetLossyScale());
    // Radius 0.5 under scale (-2, 1, 3) gives 0.5 * 3 = 1.5. A zero radius or scale gives the
    // lower bound instead of an empty sphere.
    return std::max(kMinColliderDimension, std::fabs(m_Radius * std::max(scale.x, std::max(scale.y, scale.z))));
}

Vector3f SphereCollider::GetWorldCenter() const
{
    return TransformLocalPoint(m_Center);
}

void SphereCollider::CreateShape()
{
    Cleanup();
    NxSphereShapeDesc desc;
    desc.radius = GetWorldRadius();
    AttachShape(desc, true);
}

void SphereCollider::ApplyScale()
{
    if (m_Shape == nullptr)
        return;
    if (NxSphereShape* sphere = m_Shape->isSphere())
        sphere->setRadius(GetWorldRadius());
    RefreshCCDSkeleton();
}

AABB SphereCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    const float r = GetWorldRadius();
    return AABB(GetWorldCenter(), Vector3f(r, r, r));
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    ApplyScale();
    RefreshRigidbodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        ApplyTransformChange(ChangePosition | ChangeRotation | kColliderOwnChange);
}

NxCCDSkeleton* SphereCollider::BuildCCDSkeleton(float scale)
{
    const float a = scale * GetWorldRadius();
    const Vector3f vertices[] = {Vector3f(0, -a, 0), Vector3f(-a, 0, 0), Vector3f(0, 0, -a),
                                 Vector3f(a, 0, 0),  Vector3f(0, 0, a),  Vector3f(0, a, 0)};
    // Vertex 0 is the bottom, 5 the top and 1 to 4 the ring between them; four triangles fan out
    // from each tip. The top four run round the ring the other way, so that every face winds
    // outward.
    static const uint32_t kTriangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return CreateCCDSkeleton(vertices, 6, kTriangles, 8);
}

void RegisterClass_SphereCollider()
{
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(SphereCollider::kClassID, Collider::kClassID, "SphereCollider", sizeof(SphereCollider),
                          CreateObjectOfClass<SphereCollider>, false);
}
