// The wheel joint: a sprung suspension axis and a free (or motor-driven) wheel; the suspension's
// frequency and damping ratio become the library's stiffness and damping for the bodies' masses.
#include "Runtime/Physics2D/WheelJoint2D.h"

#include <cmath>

#include <box2d/b2_wheel_joint.h>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"

namespace {
const float kDegreesPerTurn = 360.0f;
}  // namespace

WheelJoint2D::WheelJoint2D(MemoryLabel label)
    : AnchoredJoint2D(label),
      m_UseMotor(false)
{
}

IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.CheckConsistency();
    m_Suspension.m_DampingRatio = ClampFinite(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
    m_Suspension.m_Frequency = ClampFinite(m_Suspension.m_Frequency, 0.0f, kPhysics2DMaxValue);
    m_Suspension.m_Angle = ClampFinite(m_Suspension.m_Angle, -kPhysics2DMaxValue, kPhysics2DMaxValue);
}

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::Create()
{
    // A wheel needs a body of its own to turn.
    if (static_cast<Rigidbody2D*>(GetConnectedRigidbody()) == nullptr)
        return;
    b2WheelJointDef def;
    b2Body* body = nullptr;
    b2Body* connected = nullptr;
    if (!BeginDefinition(body, connected, def.localAnchorA, def.localAnchorB))
        return;
    const float axis = m_Suspension.m_Angle / kDegreesPerTurn * 2.0f * kPI;
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    def.enableMotor = m_UseMotor;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    b2LinearStiffness(def.stiffness, def.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio, body,
                      connected);
    CreateJoint(def);
}

void RegisterClass_WheelJoint2D()
{
    if (!Object::IsClassIDRegistered(AnchoredJoint2D::kClassID))
        RegisterClass_AnchoredJoint2D();
    Object::RegisterClass(WheelJoint2D::kClassID, AnchoredJoint2D::kClassID, "WheelJoint2D", sizeof(WheelJoint2D),
                          CreateObjectOfClass<WheelJoint2D>, false);
}
