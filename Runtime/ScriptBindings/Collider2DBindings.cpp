// Collider2D bindings. The calls convert their self with ScriptingObjectToObjectRef (a null or
// destroyed collider raises the empty null-reference exception and the call returns at once).
#include "Runtime/ScriptBindings/Collider2DBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// MonoBoolean arrives as a byte, so any nonzero value counts as true; a self that does not convert
// leaves the call without effect.
void Collider2D_set_isTrigger(MonoObject* self, MonoBoolean value)
{
    if (Collider2D* collider = Self<Collider2D>(self))
        collider->SetIsTrigger(value != 0);
}

// The body handed to the wrapper lookup is whatever the collider reports at this moment; nothing
// is cached between calls.
MonoObject* Collider2D_get_attachedRigidbody(MonoObject* self)
{
    Collider2D* collider = Self<Collider2D>(self);
    return collider != nullptr ? GetScriptingWrapperForObject(collider->GetAttachedRigidbody()) : nullptr;
}

// The material travels as an instance ID inside a PPtr, so this call does not resolve the material
// object itself.
void Collider2D_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    if (Collider2D* collider = Self<Collider2D>(self))
        collider->SetSharedMaterial(PPtr<PhysicsMaterial2D>(GetInstanceIDFromScriptingWrapper(material)));
}

}  // namespace

void RegisterCollider2DBindings()
{
    if (!IsScriptingRuntimeRunning())
        return;
    // The cast to a plain pointer drops the signature, so the compiler cannot compare a function
    // with its managed declaration: parameter order, widths and return type have to be kept equal
    // by hand.
    Add("OrvelEngine.Collider2D::set_isTrigger", reinterpret_cast<const void*>(&Collider2D_set_isTrigger));
    Add("OrvelEngine.Collider2D::get_attachedRigidbody", reinterpret_cast<const void*>(&Collider2D_get_attachedRigidbody));
    Add("OrvelEngine.Collider2D::set_sharedMaterial", reinterpret_cast<const void*>(&Collider2D_set_sharedMaterial));
}
