// The box collider: its descriptor, scaled half extents and centre.
#include "Runtime/Physics/BoxCollider.h"

#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

BoxCollider::BoxCollider(MemoryLabel label) : Collider(label) {}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

void BoxCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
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

Vector3f BoxCollider::GetWorldHalfExtents() const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    return Abs(Scale(scale, m_Size) * 0.5f);
}

Vector3f BoxCollider::GetWorldCenter() const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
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
    if (m_Shape != nullptr)
        if (NxBoxShape* box = m_Shape->isBox())
            box->setDimensions(GetWorldHalfExtents());
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    ApplyScale();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        ApplyTransformChange(ChangePosition | ChangeRotation | kColliderOwnChange);
}

void RegisterClass_BoxCollider()
{
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(BoxCollider::kClassID, Collider::kClassID, "BoxCollider", sizeof(BoxCollider),
                          CreateObjectOfClass<BoxCollider>, false);
}
