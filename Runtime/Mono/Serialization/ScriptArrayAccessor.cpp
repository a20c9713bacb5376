// The (array, count) view of array and list fields.
#include "Runtime/Mono/Serialization/ScriptArrayAccessor.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"

// Resolves an array or list field to the addresses of its array reference and, for a list, its
// count; Get and Put then work through these addresses. The array slot is set only once the
// container is usable, so a null slot is the one sign of "no container" that both test.
ScriptArrayAccessor::ScriptArrayAccessor(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    m_ElementClass = command.elementClass != nullptr ? command.elementClass : GetArrayOrListElementClass(command.fieldClass);
    m_IsArray = !IsGenericListClass(command.fieldClass);
    void* fieldSlot = GetScriptFieldAddress(command, context);
    if (fieldSlot == nullptr)
        return;
    if (m_IsArray)
    {
        m_ArraySlot = fieldSlot;
        return;
    }
    ScriptingFieldPtr itemsField = GetGenericListItemsField(command.fieldClass);
    ScriptingFieldPtr sizeField = mono_class_get_field_from_name(command.fieldClass, kGenericListSizeFieldName);
    if (itemsField == nullptr || sizeField == nullptr)
        return;
    m_ListSlot = fieldSlot;
    m_List = GetOrCreateFieldObject(command.field, context.data, !context.boxed, false);
    if (m_List == nullptr)
        return;
    char* list = reinterpret_cast<char*>(m_List);
    // Field offsets of a class count from the start of the object, header included, so they are
    // added to the object pointer directly.
    m_ArraySlot = list + mono_field_get_offset(itemsField);
    m_ListCount = reinterpret_cast<int32_t*>(list + mono_field_get_offset(sizeField));
}

ScriptArrayPair ScriptArrayAccessor::Get() const
{
    ScriptArrayPair pair;
    if (m_ArraySlot == nullptr)
        return pair;
    pair.array = *static_cast<ScriptingArrayPtr*>(m_ArraySlot);
    if (pair.array == nullptr)
        return pair;
    // A list's backing array may be longer than its contents, such as 3 items in an array of 4.
    pair.count = m_IsArray ? GetScriptingArraySize(pair.array) : *m_ListCount;
    return pair;
}

void ScriptArrayAccessor::Put(const ScriptArrayPair& pair)
{
    if (m_ArraySlot == nullptr)
        return;
    // Stores of references into managed memory must go through the collector's write barrier.
    mono_gc_wbarrier_generic_store(m_ArraySlot, reinterpret_cast<MonoObject*>(pair.array));
    if (m_IsArray)
        return;
    *m_ListCount = pair.count < 0 ? 0 : pair.count;
    mono_gc_wbarrier_generic_store(m_ListSlot, m_List);
}
