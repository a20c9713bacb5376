// A typed reference to an engine object held as its instance ID. Dereferencing looks the ID up
// and, for an object that lives in a file, loads it on a miss. Main thread only, no lock; other
// threads use FindOrLoadObjectThreadSafe.
#pragma once

#include <cstdint>

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"

/// The object of an ID: null for 0, the mapped object, else the persistent manager's load
/// (which a negative ID never reaches).
inline Object* ResolveInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = InstanceIDMap::Lookup(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

template <class T>
class PPtr {
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    /// The object, or null when it is gone, cannot be loaded, or is not a T (a reference read
    /// from a damaged file may name an object of another class).
    operator T*() const
    {
        Object* object = ResolveInstanceID(m_InstanceID);
        if (object == nullptr || !object->IsDerivedFrom(T::GetClassIDStatic()))
            return nullptr;
        return static_cast<T*>(object);
    }
    T* operator->() const { return *this; }
    T& operator*() const { return *static_cast<T*>(*this); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }

private:
    int32_t m_InstanceID;
};

template <>
inline PPtr<Object>::operator Object*() const
{
    return ResolveInstanceID(m_InstanceID);
}
