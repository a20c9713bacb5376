// Rigidbody bindings. Every call converts its rigidbody with ScriptingObjectToObjectRef (a null
// or destroyed body raises the empty null-reference exception and the call returns at once);
// managed booleans arrive as integers, any non-zero value true.
#include "Runtime/ScriptBindings/RigidbodyBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

void Rigidbody_set_useGravity(MonoObject* self, MonoBoolean value)
{
    if (Rigidbody* body = Self<Rigidbody>(self))
        body->SetUseGravity(value != 0);
}

void Rigidbody_set_isKinematic(MonoObject* self, MonoBoolean value)
{
    if (Rigidbody* body = Self<Rigidbody>(self))
        body->SetIsKinematic(value != 0);
}

}  // namespace

void RegisterRigidbodyBindings()
{
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.Rigidbody::set_useGravity", reinterpret_cast<const void*>(&Rigidbody_set_useGravity));
    Add("OrvelEngine.Rigidbody::set_isKinematic", reinterpret_cast<const void*>(&Rigidbody_set_isKinematic));
}
