// The hinge joint's revolute description: motor, limits and spring in radians, and the flags.
#include "Runtime/Physics/HingeJoint.h"

#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics/JointUnits.h"

namespace {
// Turns the hinge's stored degrees into the kit's revolute description. Create fills in the motor,
// limits and spring, with KitLimits clamping, converting and ordering the two angles, and then
// passes the result to the base class's shared creation steps. The stored settings are only read,
// so bad limits are corrected afresh, and reported again, at every creation.
const float kLimitRange = 360.0f;
const char* const kLimitsOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";
}  // namespace

HingeJoint::HingeJoint(MemoryLabel label)
    : Joint(label), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
{
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

NxJointLimitPairDesc HingeJoint::KitLimits() const
{
    NxJointLimitPairDesc pair = m_Limits.ToKit();
    for (NxJointLimitDesc* limit : {&pair.low, &pair.high})
    {
        // Checked while the value is still in degrees: -400 is reported and becomes -360, then
        // about -6.283 radians. Exactly 360 passes without an error.
        if (limit->value < -kLimitRange || limit->value > kLimitRange)
        {
            limit->value = limit->value < 0.0f ? -kLimitRange : kLimitRange;
            ErrorStringObject(kLimitsOutOfBounds, const_cast<HingeJoint*>(this));
        }
        limit->value = JointRadians(limit->value);
    }
    // Whole entries are swapped, so each angle keeps the other settings of its limit. A low of 90
    // and a high of -45 degrees come out as about -0.785 and 1.571.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

void HingeJoint::Create()
{
    NxRevoluteJointDesc desc;
    ReadKitJoint(desc);
    // Degrees per second become radians per second, so 180 gives about 3.14; the force is passed
    // on unconverted.
    desc.motor.velTarget = JointRadians(m_Motor.targetVelocity);
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = uint32_t(m_Motor.freeSpin);
    desc.limit = KitLimits();
    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = JointRadians(m_Spring.targetPosition);
    // Motor, limits and spring are filled in even when switched off; these bits alone carry the
    // three switches. The plain assignment drops any flag set in desc before.
    desc.flags = (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0) | (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0) |
                 (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0);
    FinishJointDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
}

void HingeJoint::ApplyAxes(int mask)
{
    ApplyAxesTo<NxRevoluteJointDesc>(mask);
}

void HingeJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionTo<NxRevoluteJointDesc>(enable);
}

void RegisterClass_HingeJoint()
{
    if (!Object::IsClassIDRegistered(Joint::kClassID))
        RegisterClass_Joint();
    Object::RegisterClass(HingeJoint::kClassID, Joint::kClassID, "HingeJoint", sizeof(HingeJoint),
                          CreateObjectOfClass<HingeJoint>, false);
}
