// What the bindings files share: registering an internal call, the engine object a call is
// made on, and the wrappers and strings handed back and forth.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrapper.h"

/// Registers the function as the internal call `name` ("Namespace.Class::Method").
template <class Function>
void Add(const char* name, Function* function)
{
    AddScriptingInternalCall(name, reinterpret_cast<const void*>(function));
}

/// The live T behind the managed object a call is made on; null, with the empty
/// NullReferenceException raised, for a null or destroyed object or one of another class.
template <class T>
T* Self(ScriptingObjectPtr self)
{
    return ScriptingObjectToObjectRef<T>(self);
}

/// The object's wrapper (null for null).
inline ScriptingObjectPtr Wrap(Object* object) { return GetScriptingWrapperForObject(object); }

inline EngineString ToUtf8(ScriptingStringPtr text) { return ConvertScriptingStringToUtf8(text); }
