// A soft joint limit: the limit (degrees for turns, metres for distances), its bounciness, and the
// spring and damper that make it soft. In memory the four floats have the layout of the kit's soft
// limit (value, restitution, spring, damping). Serialized as "SoftJointLimit" in this order.
#pragma once

#include "Platform/PhysX/NxJointDesc.h"
#include "Runtime/Physics/JointUnits.h"
#include "Runtime/Transfer/TransferFlags.h"

struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    /// The kit's soft limit with the limit value given.
    NxJointLimitSoftDesc ToKit(float value) const { return NxJointLimitSoftDesc{value, bounciness, spring, damper}; }

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kMetaSimpleEditorField);
        transfer.Transfer(bounciness, "bounciness", kMetaSimpleEditorField);
        transfer.Transfer(spring, "spring", kMetaSimpleEditorField);
        transfer.Transfer(damper, "damper", kMetaSimpleEditorField);
    }
};

static_assert(sizeof(SoftJointLimit) == sizeof(NxJointLimitSoftDesc), "the limit has the kit's layout");

/// A twist pair in degrees as the kit's ordered pair in radians: when low is above high the two
/// limits are exchanged whole, each keeping its bounciness, spring and damper.
inline NxJointLimitSoftPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high)
{
    NxJointLimitSoftPairDesc pair;
    pair.low = low.ToKit(JointRadians(low.limit));
    pair.high = high.ToKit(JointRadians(high.limit));
    if (pair.low.value > pair.high.value)
    {
        const NxJointLimitSoftDesc lower = pair.high;
        pair.high = pair.low;
        pair.low = lower;
    }
    return pair;
}
