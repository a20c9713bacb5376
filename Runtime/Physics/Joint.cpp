// The joint base: the kit joint's life, the shared setters, the joint frame and the common part of
// the joint descriptions.
#include "Runtime/Physics/Joint.h"

#include <limits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/VectorHelpers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {
// Ties a component's settings to one kit joint held in m_Joint. AwakeAfterLoad calls the concrete
// Create, which can use FinishJointDesc to fill limits, flags and actors, and SetupAxes to turn
// the anchor and axis into a frame for each actor. FinishJointDesc drops the kit joint when an
// actor changed, so that a new one is created instead of a reload. The setters store their value
// first and then call ApplyAxes, which recomputes the masked part from the members. The kit joint
// is released on deactivation and destruction.
const float kShortestAxisSquared = 0.00001f;

/// +infinity (never break) reaches the kit as the largest finite float.
float KitBreakLimit(float limit) { return limit == std::numeric_limits<float>::infinity() ? NX_MAX_REAL : limit; }

/// The body's actor in the main scene at the transform's pose.
NxActor* PreparedActor(Rigidbody& body)
{
    // The actor must exist before it can be moved. The joint frames are computed from transforms,
    // so an actor left at an older pose would not match them.
    body.CreateActor(true);
    body.SyncActorFromTransform();
    return body.GetActor();
}
}  // namespace

Joint::Joint(MemoryLabel label)
    : Component(label),
      m_Joint(nullptr),
      m_AutoConfigureConnectedAnchor(true),
      m_Axis(1.0f, 0.0f, 0.0f),
      m_DidSetupAxes(false),
      m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity()),
      m_EnableCollision(false)
{
}

Joint::~Joint()
{
    ReleaseKitJoint();
}

