// A spring: strength, damper and the position it pulls toward (a hinge's target angle in degrees,
// a wheel's suspension target). Serialized as "JointSpring" in this order.
#pragma once

#include "Runtime/Transfer/TransferFlags.h"

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", kMetaSimpleEditorField);
        transfer.Transfer(damper, "damper", kMetaSimpleEditorField);
        transfer.Transfer(targetPosition, "targetPosition", kMetaSimpleEditorField);
    }
};
