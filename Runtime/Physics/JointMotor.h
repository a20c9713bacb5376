// A velocity motor: target velocity in degrees per second, the largest force it may use, and free
// spin (an int used as a bool). Serialized as "JointMotor" in this order.
#pragma once

#include <cstdint>

#include "Runtime/Transfer/TransferFlags.h"

struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", kMetaSimpleEditorField);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", kMetaIntegerAsBoolean);
    }
};
