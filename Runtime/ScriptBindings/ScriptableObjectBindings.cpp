// ScriptableObject bindings: script objects made by CreateInstance, or (with a warning) by new.
#include "Runtime/ScriptBindings/ScriptableObjectBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"

namespace {

// Passes both ways of creating a script object on to the scripting layer. One call takes a managed
// Type and returns the new object; the other receives an instance that already exists and returns
// nothing.
MonoObject* ScriptableObject_CreateInstanceFromType(MonoReflectionType* type)
{
    // The cast works because a managed Type is itself a managed object with the common object
    // header first.
    return CreateScriptableObjectFromType(reinterpret_cast<MonoObject*>(type));
}

void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectForInstance(self);
}

}  // namespace

void RegisterScriptableObjectBindings()
{
    AddScriptingInternalCall("OrvelEngine.ScriptableObject::CreateInstanceFromType",
                             reinterpret_cast<const void*>(&ScriptableObject_CreateInstanceFromType));
    AddScriptingInternalCall("OrvelEngine.ScriptableObject::Internal_CreateScriptableObject",
                             reinterpret_cast<const void*>(&ScriptableObject_Internal_CreateScriptableObject));
}
