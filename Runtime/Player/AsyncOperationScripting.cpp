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
    MonoClassField* field = GetNativePointerField();
    if (operation == nullptr || field == nullptr)
        return nullptr;
    ScriptingObjectPtr object = NewScriptingObject(mono_field_get_parent(field));
    if (object != nullptr) {
        mono_field_set_value(object, field, &operation);
        HoldRecordForWrapper(operation, [](void* held) { static_cast<AsyncOperation*>(held)->Release(); });
    }
    return object;
}

AsyncOperation* GetAsyncOperationOfScriptingObject(ScriptingObjectPtr object)
{
    MonoClassField* field = object != nullptr ? GetNativePointerField() : nullptr;
    AsyncOperation* operation = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &operation);
    return operation;
}
