// AsyncOperation binding: the managed wrapper's finalizer releases its operation.
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/WrapperHeldRecords.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/PreloadManager.h"

namespace {

void AsyncOperation_InternalDestroy(MonoObject* self)
{
    if (AsyncOperation* operation = GetAsyncOperationOfScriptingObject(self)) {
        TakeRecordHeldByWrapper(operation);
        operation->Release();
    }
}

}  // namespace

void RegisterAsyncOperationBindings()
{
    AddScriptingInternalCall("OrvelEngine.AsyncOperation::InternalDestroy",
                             reinterpret_cast<const void*>(&AsyncOperation_InternalDestroy));
}
