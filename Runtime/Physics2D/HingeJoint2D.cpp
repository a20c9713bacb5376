// The hinge joint: a revolute joint with optional limits and motor.
#include "Runtime/Physics2D/HingeJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"

// Builds the library's revolute joint from the component's motor, limits and anchors. Angles and
// motor speed are held in degrees and become radians only in Create. When Recreate replaces the
// joint, DestroyJoint first shows the old one to m_ReferenceAngle, and Create then asks the same
// member for the new joint's reference angle.
HingeJoint2D::HingeJoint2D(MemoryLabel label)
    : AnchoredJoint2D(label),
      m_UseMotor(false),
      m_UseLimits(false)
{
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.CheckConsistency();
    // Each limit is clamped by itself, so the lower may still exceed the upper; Create puts them
    // in order.
    m_AngleLimits.m_LowerAngle = ClampFinite(m_AngleLimits.m_LowerAngle, -kPhysics2DMaxValue, kPhysics2DMaxValue);
    m_AngleLimits.m_UpperAngle = ClampFinite(m_AngleLimits.m_UpperAngle, -kPhysics2DMaxValue, kPhysics2DMaxValue);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D();
}

void HingeJoint2D::DestroyJoint(bool rememberAngle)
{
    // Must come before the base call, which destroys the library joint this reads from.
    m_ReferenceAngle.Remember(rememberAngle, static_cast<b2RevoluteJoint*>(GetJoint()));
    Super::DestroyJoint(rememberAngle);
}

void HingeJoint2D::Create()
{
    b2RevoluteJointDef def;
    b2Body* body = nullptr;
    b2Body* connected = nullptr;
    if (!BeginDefinition(body, connected, def.localAnchorA, def.localAnchorB))
        return;
    def.referenceAngle = m_ReferenceAngle.ReferenceAngle(*body, *connected);
    def.enableLimit = m_UseLimits;
    // Limits entered the wrong way round are swapped for the library only: 90 and -45 become about
    // -0.785 and 1.571 radians, while the fields keep their values.
    def.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateJoint(def);
}

void RegisterClass_HingeJoint2D()
{
    if (!Object::IsClassIDRegistered(AnchoredJoint2D::kClassID))
        RegisterClass_AnchoredJoint2D();
    Object::RegisterClass(HingeJoint2D::kClassID, AnchoredJoint2D::kClassID, "HingeJoint2D", sizeof(HingeJoint2D),
                          CreateObjectOfClass<HingeJoint2D>, false);
}
