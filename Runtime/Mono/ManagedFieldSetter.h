// Writing a named field of a managed object, as the records handed to scripts are filled.
#pragma once

#include "Runtime/Mono/MonoIncludes.h"

/// Copies value into the named field of object (of class klass); a class without it is left as is.
inline void SetManagedField(MonoObject* object, MonoClass* klass, const char* name, void* value)
{
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}
