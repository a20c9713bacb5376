// Managed arrays of plain elements for the rendering bindings: new arrays copied from native
// elements, and the element pointer and length of an argument array (none for null).
#pragma once

#include <cstring>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingUtility.h"

/// A new managed array of `count` elements of the class, copied from `elements` (may be null
/// when count is 0).
template <class T>
MonoArray* NewPlainArray(MonoClass* elementClass, const T* elements, size_t count)
{
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    if (array != nullptr && count > 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(T)), elements, count * sizeof(T));
    return array;
}

/// The first element of a managed array, or null for a null or empty array.
template <class T>
const T* PlainArrayElements(MonoArray* array)
{
    return GetScriptingArraySizeOrZero(array) > 0 ? static_cast<const T*>(GetScriptingArrayElementAddress(array, 0, sizeof(T)))
                                                  : nullptr;
}

inline uint32_t PlainArrayLength(MonoArray* array) { return uint32_t(GetScriptingArraySizeOrZero(array)); }
