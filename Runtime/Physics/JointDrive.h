// A drive of a configurable joint: its mode (the kit's drive type bits: 1 toward the target
// position, 2 toward the target velocity), the spring and damper, and the largest force. In memory
// the four values have the layout of the kit's drive and pass to it unchanged. Serialized as
// "JointDrive", version 2, in this order.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxJointDesc.h"
#include "Runtime/Transfer/TransferFlags.h"

struct JointDrive {
    int mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 0.0f;

    NxJointDriveDesc ToKit() const
    {
        return NxJointDriveDesc{uint32_t(mode), positionSpring, positionDamper, maximumForce};
    }

    static const char* GetTypeString() { return "JointDrive"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", kMetaSimpleEditorField);
        transfer.Transfer(positionSpring, "positionSpring", kMetaSimpleEditorField);
        transfer.Transfer(positionDamper, "positionDamper", kMetaSimpleEditorField);
        transfer.Transfer(maximumForce, "maximumForce", kMetaSimpleEditorField);
    }
};

static_assert(sizeof(JointDrive) == sizeof(NxJointDriveDesc), "the drive has the kit's layout");
