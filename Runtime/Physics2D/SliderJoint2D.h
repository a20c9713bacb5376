// A 2D joint that lets the bodies slide along one axis without turning (class 234), optionally
// within translation limits and driven by a motor. Rebuilds keep the reference angle of the first
// build.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2DValues.h"

enum { kSliderJoint2DClassID = 234 };

class SliderJoint2D : public AnchoredJoint2D {
public:
    typedef AnchoredJoint2D Super;
    enum { kClassID = kSliderJoint2DClassID };

    explicit SliderJoint2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Motor, limits (upper at least lower) and angle kept in range.
    void CheckConsistency() override;
    void Reset() override;
    /// Version 2: "m_Angle", "m_UseMotor", aligned, "m_Motor", "m_UseLimits", aligned,
    /// "m_TranslationLimits".
    DECLARE_OBJECT_SERIALIZE()

    void Create() override;
    void DestroyJoint(bool rememberAngle) override;

    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees) { m_Angle = degrees; }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor) { m_Motor = motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetLimits(const JointTranslationLimits2D& limits) { m_TranslationLimits = limits; }

private:
    float m_Angle;
    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointTranslationLimits2D m_TranslationLimits;
    RememberedReferenceAngle2D m_ReferenceAngle;
};

template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}

void RegisterClass_SliderJoint2D();
