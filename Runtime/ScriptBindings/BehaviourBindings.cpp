// Behaviour bindings: the enabled flag; a null or destroyed self raises the empty
// null-reference exception and the call returns at once.
#include "Runtime/ScriptBindings/BehaviourBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

MonoBoolean Behaviour_get_enabled(MonoObject* self)
{
    Behaviour* behaviour = ScriptingObjectToObjectRef<Behaviour>(self);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1 : 0;
}

void Behaviour_set_enabled(MonoObject* self, MonoBoolean enabled)
{
    if (Behaviour* behaviour = ScriptingObjectToObjectRef<Behaviour>(self))
        behaviour->SetEnabled(enabled != 0);
}

}  // namespace

void RegisterBehaviourBindings()
{
    Add("OrvelEngine.Behaviour::get_enabled", reinterpret_cast<const void*>(&Behaviour_get_enabled));
    Add("OrvelEngine.Behaviour::set_enabled", reinterpret_cast<const void*>(&Behaviour_set_enabled));
}
