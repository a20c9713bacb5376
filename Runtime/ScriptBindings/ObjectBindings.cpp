// Object bindings.
#include "Runtime/ScriptBindings/ObjectBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/LevelLoading.h"

namespace {

// A null or destroyed object is ignored.
void Object_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject<Object>(target))
        DontDestroyOnLoad(object);
}

}  // namespace

void RegisterObjectBindings()
{
    AddScriptingInternalCall("OrvelEngine.Object::DontDestroyOnLoad", reinterpret_cast<const void*>(&Object_DontDestroyOnLoad));
}
