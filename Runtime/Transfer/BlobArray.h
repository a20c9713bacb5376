// An array inside a relocatable record: an element count and an offset pointer to the elements,
// which lie in the blocks of the allocator that owns the record. Stored as a "vector" (a count,
// then the elements); reading allocates the elements from the transfer's allocator (a count of 0
// leaves the pointer null) and drops them when the transfer has none. Records holding such
// arrays are never copied, only placed, so the elements are never destroyed one by one.
#pragma once

#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"
#include "Runtime/Transfer/SerializeTraits.h"

#include <cstdint>
#include <new>
#include <vector>

template <class T>
struct BlobArray
{
    uint32_t count = 0;
    OffsetPtr<T> data;

    T* begin() const { return data.Get(); }
    T* end() const { return data.Get() + count; }
    T& operator[](uint32_t index) const { return data.Get()[index]; }
    bool empty() const { return count == 0; }

    /// `size` default elements from the allocator; false (the array empty) when it gives none.
    bool Allocate(plenwick::memory::Allocator& allocator, uint32_t size)
    {
        count = 0;
        data.Set(nullptr);
        if (size == 0)
            return true;
        void* memory = allocator.Allocate(uint32_t(sizeof(T)) * size, alignof(T));
        if (memory == nullptr)
            return false;
        T* elements = static_cast<T*>(memory);
        for (uint32_t i = 0; i < size; ++i)
            new (elements + i) T();
        data.Set(elements);
        count = size;
        return true;
    }
};

template <class T>
struct SerializeTraits<BlobArray<T>>
{
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool kIsBasicType = false;
    /// Relocatable records hold no object references.
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(BlobArray<T>& array, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsTypeTreeTransfer)
        {
            std::vector<T> layout;
            transfer.TransferSTLStyleArray(layout);
        }
        else if constexpr (TransferFunction::kIsWriting)
        {
            int32_t count = int32_t(array.count);
            transfer.TransferBasicData(count);
            if constexpr (SerializeTraits<T>::kIsBasicType)
            {
                if (array.count > 0)
                    transfer.GetCachedWriter().WriteDirect(array.begin(), size_t(array.count) * sizeof(T));
            }
            else
            {
                for (T& element : array)
                    SerializeTraits<T>::Transfer(element, transfer);
            }
        }
        else if constexpr (TransferFunction::kIsReading)
        {
            int32_t count = 0;
            transfer.TransferBasicData(count);
            if (!transfer.IsCountReadable(count, SerializeTraits<T>::kMinimumByteSize))
                count = 0;
            plenwick::memory::Allocator* allocator = transfer.GetAllocator();
            if (allocator == nullptr || !array.Allocate(*allocator, uint32_t(count)))
            {
                array.count = 0;
                array.data.Set(nullptr);
                T dropped{};
                for (int32_t i = 0; i < count; ++i)
                    SerializeTraits<T>::Transfer(dropped, transfer);
                return;
            }
            if constexpr (SerializeTraits<T>::kIsBasicType)
            {
                if (count > 0)
                    transfer.ReadDirect(array.begin(), size_t(count) * sizeof(T));
            }
            else
            {
                for (T& element : array)
                    SerializeTraits<T>::Transfer(element, transfer);
            }
        }
    }
};
