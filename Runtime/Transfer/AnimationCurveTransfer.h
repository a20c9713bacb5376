// Transfer of float curves: "AnimationCurve" holding "m_Curve" (a vector of "Keyframe": "time",
// "value", "inSlope", "outSlope"), then "m_PreInfinity" and "m_PostInfinity" as the script-facing
// wrap modes (2 repeat, 4 ping-pong, 8 clamp).
#pragma once

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Transfer/SerializeTraits.h"

template <>
struct SerializeTraits<Keyframe>
{
    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Readers multiply this by the stored count to refuse counts that cannot fit. It must not
    // exceed what one key takes in the stream, or valid curves would be refused.
    static constexpr size_t kMinimumByteSize = sizeof(Keyframe);
    template <class TransferFunction>
    static void Transfer(Keyframe& key, TransferFunction& transfer)
    {
        // The binary transfers ignore the names, so the order of these four calls is the stored
        // layout.
        transfer.Transfer(key.time, "time");
        transfer.Transfer(key.value, "value");
        transfer.Transfer(key.inSlope, "inSlope");
        transfer.Transfer(key.outSlope, "outSlope");
    }
};

template <>
struct SerializeTraits<AnimationCurve>
{
    static const char* GetTypeString() { return "AnimationCurve"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The size of an empty curve: a 4-byte key count and two 4-byte wrap modes.
    static constexpr size_t kMinimumByteSize = 12;
    template <class TransferFunction>
    static void Transfer(AnimationCurve& curve, TransferFunction& transfer)
    {
        // The curve goes through local copies. Only a writing transfer fills the keys first, so a
        // reading one starts from an empty array.
        dynamic_array<Keyframe> keys;
        int preInfinity = curve.GetPreInfinity();
        int postInfinity = curve.GetPostInfinity();
        if constexpr (TransferFunction::kIsWriting)
            keys.assign(curve.GetKeys().begin(), curve.GetKeys().end());
        transfer.Transfer(keys, "m_Curve");
        transfer.Transfer(preInfinity, "m_PreInfinity");
        transfer.Transfer(postInfinity, "m_PostInfinity");
        // Only a reading transfer puts the locals back into the curve; any other leaves it
        // untouched.
        if constexpr (TransferFunction::kIsReading)
        {
            curve.Assign(keys.begin(), keys.end());
            curve.SetPreInfinity(preInfinity);
            curve.SetPostInfinity(postInfinity);
        }
    }
};
