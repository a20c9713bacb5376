// AsyncOperation binding: the managed wrapper's finalizer releases its operation.
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/WrapperHeldRecords.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/PreloadManager.h"

namespace {

// A wrapper gives its reference back once: after that it holds no operation, and a second call
// raises as a call on a null wrapper does.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    AsyncOperation* operation = TakeAsyncOperationOfScriptingObject(self);
    if (operation == nullptr) {
        RaiseNullException("GetRef");
        return;
    }
    TakeRecordHeldByWrapper(operation);
    operation->Release();
}

}  // namespace

void RegisterAsyncOperationBindings()
{
    AddScriptingInternalCall("OrvelEngine.AsyncOperation::InternalDestroy",
                             reinterpret_cast<const void*>(&AsyncOperation_InternalDestroy));
}
