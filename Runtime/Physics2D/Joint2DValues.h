// The serialized value groups of the 2D joints: motor, angle and translation limits, and the
// wheel's suspension. Angles are degrees, speeds degrees (or units) per second.
#pragma once

#include "Runtime/Physics2D/Physics2DLimits.h"

/// The distance of a new distance or spring joint, and the shortest one a joint keeps.
inline constexpr float kJoint2DDefaultDistance = 1.0f;
inline constexpr float kJoint2DMinimumDistance = 0.005f;

struct JointMotor2D {
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;

    /// The speed within plus or minus 1000000, the force within 0 .. 1000000.
    void CheckConsistency()
    {
        m_MotorSpeed = ClampFinite(m_MotorSpeed, -kPhysics2DMaxValue, kPhysics2DMaxValue);
        m_MaximumMotorForce = ClampFinite(m_MaximumMotorForce, 0.0f, kPhysics2DMaxValue);
    }

    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

struct JointAngleLimits2D {
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;

    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(m_UpperAngle, "m_UpperAngle");
    }
};

struct JointTranslationLimits2D {
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;

    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
        transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
    }
};

struct JointSuspension2D {
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    /// The suspension axis, degrees from the body's x axis.
    float m_Angle = 90.0f;

    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
        transfer.Transfer(m_Angle, "m_Angle");
    }
};
