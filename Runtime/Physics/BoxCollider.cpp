// The box collider: its descriptor, scaled half extents and centre.
#include "Runtime/Physics/BoxCollider.h"

#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

// Keeps a PhysX box shape in step with a stored size and centre. The setters store their value
// first and touch the kit only when m_Shape exists, so the same calls serve loading, resetting and
// editing. The new shape, a rescale and the CCD skeleton all take their dimensions from
// GetWorldHalfExtents.
BoxCollider::BoxCollider(MemoryLabel label) : Collider(label) {}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

void BoxCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // Transfer writes the fields directly, so each setter is handed its own field to push it
        // into the shape; an early return for an unchanged size would break this.
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

void BoxCollider::Reset()
{
    Super::Reset();
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void BoxCollider::ResetToDefaults()
{
    AABB bounds;
    if (GetLocalRendererBounds(bounds))
    {
        SetSize(bounds.GetExtent() * 2.0f);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

Vector3f BoxCollider::GetWorldHalfExtents() const
{
    // Abs keeps a mirrored transform from giving negative dimensions: size (2, 1, 4) under scale
    // (-1, 3, 0.5) gives (1, 1.5, 1).
    return Abs(Scale(GetLossyScale(), m_Size) * 0.5f);
}

Vector3f BoxCollider::GetWorldCenter() const
{
    return TransformLocalPoint(m_Center);
}

void BoxCollider::CreateShape()
{
    Cleanup();
    NxBoxShapeDesc desc;
    desc.dimensions = GetWorldHalfExtents();
    AttachShape(desc, true);
}

void BoxCollider::ApplyScale()
{
    if (m_Shape == nullptr)
        return;
    if (NxBoxShape* box = m_Shape->isBox())
        box->setDimensions(GetWorldHalfExtents());
    // The skeleton's corners come from the same half extents, so a scale change makes the old one
    // stale.
    RefreshCCDSkeleton();
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    ApplyScale();
    RefreshRigidbodyMass();
}

NxCCDSkeleton* BoxCollider::BuildCCDSkeleton(float scale)
{
    const Vector3f half = GetWorldHalfExtents() * scale;
    const float a = half.x, b = half.y, c = half.z;
    // The index encodes the corner: add 4 for negative x, 2 for positive y, 1 for positive z.
    const Vector3f vertices[] = {Vector3f(a, -b, -c), Vector3f(a, -b, c),  Vector3f(a, b, -c),  Vector3f(a, b, c),
                                 Vector3f(-a, -b, -c), Vector3f(-a, -b, c), Vector3f(-a, b, -c), Vector3f(-a, b, c)};
    // Two triangles per face, in the order +X, +Y, +Z, -X, -Y, -Z, all wound the same way;
    // reordering the vertices means rewriting this table.
    static const uint32_t kTriangles[] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                          4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return CreateCCDSkeleton(vertices, 8, kTriangles, 12);
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        ApplyTransformChange(ChangePosition | ChangeRotation | kColliderOwnChange);
}

void RegisterClass_BoxCollider()
{
    // Registration names Collider as the parent, so the parent goes first, unless another collider
    // class has already registered it.
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(BoxCollider::kClassID, Collider::kClassID, "BoxCollider", sizeof(BoxCollider),
                          CreateObjectOfClass<BoxCollider>, false);
}
