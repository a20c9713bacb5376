// The wheel collider: its wheel-shape descriptor, the world radius and travel, the setters that
// wake the vehicle, and its own transform step.
#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {
// Drives a kit wheel shape from stored wheel settings. Each setting has two halves: the setter
// compares and stores, and its Apply method pushes the stored value into an existing shape and
// wakes the vehicle. Loading bypasses the setters and so calls the Apply halves directly.
// CreateShape writes the same values into a descriptor, using the same conversions and bounds, so
// a setting made before the shape exists takes effect when it is created.
const char* const kRequiresRigidbody = "WheelCollider requires an attached Rigidbody to function.";
/// The scene's friction-disabled material: the tire curves give the friction.
const uint16_t kFrictionDisabledMaterial = 2;
/// The float with bits 0x3ECCCCCC.
const float kWheelWakeCounter = 0.39999998f;
// Lower bound for the divisor of the inverse mass: a mass of 0 gives about 100000 instead of
// infinity.
const float kSmallestMass = 0.00001f;

const WheelFrictionCurve kConstructedCurve{1.0f, 0.02f, 2.0f, 0.01f, 1000000.0f};
const WheelFrictionCurve kResetCurve{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};

NxTireFunctionDesc ToKit(const WheelFrictionCurve& curve)
{
    return NxTireFunctionDesc(curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip, curve.asymptoteValue,
                              curve.stiffnessFactor);
}

NxSpringDesc ToKit(const JointSpring& spring)
{
    return NxSpringDesc(spring.spring, spring.damper, spring.targetPosition);
}

// Exact comparison, with no tolerance: the smallest change in one of the three values counts as a
// new spring.
bool SameSpring(const JointSpring& a, const JointSpring& b)
{
    return a.spring == b.spring && a.damper == b.damper && a.targetPosition == b.targetPosition;
}
}  // namespace

// Radius, travel, spring and mass have no value before Reset or loading; they start at zero.
WheelCollider::WheelCollider(MemoryLabel label)
    : Collider(label),
      m_ForwardFriction(kConstructedCurve),
      m_SidewaysFriction(kConstructedCurve),
      m_Radius(0.0f),
      m_SuspensionDistance(0.0f),
      m_Mass(0.0f)
{
}

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

void WheelCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The loaded values replaced the stored ones: the setters' comparison would find nothing to
    // change, so their shape half runs.
    if (m_Shape != nullptr)
    {
        // Each call reads its field, does nothing if the shape is not of the needed kind, and
        // wakes the vehicle itself, so no separate wake-up follows.
        ApplyCenter();
        ApplyRadius();
        ApplySuspensionDistance();
        ApplySuspensionSpring();
        ApplyForwardFriction();
        ApplySidewaysFriction();
        ApplyMass();
    }
    Super::AwakeAfterLoad(mode);
}

void WheelCollider::Reset()
{
    Super::Reset();
    // Going through the setters lets Reset also work on a wheel that already has a shape; fields
    // that already hold the default are skipped.
    SetCenter(Vector3f());
    SetSuspensionSpring(JointSpring{1.0f, 0.0f, 0.0f});
    SetForwardFriction(kResetCurve);
    SetSidewaysFriction(kResetCurve);
    SetRadius(1.0f);
    SetSuspensionDistance(0.1f);
    SetMass(1.0f);
}

