// The fixed joint (class 138): the kit's six-degree-of-freedom joint with every motion locked,
// holding the relative pose the bodies had when its frames were set up. Its anchor, axis and
// automatic flag keep their defaults and are not stored.
#pragma once

#include "Runtime/Physics/Joint.h"

class FixedJoint : public Joint {
public:
    typedef Joint Super;
    enum { kClassID = 138 };

    explicit FixedJoint(MemoryLabel label) : Joint(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_ConnectedBody", then the shared tail.
    DECLARE_OBJECT_SERIALIZE()

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAxes(int mask) override;
};

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    TransferJointHead(transfer, false, false);
    TransferJointTail(transfer);
}

void RegisterClass_FixedJoint();