bool Joint::IsActive() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Joint::ReleaseKitJoint()
{
    if (m_Joint == nullptr)
        return;
    // The joint is released through its own scene, and clearing the pointer makes a second call,
    // such as the destructor's after Deactivate, do nothing.
    m_Joint->getScene().releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

void Joint::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (IsActive())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObject();
    Rigidbody* own = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    Rigidbody* connected = m_ConnectedBody;
    // Otherwise both slots of the description would hold the same actor. With the reference
    // cleared, the joint links the body to the world.
    if (own != nullptr && connected == own)
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    // Only the height comes from the bounds: centre y 0.5 and extent y 1 give the anchor (0, 1.5,
    // 0), whatever the centre's x and z are.
    if (gameObject != nullptr && GetPhysicsLocalAABBFromRenderer(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.GetCenter().y + bounds.GetExtent().y, 0.0f);
    else
        m_Anchor = Vector3f();
    m_ConnectedAnchor = Vector3f();
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Deactivate(int mode)
{
    Super::Deactivate(mode);
    ReleaseKitJoint();
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    // The mask limits the update to normals and axes, so the anchors in the live kit joint stay as
    // they are.
    ApplyAxes(kJointAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyAxes(kJointAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyAxes(kJointAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic)
{
    m_AutoConfigureConnectedAnchor = automatic;
    ApplyAxes(kJointAxesAndAnchors);
}

void Joint::SetEnableCollision(bool enable)
{
    m_EnableCollision = enable;
}

Vector3f Joint::UsableAxis() const
{
    // Compares squared lengths to avoid a root. An axis of length 0.003 squares to 0.000009 and is
    // replaced; one of length 0.004 squares to 0.000016 and is kept, without being normalized
    // here.
    return SqrMagnitude(m_Axis) < kShortestAxisSquared ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
}

Transform* Joint::OwnTransform() const
{
    return TransformOf(*this);
}

void Joint::CalculateGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = UsableAxis();
    // The axis (1, 0, 0) with the anchor (0, 1, 0) gives the normal (0, 0, 1). An anchor at zero
    // or along the axis gives a zero vector, which leaves the choice of normal to OrthoNormalize.
    normal = Cross(axis, m_Anchor);
    OrthoNormalize(axis, normal);
    LocalFrameToWorld(anchor, axis, normal);
}

Transform* Joint::LocalFrameToWorld(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
    {
        anchor = m_Anchor;
        return nullptr;
    }
    // The anchor is a point and takes the full transform, position and scale included, while axis
    // and normal are only turned.
    anchor = transform->TransformPoint(m_Anchor);
    axis = transform->TransformDirection(axis);
    normal = transform->TransformDirection(normal);
    return transform;
}

Rigidbody* Joint::ActiveConnectedBody() const
{
    Rigidbody* body = m_ConnectedBody;
    if (body == nullptr)
        return nullptr;
    GameObject* gameObject = body->GetGameObject();
    // A connected body on an inactive object counts as none, so the joint is then treated as
    // linked to the world.
    return gameObject != nullptr && gameObject->IsActive() ? body : nullptr;
}

Vector3f Joint::GetGlobalConnectedAnchor(bool automatic)
{
    Transform* own = TransformOf(*this);
    Rigidbody* body = ActiveConnectedBody();
    Transform* connected = body != nullptr ? TransformOf(*body) : nullptr;
    if (automatic && own != nullptr)
    {
        // With the own object at (0, 2, 0), unrotated and unscaled, the anchor (0, 1, 0) lies at
        // (0, 3, 0) in the world. A connected body at (5, 0, 0) stores it as (-5, 3, 0); without a
        // body the world point itself is stored.
        const Vector3f world = own->TransformPoint(m_Anchor);
        if (connected == nullptr)
        {
            m_ConnectedAnchor = world;
            return world;
        }
        m_ConnectedAnchor = connected->InverseTransformPoint(world);
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::SetupAxes(NxJointDesc& desc, int mask, int ownIndex)
{
    Vector3f anchor, axis, normal;
    CalculateGlobalJointFrame(anchor, axis, normal);
    // Called whatever the mask, so in automatic mode m_ConnectedAnchor is refreshed even when only
    // the axes are written.
    const Vector3f connectedAnchor = GetGlobalConnectedAnchor(m_AutoConfigureConnectedAnchor);
    Transform* own = TransformOf(*this);
    if (own == nullptr)
        return;
    Rigidbody* body = ActiveConnectedBody();
    Transform* connected = body != nullptr ? TransformOf(*body) : nullptr;
    // The two slots are 0 and 1, so 1 - ownIndex is the partner's. With a scale of 2, the anchor
    // (0, 1, 0) lies 2 units from the position, and turning that offset back gives the local
    // anchor (0, 2, 0): the scale ends up in the offset.
    const int mine = ownIndex, other = 1 - ownIndex;
    // Actors carry no scale: the local frames turn with the transforms but are not scaled.
    if (mask & kJointAnchors)
        desc.localAnchor[mine] = own->InverseTransformDirection(anchor - own->GetPosition());
    if (mask & kJointAxes)
    {
        desc.localNormal[mine] = own->InverseTransformDirection(normal);
        desc.localAxis[mine] = own->InverseTransformDirection(axis);
    }
    if (connected != nullptr)
    {
        if (mask & kJointAnchors)
            desc.localAnchor[other] = connected->InverseTransformDirection(connectedAnchor - connected->GetPosition());
        if (mask & kJointAxes)
        {
            desc.localAxis[other] = connected->InverseTransformDirection(axis);
            desc.localNormal[other] = connected->InverseTransformDirection(normal);
        }
        return;
    }
    // The partner is the world, which has no frame of its own, so world-space values go in
    // unchanged.
    if (mask & kJointAnchors)
        desc.localAnchor[other] = connectedAnchor;
    if (mask & kJointAxes)
    {
        desc.localAxis[other] = axis;
        desc.localNormal[other] = normal;
    }
}

int Joint::OwnActorIndex(const NxJointDesc& desc) const
{
    GameObject* gameObject = GetGameObject();
    Rigidbody* own = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    NxActor* actor = own != nullptr ? own->GetActor() : nullptr;
    // The null test matters for a joint to the world: a missing own actor would otherwise match
    // the empty slot 1.
    return actor != nullptr && desc.actor[1] == actor && desc.actor[0] != actor ? 1 : 0;
}

bool Joint::FinishJointDesc(NxJointDesc& desc, int ownIndex)
{
    desc.maxForce = KitBreakLimit(m_BreakForce);
    desc.maxTorque = KitBreakLimit(m_BreakTorque);
    desc.userData = this;
    desc.jointFlags = m_EnableCollision ? desc.jointFlags | NX_JF_COLLISION_ENABLED
                                        : desc.jointFlags & ~uint32_t(NX_JF_COLLISION_ENABLED);

    GameObject* gameObject = GetGameObject();
    Rigidbody* own = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    NxActor* ownActor = own != nullptr ? PreparedActor(*own) : nullptr;
    // Compared before the slot is overwritten, since desc still holds the actors the caller
    // supplied. A changed actor on either side releases the kit joint, and the null m_Joint then
    // leads to fresh frames below.
    const bool ownChanged = desc.actor[ownIndex] != ownActor;
    desc.actor[ownIndex] = ownActor;

    Rigidbody* connected = ActiveConnectedBody();
    NxActor* target = connected != nullptr ? PreparedActor(*connected) : nullptr;
    const int other = 1 - ownIndex;
    if (desc.actor[other] != target)
    {
        desc.actor[other] = target;
        ReleaseKitJoint();
    }
    else if (ownChanged)
        ReleaseKitJoint();

    // A reloaded kit joint keeps the frames it has; one created anew gets fresh frames.
    if (m_DidSetupAxes && m_Joint != nullptr)
        return false;
    SetupAxes(desc, kJointAxesAndAnchors, ownIndex);
    m_DidSetupAxes = true;
    return true;
}

void Joint::ForgetAllKitJoints()
{
    dynamic_array<Object*> joints;
    Object::FindObjectsOfClass(kClassID, &joints, false);
    // Only the pointers are cleared. Calling releaseJoint, as the destructor would with a pointer
    // left set, would reach into a scene that no longer exists.
    for (Object* object : joints)
        static_cast<Joint*>(object)->m_Joint = nullptr;
}

void RegisterClass_Joint()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    // No creation function is given, because Create and ApplyAxes are pure virtual and a plain
    // Joint cannot be instantiated.
    Object::RegisterClass(Joint::kClassID, Component::kClassID, "Joint", sizeof(Joint), nullptr, true);
}