void WheelCollider::ResetToDefaults()
{
    AABB bounds;
    if (GetLocalRendererBounds(bounds))
    {
        SetCenter(bounds.GetCenter());
        // Only the height counts: extents (0.1, 0.4, 0.4) give radius 0.4 and suspension distance
        // 0.04.
        SetRadius(bounds.GetExtent().y);
        SetSuspensionDistance(0.1f * bounds.GetExtent().y);
    }
    else
    {
        SetCenter(Vector3f());
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    // Suspension spring and mass keep their values here, unlike in Reset.
    SetForwardFriction(kResetCurve);
    SetSidewaysFriction(kResetCurve);
}

float WheelCollider::GetWorldRadius() const
{
    // The y axis alone scales the wheel: radius 0.5 under scale (3, -2, 3) gives 1. Width and
    // depth scales have no effect, and a zero y scale ends at the lower bound.
    return std::max(kMinColliderDimension, std::fabs(m_Radius * GetLossyScale().y));
}

float WheelCollider::GetWorldSuspensionDistance() const
{
    // Uses the same axis as the radius, so wheel and travel keep their proportion until one
    // reaches the lower bound. A stored distance of 0 becomes 0.00001.
    return std::max(kMinColliderDimension, std::fabs(m_SuspensionDistance * GetLossyScale().y));
}

Vector3f WheelCollider::GetWorldCenter() const
{
    return TransformLocalPoint(m_Center);
}

void WheelCollider::CreateShape()
{
    Cleanup();
    NxWheelShapeDesc desc;
    desc.radius = GetWorldRadius();
    desc.suspensionTravel = GetWorldSuspensionDistance();
    desc.suspension = ToKit(m_SuspensionSpring);
    desc.longitudalTireForceFunction = ToKit(m_ForwardFriction);
    desc.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    // The kit takes the inverse: mass 20 becomes 0.05. The bound is applied again here because a
    // loaded mass has not been through SetMass.
    desc.inverseWheelMass = 1.0f / std::max(kSmallestMass, m_Mass);
    desc.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
    desc.motorTorque = desc.brakeTorque = desc.steerAngle = 0.0f;
    desc.wheelContactModify = nullptr;
    desc.materialIndex = kFrictionDisabledMaterial;
    SetIsTrigger(false);
    // Checked before attaching, so that the wheel never ends up on a static actor. After this
    // return there is no shape, and the Apply methods do nothing until a later CreateShape
    // succeeds.
    if (FindAttachedRigidbody(GetIgnoredRigidbody()) == nullptr)
    {
        ErrorStringObject(kRequiresRigidbody, this);
        return;
    }
    AttachShape(desc, false);
}

NxWheelShape* WheelCollider::WheelShape() const
{
    // Null both when there is no shape and when the shape is not a wheel, so callers need a single
    // test.
    return m_Shape != nullptr ? m_Shape->isWheel() : nullptr;
}

void WheelCollider::WakeVehicle()
{
    // The shape is tested first because its actor is reached through it; an actor that is not
    // dynamic is left alone.
    if (m_Shape != nullptr && m_Shape->getActor().isDynamic())
        m_Shape->getActor().wakeUp(kWheelWakeCounter);
}

void WheelCollider::ApplyScale()
{
    NxWheelShape* wheel = WheelShape();
    if (wheel == nullptr)
        return;
    // Both values depend on the world scale, so a scale change has to refresh them together.
    wheel->setRadius(GetWorldRadius());
    wheel->setSuspensionTravel(GetWorldSuspensionDistance());
    WakeVehicle();
}

void WheelCollider::ApplyTransformChange(int flags)
{
    if (m_Shape == nullptr)
        return;
    // The pose is relative to the body, so the body's transform is needed. If a link in this chain
    // is missing or the pose cannot be computed, the old pose stays, but the scale step and the
    // wake-up still run.
    Rigidbody* body = GetRigidbody();
    GameObject* bodyObject = body != nullptr ? body->GetGameObject() : nullptr;
    Transform* bodyTransform = bodyObject != nullptr ? bodyObject->QueryTransform() : nullptr;
    NxPose pose;
    if (bodyTransform != nullptr && ComputePoseInActor(*bodyTransform, pose))
        m_Shape->setLocalPose(pose);
    if (flags & ChangeScale)
        ApplyScale();
    // Needed even though ApplyScale wakes the vehicle too: a change of position or rotation alone
    // does not go through it.
    WakeVehicle();
}

void WheelCollider::ApplyCenter()
{
    // The centre only moves the shape, so the scale flag is left out and radius and travel are not
    // pushed again.
    if (m_Shape != nullptr)
        ApplyTransformChange(ChangePosition | ChangeRotation);
}

void WheelCollider::ApplyRadius()
{
    if (NxWheelShape* wheel = WheelShape())
    {
        wheel->setRadius(GetWorldRadius());
        WakeVehicle();
    }
}

void WheelCollider::ApplySuspensionDistance()
{
    if (NxWheelShape* wheel = WheelShape())
    {
        wheel->setSuspensionTravel(GetWorldSuspensionDistance());
        WakeVehicle();
    }
}

void WheelCollider::ApplySuspensionSpring()
{
    if (NxWheelShape* wheel = WheelShape())
    {
        wheel->setSuspension(ToKit(m_SuspensionSpring));
        WakeVehicle();
    }
}

void WheelCollider::ApplyForwardFriction()
{
    if (NxWheelShape* wheel = WheelShape())
    {
        wheel->setLongitudalTireForceFunction(ToKit(m_ForwardFriction));
        WakeVehicle();
    }
}

void WheelCollider::ApplySidewaysFriction()
{
    if (NxWheelShape* wheel = WheelShape())
    {
        wheel->setLateralTireForceFunction(ToKit(m_SidewaysFriction));
        WakeVehicle();
    }
}

// A loaded mass has not passed the setter's bound; the shape gets the bounded one, as on creation.
void WheelCollider::ApplyMass()
{
    if (NxWheelShape* wheel = WheelShape())
    {
        wheel->setInverseWheelMass(1.0f / std::max(kSmallestMass, m_Mass));
        WakeVehicle();
    }
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    ApplyCenter();
}

void WheelCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    // Stored before the push, because ApplyRadius takes no argument and reads the field through
    // GetWorldRadius. The other setters depend on the same order.
    m_Radius = radius;
    ApplyRadius();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance == m_SuspensionDistance)
        return;
    m_SuspensionDistance = distance;
    ApplySuspensionDistance();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (SameSpring(spring, m_SuspensionSpring))
        return;
    m_SuspensionSpring = spring;
    ApplySuspensionSpring();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (curve == m_ForwardFriction)
        return;
    m_ForwardFriction = curve;
    ApplyForwardFriction();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (curve == m_SidewaysFriction)
        return;
    m_SidewaysFriction = curve;
    ApplySidewaysFriction();
}

void WheelCollider::SetMass(float mass)
{
    if (mass == m_Mass)
        return;
    // Zero and negative masses are stored as 0.00001, so GetMass can return a different value from
    // the one passed in.
    m_Mass = std::max(kSmallestMass, mass);
    ApplyMass();
}

void RegisterClass_WheelCollider()
{
    // The base class has to be registered before it is named as parent below. The test avoids
    // registering it twice when another collider class came first.
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(WheelCollider::kClassID, Collider::kClassID, "WheelCollider", sizeof(WheelCollider),
                          CreateObjectOfClass<WheelCollider>, false);
}

void InitializeClass_WheelCollider()
{
    // Routes the transform message to HandleTransformChanged, and from there to this class's
    // ApplyTransformChange.
    RegisterMessageHandler<&WheelCollider::HandleTransformChanged>(kOnTransformChanged);
}
