// How a clip stores its curve records' parts: keys of the three value kinds, a curve with its
// stored wrap modes, and texts whose character arrays carry a meta flag.
#pragma once

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Transfer/AnimationCurveTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <cstdint>

/// "Keyframe": "time", "value", "inSlope", "outSlope" (float keys have their own traits).
template <class T>
struct SerializeTraits<KeyframeTpl<T>>
{
    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumByteSize = sizeof(KeyframeTpl<T>);
    template <class TransferFunction>
    static void Transfer(KeyframeTpl<T>& key, TransferFunction& transfer)
    {
        transfer.Transfer(key.time, "time");
        transfer.Transfer(key.value, "value");
        transfer.Transfer(key.inSlope, "inSlope");
        transfer.Transfer(key.outSlope, "outSlope");
    }
};

/// A curve as a clip stores it: "AnimationCurve" version 2 of "m_Curve", then "m_PreInfinity" and
/// "m_PostInfinity" as the curve's own modes (0 ping-pong, 1 loop, 2 clamp), all three with meta
/// flag 1. Reading replaces the keys and resets the evaluation cache.
template <class T>
struct StoredCurve {
    AnimationCurveTpl<T>& curve;

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        dynamic_array<KeyframeTpl<T>> keys(kMemDynamicArray);
        int32_t preInfinity = curve.GetStoredPreInfinity();
        int32_t postInfinity = curve.GetStoredPostInfinity();
        if constexpr (TransferFunction::kIsWriting)
            keys.assign(curve.GetKeys().begin(), curve.GetKeys().end());
        transfer.Transfer(keys, "m_Curve", kMetaFileIdentity);
        transfer.Transfer(preInfinity, "m_PreInfinity", kMetaFileIdentity);
        transfer.Transfer(postInfinity, "m_PostInfinity", kMetaFileIdentity);
        if constexpr (TransferFunction::kIsReading)
        {
            curve.Assign(keys.begin(), keys.end());
            curve.SetStoredPreInfinity(preInfinity);
            curve.SetStoredPostInfinity(postInfinity);
        }
    }
};

template <class TransferFunction, class T>
void TransferStoredCurve(TransferFunction& transfer, AnimationCurveTpl<T>& curve, const char* name)
{
    StoredCurve<T> stored{curve};
    transfer.Transfer(stored, name);
}

/// A string followed by an align, whose "Array" node carries `arrayMetaFlags` in a type tree.
template <class TransferFunction, class String>
void TransferFlaggedString(TransferFunction& transfer, String& text, const char* name, uint32_t arrayMetaFlags)
{
    if constexpr (TransferFunction::kIsTypeTreeTransfer)
    {
        transfer.BeginNode(name, "string", &text, kMetaNone);
        transfer.TransferSTLStyleArray(text, arrayMetaFlags);
        transfer.EndNode();
    }
    else
    {
        transfer.Transfer(text, name);
    }
    transfer.Align();
}
