// A pointer stored as a signed offset from its own first byte, so that a block of structures
// pointing at each other can be copied anywhere and used in place. In memory it is one signed
// 64-bit distance kept in two 32-bit words (low word first, 4-byte alignment), so that the blob
// writer's running-platform form (offset, then the high word) reads back unchanged and targets
// anywhere in the address space resolve. No resolved address is cached.
#pragma once

#include "Runtime/Transfer/SerializeTraits.h"

#include <cstdint>
#include <cstring>

template <class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    bool IsNull() const { return Distance() == 0; }
    T* Get() const
    {
        const int64_t distance = Distance();
        if (distance == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + intptr_t(distance));
    }
    /// Points at `target` (null clears).
    void Set(T* target)
    {
        const int64_t distance =
            target ? int64_t(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this)) : 0;
        std::memcpy(m_Words, &distance, sizeof(distance));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    int64_t Distance() const
    {
        int64_t distance;
        std::memcpy(&distance, m_Words, sizeof(distance));
        return distance;
    }

    uint32_t m_Words[2] = {0, 0};
};

static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 4, "an offset pointer is two 32-bit words");

template <class T>
struct SerializeTraits<OffsetPtr<T>>
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(OffsetPtr<T>& data, TransferFunction& transfer)
    {
        transfer.TransferOffsetPtr(data);
    }
};
