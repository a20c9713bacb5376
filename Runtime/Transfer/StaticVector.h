// A fixed-capacity array inside a relocatable record, stored as a "staticvector": a count (always
// the capacity when written), then the elements. A stored count above the capacity keeps the
// first values and skips the rest with an error; a smaller one leaves the remaining elements as
// they were.
#pragma once

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Transfer/BlobTransfer.h"
#include "Runtime/Transfer/SerializeTraits.h"

#include <cstdint>
#include <vector>

template <class T, uint32_t Capacity>
struct StaticVector
{
    static constexpr uint32_t kCapacity = Capacity;
    T data[Capacity];

    T* begin() { return data; }
    T* end() { return data + Capacity; }
    const T* begin() const { return data; }
    const T* end() const { return data + Capacity; }
    T& operator[](uint32_t index) { return data[index]; }
    const T& operator[](uint32_t index) const { return data[index]; }
    static constexpr uint32_t size() { return Capacity; }
};

template <class T, uint32_t Capacity>
struct SerializeTraits<StaticVector<T, Capacity>>
{
    static const char* GetTypeString() { return "staticvector"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(StaticVector<T, Capacity>& array, TransferFunction& transfer)
    {
        if constexpr (IsBlobTransfer<TransferFunction>::value)
        {
            // In memory the array is its elements alone.
            for (T& element : array)
                transfer.Transfer(element, "data");
        }
        else if constexpr (TransferFunction::kIsTypeTreeTransfer)
        {
            std::vector<T> layout;
            transfer.TransferSTLStyleArray(layout);
        }
        else if constexpr (TransferFunction::kIsWriting)
        {
            int32_t count = int32_t(Capacity);
            transfer.TransferBasicData(count);
            for (T& element : array)
                SerializeTraits<T>::Transfer(element, transfer);
        }
        else if constexpr (TransferFunction::kIsReading)
        {
            int32_t count = 0;
            transfer.TransferBasicData(count);
            if (!transfer.IsCountReadable(count, SerializeTraits<T>::kMinimumByteSize))
                return;
            const uint32_t stored = uint32_t(count) < Capacity ? uint32_t(count) : Capacity;
            for (uint32_t i = 0; i < stored; ++i)
                SerializeTraits<T>::Transfer(array.data[i], transfer);
            if (uint32_t(count) > Capacity)
            {
                ErrorString(FormatString("A stored fixed-size array holds %d values where %u fit; the rest are skipped.",
                                         int(count), unsigned(Capacity))
                                .c_str());
                T surplus{};
                for (uint32_t i = Capacity; i < uint32_t(count); ++i)
                    SerializeTraits<T>::Transfer(surplus, transfer);
            }
        }
        else
        {
            for (T& element : array)
                SerializeTraits<T>::Transfer(element, transfer);
        }
    }
};
