// The managed AsyncOperation wrapper and the operation functions of coroutines, which reach the
// player's operations only through this table.
#include "Runtime/Player/AsyncOperationScripting.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/WrapperHeldRecords.h"
#include "Runtime/Player/PreloadManager.h"

namespace {

const char* const kNativePointerFieldName = "m_OperationHandle";

MonoClassField* GetNativePointerField()
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr;
    return klass != nullptr ? mono_class_get_field_from_name(klass, kNativePointerFieldName) : nullptr;
}

// The field as the object's own class has it: found without the scripting manager, which is gone
// by the time the wrappers still alive at shut-down are finalized. Null for objects of other classes.
MonoClassField* NativePointerFieldOf(ScriptingObjectPtr object)
{
    return object != nullptr ? mono_class_get_field_from_name(mono_object_get_class(object), kNativePointerFieldName)
                             : nullptr;
}

// Clearing goes through SetCompletionCallback so that no clean-up runs.
const CoroutineOperationFunctions kCoroutineOperationFunctions = {
    [](AsyncOperation* operation) { return operation->IsDone(); },
    [](AsyncOperation* operation) { return operation->HasCompletionCallback(); },
    [](AsyncOperation* operation, Object* target, void (*callback)(Object*, void*), void (*cleanup)(void*),
       void* userData) { operation->SetCompletionCallback(callback, target, userData, cleanup); },
    [](AsyncOperation* operation) { operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr); },
    [](AsyncOperation* operation) { operation->Retain(); },
    [](AsyncOperation* operation) { operation->Release(); },
};

}  // namespace

void InstallAsyncOperationScripting()
{
    SetCoroutineOperationFunctions(&kCoroutineOperationFunctions);
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    if (operation == nullptr)
        return nullptr;
    MonoClassField* field = GetNativePointerField();
    ScriptingObjectPtr object = field != nullptr ? NewScriptingObject(mono_field_get_parent(field)) : nullptr;
    if (object == nullptr) {
        // No wrapper holds the caller's reference: without this release the operation is never freed.
        operation->Release();
        return nullptr;
    }
    mono_field_set_value(object, field, &operation);
    HoldRecordForWrapper(operation, [](void* held) { static_cast<AsyncOperation*>(held)->Release(); });
    return object;
}

AsyncOperation* GetAsyncOperationOfScriptingObject(ScriptingObjectPtr object)
{
    MonoClassField* field = NativePointerFieldOf(object);
    AsyncOperation* operation = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &operation);
    return operation;
}

AsyncOperation* TakeAsyncOperationOfScriptingObject(ScriptingObjectPtr object)
{
    AsyncOperation* operation = GetAsyncOperationOfScriptingObject(object);
    if (operation != nullptr) {
        AsyncOperation* none = nullptr;
        mono_field_set_value(object, NativePointerFieldOf(object), &none);
    }
    return operation;
}
