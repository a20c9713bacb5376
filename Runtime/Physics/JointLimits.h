// A pair of angle limits in degrees with their bounciness. In memory the six floats have the
// layout of the kit's limit pair (value, restitution, hardness for the lower limit, then for the
// upper one); the hardness values are not serialized and stay 0.
#pragma once

#include "Platform/PhysX/NxJointDesc.h"
#include "Runtime/Transfer/TransferFlags.h"

struct JointLimits {
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    /// The six floats as the kit's limit pair, unconverted.
    NxJointLimitPairDesc ToKit() const
    {
        NxJointLimitPairDesc pair;
        pair.low = {min, minBounce, minHardness};
        pair.high = {max, maxBounce, maxHardness};
        return pair;
    }

    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", kMetaSimpleEditorField);
        transfer.Transfer(max, "max", kMetaSimpleEditorField);
        transfer.Transfer(minBounce, "minBounce", kMetaSimpleEditorField);
        transfer.Transfer(maxBounce, "maxBounce", kMetaSimpleEditorField);
    }
};

static_assert(sizeof(JointLimits) == sizeof(NxJointLimitPairDesc), "the limits have the kit's layout");
