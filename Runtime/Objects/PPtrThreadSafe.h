// A typed reference resolved from any thread, for code that also runs on the loading thread: a
// PPtr's own dereference is for the main thread alone.
#pragma once

#include "Runtime/Objects/PPtr.h"

/// The reference's object through FindOrLoadObjectThreadSafe: on the loading thread an object read
/// but not yet integrated is found in the activation queue and stays there. Null when it is gone,
/// cannot be loaded or is not a T.
template <class T>
T* FindOrLoadThreadSafe(const PPtr<T>& reference)
{
    Object* object = FindOrLoadObjectThreadSafe(reference.GetInstanceID());
    if (object == nullptr || !object->IsDerivedFrom(T::GetClassIDStatic()))
        return nullptr;
    return static_cast<T*>(object);
}
