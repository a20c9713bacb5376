// A reference inside the object model (a game object's component entries, a component's game
// object) that is resolved on first use and cached in place: one word holding either the
// object's address, or, with bit 0 set, its instance ID not yet looked up. Instance IDs are
// even and objects are at least 16-byte aligned, so bit 0 tells the two apart; the word is
// pointer-sized so both fit on 64-bit machines. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Objects/PPtr.h"

template <class T>
class CachedPPtr {
public:
    CachedPPtr() : m_Word(0) {}

    void SetPointer(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    /// ID 0 stores null.
    void SetUnresolvedInstanceID(int32_t instanceID)
    {
        m_Word = instanceID == 0 ? 0 : (uintptr_t(intptr_t(instanceID)) | 1);
    }

    bool IsNull() const { return m_Word == 0; }
    bool IsResolved() const { return (m_Word & 1) == 0; }
    /// The object's ID, read from the object or from the unresolved word; 0 for null.
    int32_t GetInstanceID() const
    {
        if (!IsResolved())
            return int32_t(intptr_t(m_Word & ~uintptr_t(1)));
        T* object = reinterpret_cast<T*>(m_Word);
        return object != nullptr ? object->GetInstanceID() : 0;
    }
    /// The object, looking the ID up (and loading it) on first use and storing the result in
    /// place. An ID whose object is gone, cannot be loaded or is not a T becomes null.
    T* Resolve() const
    {
        if (!IsResolved())
            m_Word = reinterpret_cast<uintptr_t>(static_cast<T*>(PPtr<T>(GetInstanceID())));
        return reinterpret_cast<T*>(m_Word);
    }
    /// The cached address; null while unresolved.
    T* GetResolvedPointer() const { return IsResolved() ? reinterpret_cast<T*>(m_Word) : nullptr; }
    uintptr_t GetWord() const { return m_Word; }

private:
    mutable uintptr_t m_Word;
};
