// The spring joint (class 145): the kit's distance joint. The distance between the two anchors
// stays within a range, outside which a spring and damper pull it back.
#pragma once

#include "Runtime/Physics/Joint.h"

class SpringJoint : public Joint {
public:
    typedef Joint Super;
    enum { kClassID = 145 };

    explicit SpringJoint(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The shared head without "m_Axis", "m_Spring", "m_Damper", "m_MinDistance",
    /// "m_MaxDistance", the shared tail.
    DECLARE_OBJECT_SERIALIZE()

    /// The joint's reset, then distances 0..0.5, spring 2, damper 0.2.
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAxes(int mask) override;

    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }
    /// The values reach the kit at the next creation; none is checked.
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    void SetSpring(float spring) { m_Spring = spring; }
    void SetDamper(float damper) { m_Damper = damper; }

private:
    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
};

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    TransferJointHead(transfer, true, false);
    transfer.Transfer(m_Spring, "m_Spring", kMetaSimpleEditorField);
    transfer.Transfer(m_Damper, "m_Damper", kMetaSimpleEditorField);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kMetaSimpleEditorField);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kMetaSimpleEditorField);
    TransferJointTail(transfer);
}

void RegisterClass_SpringJoint();
