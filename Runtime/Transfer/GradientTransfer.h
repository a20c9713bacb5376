// Transfer of gradients: "GradientNEW" holding the eight packed keys "key0" .. "key7"
// ("ColorRGBA"), the colour times "ctime0" .. "ctime7" and alpha times "atime0" .. "atime7"
// ("UInt16"), then "m_NumColorKeys" and "m_NumAlphaKeys" ("UInt8"), aligned to 4 bytes.
#pragma once

#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Transfer/SerializeTraits.h"

// Moves a gradient through any transfer kind by way of local arrays. The current fields are copied
// out, each is handed to the transfer by reference, and a reading transfer then stores the whole
// set back in one call. The order of the transfer calls is the order of the stored fields, so it
// must not change.
template <>
struct SerializeTraits<Gradient>
{
    static const char* GetTypeString() { return "GradientNEW"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    /// Eight keys, sixteen times and the two counts.
    static constexpr size_t kMinimumByteSize = 8 * 4 + 16 * 2 + 2;

    template <class TransferFunction>
    static void Transfer(Gradient& gradient, TransferFunction& transfer)
    {
        ColorRGBA32 keys[Gradient::kMaxKeys];
        uint16_t colorTimes[Gradient::kMaxKeys];
        uint16_t alphaTimes[Gradient::kMaxKeys];
        // The locals are filled even when reading, so a field that the transfer leaves untouched
        // keeps the gradient's present value.
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
        {
            keys[i] = gradient.GetKey(i);
            colorTimes[i] = gradient.GetColorTime(i);
            alphaTimes[i] = gradient.GetAlphaTime(i);
        }
        uint8_t colorCount = uint8_t(gradient.GetNumColorKeys());
        uint8_t alphaCount = uint8_t(gradient.GetNumAlphaKeys());

        // The name tables have eight entries each and are indexed up to kMaxKeys, so a larger
        // kMaxKeys needs more names here.
        static const char* const kKeyNames[] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
        static const char* const kColorTimeNames[] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                      "ctime4", "ctime5", "ctime6", "ctime7"};
        static const char* const kAlphaTimeNames[] = {"atime0", "atime1", "atime2", "atime3",
                                                      "atime4", "atime5", "atime6", "atime7"};
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            transfer.Transfer(keys[i], kKeyNames[i]);
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            transfer.Transfer(colorTimes[i], kColorTimeNames[i]);
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            transfer.Transfer(alphaTimes[i], kAlphaTimeNames[i]);
        transfer.Transfer(colorCount, "m_NumColorKeys");
        transfer.Transfer(alphaCount, "m_NumAlphaKeys");
        transfer.Align();
        // Decided at compile time, so transfers that do not read contain no call that changes the
        // gradient.
        if constexpr (TransferFunction::kIsReading)
            gradient.SetStoredFields(keys, colorTimes, alphaTimes, colorCount, alphaCount);
    }
};
