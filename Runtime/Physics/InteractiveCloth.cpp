// The interactive cloth's kit cloth in the main scene, its attachments, tearing and settings.
#include "Runtime/Physics/InteractiveCloth.h"

#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics/ClothSettingChecks.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {

// Keeps the serialized cloth settings and the live kit cloth in step. CreateCloth builds the kit
// cloth from the members and then attaches the listed colliders. The setters check a value, store
// it and pass it on when a kit cloth exists; density and tearability cannot be changed in place,
// so their setters go back through CreateCloth. Loading runs the same setters again over the
// freshly read members. CheckTearing, called from the fixed step and the mesh update, latches
// m_Torn, which holds the pressure off until the cloth is built again.
const float kDefaultClothFriction = 0.5f;
const float kDefaultDensity = 1.0f;
const float kDefaultAttachmentTearFactor = 0.5f;
const float kDefaultAttachmentResponse = 0.2f;

}  // namespace

InteractiveCloth::InteractiveCloth(MemoryLabel label)
    : Cloth(label),
      m_Friction(kDefaultClothFriction),
      m_Density(kDefaultDensity),
      m_Pressure(0.0f),
      m_CollisionResponse(0.0f),
      m_TearFactor(0.0f),
      m_AttachmentTearFactor(kDefaultAttachmentTearFactor),
      m_AttachmentResponse(kDefaultAttachmentResponse)
{
}

InteractiveCloth::~InteractiveCloth()
{
    DestroyCloth();
}

IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = kDefaultClothFriction;
    m_Density = kDefaultDensity;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = kDefaultAttachmentTearFactor;
    m_AttachmentResponse = kDefaultAttachmentResponse;
}

void InteractiveCloth::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading may have replaced m_Mesh under a live cloth, so its ID is compared with the one
    // noted at creation. The rebuild comes first because the setters below must act on the new kit
    // cloth.
    if (m_KitCloth != nullptr && m_Mesh.GetInstanceID() != m_MeshAtCreation)
        CreateCloth();
    if (m_KitCloth != nullptr) {
        // The members already hold the loaded values, so each setter sees no change of its member
        // but still checks the value and passes it to the kit.
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::AwakeAfterLoad(mode);
}

void InteractiveCloth::CreateCloth()
{
    DestroyCloth();
    // Noted before the early returns, so it names the mesh of the latest attempt even when no
    // cloth results.
    m_MeshAtCreation = m_Mesh.GetInstanceID();
    NxScene* scene = GetMainScene();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || scene == nullptr)
        return;
    m_Torn = false;
    // The last argument is 2 for a tearable cloth and 1 otherwise, which leaves room for the
    // vertices that tearing adds.
    if (!SetupClothMesh(true, false, m_TearFactor > 0.0f ? 2 : 1))
        return;

    NxClothDesc desc;
    // The mesh is always cooked tearable, so that tearing can be switched on later.
    FillClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    // The member counts from zero while the kit's factor counts from one: the default 0.5 is
    // passed as 1.5.
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    if (m_Pressure > 0.0f)
        desc.flags |= kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= kClothTwoWayCollision;
    if (m_TearFactor > 0.0f)
        desc.flags |= kClothTearable;

    m_KitScene = scene;
    // The description arrives with a cooked mesh, or with none when there is nothing to build
    // from. If the scene then refuses the cloth, no cloth uses that mesh, so it is released here
    // or it would leak.
    m_KitCloth = desc.clothMesh != nullptr ? scene->createCloth(desc) : nullptr;
    if (m_KitCloth == nullptr) {
        if (desc.clothMesh != nullptr)
            if (NxPhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseClothMesh(*desc.clothMesh);
        return;
    }
    // Attachments belong to the kit cloth and are lost with it, so every build makes them again
    // from the list.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider, attachment.m_Tearable, attachment.m_TwoWayInteraction);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay)
{
    if (collider == nullptr || m_KitCloth == nullptr)
        return;
    // The collider may not have its shape yet when the cloth is built. If there is still none
    // afterwards, the attachment is skipped.
    collider->CreateShapeIfActive();
    NxShape* shape = collider->GetShape();
    if (shape == nullptr)
        return;
    m_KitCloth->attachToShape(shape, (twoWay ? NX_CLOTH_ATTACHMENT_TWOWAY : 0) |
                                         (tearable ? NX_CLOTH_ATTACHMENT_TEARABLE : 0));
    m_WakeUpNeeded = true;
}

void InteractiveCloth::CheckTearing()
{
    // Tearing splits vertices, so the kit writes more than the mesh had: 102 written for a mesh of
    // 100 means torn. Nothing here clears m_Torn when the counts match, as only CreateCloth does
    // that.
    if (m_WrittenVertexCount > m_VertexCount) {
        m_Torn = true;
        SetKitFlag(kClothPressure, false);
    }
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    if (m_KitCloth != nullptr)
        CheckTearing();
}

void InteractiveCloth::UpdateMeshFromSimulation()
{
    // The check runs before the base update, so torn state and pressure flag are current when the
    // mesh is written.
    CheckTearing();
    Super::UpdateMeshFromSimulation();
}

void InteractiveCloth::Pause()
{
    Super::Pause();
    SetKitFlag(kClothStatic | kClothCollisionDisabled, true);
}

void InteractiveCloth::Resume()
{
    Super::Resume();
    SetKitFlag(kClothStatic | kClothCollisionDisabled, false);
}

void InteractiveCloth::SetFriction(float friction)
{
    friction = CheckUnit(friction);
    if (friction != m_Friction)
        m_WakeUpNeeded = true;
    m_Friction = friction;
    if (m_KitCloth != nullptr)
        m_KitCloth->setFriction(friction);
}

void InteractiveCloth::SetDensity(float density)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative values;
    // each becomes 1.0.
    if (!(density > 0.0f)) {
        ErrorString(kMustBeAboveZero);
        density = kDefaultDensity;
    }
    // The wake-up compares with the member, but the rebuild below compares with the kit cloth.
    // After a load the member already equals the new density, and only the kit still shows the old
    // one.
    if (density != m_Density)
        m_WakeUpNeeded = true;
    m_Density = density;
    // The kit fixes a cloth's masses at creation.
    if (m_KitCloth != nullptr && density != m_KitCloth->getDensity())
        CreateCloth();
}

