// Collider bindings. Every call converts its collider with ScriptingObjectToObjectRef (a null or
// destroyed collider raises the empty null-reference exception and the call returns at once);
// value types travel by reference.
#include "Runtime/ScriptBindings/ColliderBindings.h"

#include "Platform/PhysX/NxMath.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/ScriptBindings/RaycastHitLayout.h"

namespace {

// The condition groups as (collider != nullptr && GetEnabled()) ? 1 : 0, so a collider that does
// not convert reads as disabled and GetEnabled is not called on null.
MonoBoolean Collider_get_enabled(MonoObject* self)
{
    Collider* collider = Self<Collider>(self);
    return collider != nullptr && collider->GetEnabled() ? 1 : 0;
}

void Collider_set_enabled(MonoObject* self, MonoBoolean value)
{
    if (Collider* collider = Self<Collider>(self))
        collider->SetEnabled(value != 0);
}

MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    Collider* collider = Self<Collider>(self);
    return collider != nullptr ? GetScriptingWrapperForObject(collider->GetRigidbody()) : nullptr;
}

void Collider_set_isTrigger(MonoObject* self, MonoBoolean value)
{
    if (Collider* collider = Self<Collider>(self))
        collider->SetIsTrigger(value != 0);
}

// Serves both set_material and set_sharedMaterial. A null material becomes instance ID 0 without a
// look into the wrapper; any other material is passed on by its ID, not as a resolved object.
void Collider_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    if (Collider* collider = Self<Collider>(self))
        collider->SetMaterial(PPtr<PhysicMaterial>(material != nullptr ? GetInstanceIDFromScriptingWrapper(material) : 0));
}

// The box is written straight into the caller's struct. When self does not convert, the struct is
// left as it was, so it holds no meaningful bounds then.
void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    if (Collider* collider = Self<Collider>(self))
        *value = collider->GetBounds();
}

// Tests the ray against this one collider. The result tells whether hitInfo was filled; apart from
// its cleared collider, a miss leaves the other fields as the caller passed them.
MonoBoolean Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* self, const Ray* ray,
                                                    ScriptingRaycastHit* hitInfo, float distance)
{
    // Cleared before the first early return, so that neither a failed conversion nor a miss can
    // leave the collider of an earlier cast in a reused struct.
    hitInfo->collider = nullptr;
    Collider* collider = Self<Collider>(self);
    if (collider == nullptr)
        return 0;
    RaycastHit hit;
    // Origin, direction and distance go on exactly as the script gave them; the direction is not
    // normalized here.
    if (!collider->Raycast(NxRay(ray->origin, ray->direction), distance, hit))
        return 0;
    // The managed self is passed along with the native hit, so this call needs no wrapper lookup
    // to name the collider that was struck.
    ToScripting(hit, *hitInfo, self);
    return 1;
}

}  // namespace

void RegisterColliderBindings()
{
    // Nothing is registered without a running runtime, so this has to be called after the runtime
    // has started.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.Collider::get_enabled", reinterpret_cast<const void*>(&Collider_get_enabled));
    Add("OrvelEngine.Collider::set_enabled", reinterpret_cast<const void*>(&Collider_set_enabled));
    Add("OrvelEngine.Collider::get_attachedRigidbody", reinterpret_cast<const void*>(&Collider_get_attachedRigidbody));
    Add("OrvelEngine.Collider::set_isTrigger", reinterpret_cast<const void*>(&Collider_set_isTrigger));
    // Both properties share the material: no copy is made.
    Add("OrvelEngine.Collider::set_material", reinterpret_cast<const void*>(&Collider_set_sharedMaterial));
    Add("OrvelEngine.Collider::set_sharedMaterial", reinterpret_cast<const void*>(&Collider_set_sharedMaterial));
    Add("OrvelEngine.Collider::INTERNAL_get_bounds", reinterpret_cast<const void*>(&Collider_INTERNAL_get_bounds));
    Add("OrvelEngine.Collider::INTERNAL_CALL_Internal_Raycast",
        reinterpret_cast<const void*>(&Collider_INTERNAL_CALL_Internal_Raycast));
}
