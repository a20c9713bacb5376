// Coroutine binding: the managed Coroutine's finalizer releases its record.
#include "Runtime/ScriptBindings/CoroutineBindings.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace {

void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    // The release is called even for a null self, which is forwarded as a null record; otherwise
    // the record is read from the managed object, so this must run while that object's fields are
    // still readable.
    Coroutine::ReleaseFromManaged(self != nullptr ? GetCoroutineOfScriptingObject(self) : nullptr);
}

}  // namespace

void RegisterCoroutineBindings()
{
    AddScriptingInternalCall("OrvelEngine.Coroutine::ReleaseCoroutine",
                             reinterpret_cast<const void*>(&Coroutine_ReleaseCoroutine));
}