void InteractiveCloth::SetPressure(float pressure)
{
    pressure = CheckNonNegative(pressure);
    if (pressure != m_Pressure)
        m_WakeUpNeeded = true;
    m_Pressure = pressure;
    if (m_KitCloth == nullptr)
        return;
    // A torn cloth stores the new pressure but stays without it. At zero only the flag is cleared,
    // and the kit keeps its last pressure value unused.
    const bool on = pressure > 0.0f && !m_Torn;
    if (on)
        m_KitCloth->setPressure(pressure);
    SetKitFlag(kClothPressure, on);
}

void InteractiveCloth::SetCollisionResponse(float response)
{
    response = CheckNonNegative(response);
    if (response != m_CollisionResponse)
        m_WakeUpNeeded = true;
    m_CollisionResponse = response;
    if (m_KitCloth == nullptr)
        return;
    if (response > 0.0f)
        m_KitCloth->setCollisionResponseCoefficient(response);
    SetKitFlag(kClothTwoWayCollision, response > 0.0f);
}

void InteractiveCloth::SetTearFactor(float factor)
{
    factor = CheckNonNegative(factor);
    if (factor != m_TearFactor)
        m_WakeUpNeeded = true;
    m_TearFactor = factor;
    // Tearability is read from the live cloth's flags, because after a load the member has already
    // changed. Going from 0 to 0.5 rebuilds the cloth; going from 0.5 to 0.8 only sets the kit
    // factor to 1.8.
    if (m_KitCloth == nullptr)
        return;
    // Tearing needs receive buffers with room for torn vertices, sized at creation.
    if (((m_KitCloth->getFlags() & kClothTearable) != 0) != (factor > 0.0f))
        CreateCloth();
    else if (factor > 0.0f)
        m_KitCloth->setTearFactor(factor + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float factor)
{
    factor = CheckNonNegative(factor);
    if (factor != m_AttachmentTearFactor)
        m_WakeUpNeeded = true;
    m_AttachmentTearFactor = factor;
    if (m_KitCloth != nullptr && factor > 0.0f)
        m_KitCloth->setAttachmentTearFactor(factor + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float response)
{
    response = CheckUnit(response);
    if (response != m_AttachmentResponse)
        m_WakeUpNeeded = true;
    m_AttachmentResponse = response;
    if (m_KitCloth != nullptr)
        m_KitCloth->setAttachmentResponseCoefficient(response);
}

void RegisterClass_InteractiveCloth()
{
    if (!Object::IsClassIDRegistered(Cloth::kClassID))
        RegisterClass_Cloth();
    Object::RegisterClass(InteractiveCloth::kClassID, Cloth::kClassID, "InteractiveCloth", sizeof(InteractiveCloth),
                          CreateObjectOfClass<InteractiveCloth>, false);
}
