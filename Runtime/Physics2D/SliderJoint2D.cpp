// The slider joint: a prismatic joint along the angle's axis with optional limits and motor.
#include "Runtime/Physics2D/SliderJoint2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"

SliderJoint2D::SliderJoint2D(MemoryLabel label)
    : AnchoredJoint2D(label),
      m_Angle(0.0f),
      m_UseMotor(false),
      m_UseLimits(false)
{
}

IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.CheckConsistency();
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.m_LowerTranslation = ClampFinite(limits.m_LowerTranslation, -kPhysics2DMaxValue, kPhysics2DMaxValue);
    limits.m_UpperTranslation = ClampFinite(limits.m_UpperTranslation, -kPhysics2DMaxValue, kPhysics2DMaxValue);
    limits.m_UpperTranslation = std::max(limits.m_UpperTranslation, limits.m_LowerTranslation);
    m_Angle = ClampFinite(m_Angle, -kPhysics2DMaxValue, kPhysics2DMaxValue);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::DestroyJoint(bool rememberAngle)
{
    m_ReferenceAngle.Remember(rememberAngle, static_cast<b2PrismaticJoint*>(GetJoint()));
    Super::DestroyJoint(rememberAngle);
}

void SliderJoint2D::Create()
{
    b2PrismaticJointDef def;
    b2Body* body = nullptr;
    b2Body* connected = nullptr;
    if (!BeginDefinition(body, connected, def.localAnchorA, def.localAnchorB))
        return;
    const float axis = m_Angle * kDegreesToRadians;
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    def.referenceAngle = m_ReferenceAngle.ReferenceAngle(*body, *connected);
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = m_TranslationLimits.m_LowerTranslation;
    def.upperTranslation = m_TranslationLimits.m_UpperTranslation;
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    CreateJoint(def);
}

void RegisterClass_SliderJoint2D()
{
    if (!Object::IsClassIDRegistered(AnchoredJoint2D::kClassID))
        RegisterClass_AnchoredJoint2D();
    Object::RegisterClass(SliderJoint2D::kClassID, AnchoredJoint2D::kClassID, "SliderJoint2D", sizeof(SliderJoint2D),
                          CreateObjectOfClass<SliderJoint2D>, false);
}
