// Access to a script field of type T[] or List<T> as one (array, count) pair, so that arrays and
// lists share one stream layout and one converter per element kind. A list's count and backing
// array are read and written in place; no other field of the list is touched.
#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

class ScriptArrayAccessor {
public:
    /// For a list field that holds null a new list object is made (parameterless constructor) but
    /// stored only by Put.
    ScriptArrayAccessor(const ScriptFieldCommand& command, const ScriptFieldContext& context);

    /// (null, -1) for a null array, and when there is no container to read from.
    ScriptArrayPair Get() const;
    /// Stores the array (for a list: into its backing field, then the count, then the list object
    /// into the owner's field). Without a container nothing is stored.
    void Put(const ScriptArrayPair& pair);

    bool IsArray() const { return m_IsArray; }
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }

private:
    bool m_IsArray = true;
    /// Where the array reference lies: in the enclosing data for T[], in the list object for List<T>.
    void* m_ArraySlot = nullptr;
    /// List<T> only: the list object, its count and the owner's field holding it.
    ScriptingObjectPtr m_List = nullptr;
    int32_t* m_ListCount = nullptr;
    void* m_ListSlot = nullptr;
    ScriptingClassPtr m_ElementClass = nullptr;
};
