// A pointer stored as a signed offset from its own first byte, so that a block of structures
// pointing at each other can be copied anywhere and used in place. In memory it is two words:
// the 32-bit offset and a reserved word, the form the blob writer produces for the running
// platform.
#pragma once

#include "Runtime/Transfer/SerializeTraits.h"

#include <cstdint>

template <class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    bool IsNull() const { return m_Offset == 0; }
    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + m_Offset);
    }
    /// Points at `target` (null clears); the target must lie within 2 GiB of this pointer.
    void Set(T* target)
    {
        m_Offset = target ? int32_t(reinterpret_cast<char*>(target) - reinterpret_cast<char*>(this)) : 0;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    int32_t m_Offset = 0;
    int32_t m_Reserved = 0;
};

static_assert(sizeof(OffsetPtr<int>) == 8, "an offset pointer is an offset and a reserved word");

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
