// Wrapper hooks over GC handles and the engine Object's native-pointer field of the wrapper's class.
#include "Runtime/Mono/ScriptingWrapperHooks.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/ScriptingObjectHooks.h"

namespace {

uint32_t NewPinnedHandle(void* managedObject)
{
    return mono_gchandle_new(static_cast<MonoObject*>(managedObject), 1);
}

void FreeHandle(uint32_t handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

// Through the wrapper fields' table: a destroyed object costs no lookup by name.
void ClearNativePointer(void* managedObject)
{
    SetCachedPtrOfScriptingWrapper(static_cast<MonoObject*>(managedObject), nullptr);
}

}

void InstallScriptingWrapperHooks()
{
    ScriptingObjectHooks hooks;
    hooks.newPinnedHandle = NewPinnedHandle;
    hooks.freeHandle = FreeHandle;
    hooks.clearNativePointer = ClearNativePointer;
    SetScriptingObjectHooks(hooks);
}

void RemoveScriptingWrapperHooks()
{
    SetScriptingObjectHooks(ScriptingObjectHooks());
}
