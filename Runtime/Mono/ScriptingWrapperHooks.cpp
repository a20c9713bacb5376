// Wrapper hooks over GC handles and the engine Object's native-pointer field, whose offset the
// runtime gives for the wrapper's class.
#include "Runtime/Mono/ScriptingWrapperHooks.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Objects/ScriptingObjectHooks.h"

namespace {

const char* const kNativePointerField = "m_NativeObject";

uint32_t NewPinnedHandle(void* managedObject)
{
    return mono_gchandle_new(static_cast<MonoObject*>(managedObject), 1);
}

void FreeHandle(uint32_t handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

void ClearNativePointer(void* managedObject)
{
    MonoObject* wrapper = static_cast<MonoObject*>(managedObject);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(wrapper), kNativePointerField);
    if (field == nullptr)
        return;
    void* none = nullptr;
    mono_field_set_value(wrapper, field, &none);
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
