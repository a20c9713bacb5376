// 3D physics bindings. Every call converts its collider with ScriptingObjectToObjectRef (a null
// or destroyed collider raises the empty null-reference exception and the call returns at once);
// value types travel by reference.
#include "Runtime/Physics/PhysicsBindings.h"

#include "Platform/PhysX/NxMath.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshColliderBindings.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"

namespace {

/// Directions no longer than this give no hit.
const float kMinimumDirectionLength = 1e-5f;

/// The managed RaycastHit: the native fields with the collider as its wrapper.
struct ScriptingRaycastHit {
    // Managed code reads and writes this memory directly, so field order and types have to follow
    // the managed struct.
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;
    // Sits where the native struct holds its collider pointer, but refers to the managed wrapper,
    // so a hit cannot be copied over byte for byte.
    MonoObject* collider;
};
// Checks the size only: swapping point and normal would still compile, so the order must be kept
// by hand.
static_assert(sizeof(ScriptingRaycastHit) == sizeof(RaycastHit), "the managed hit mirrors the native one");

/// The managed Ray.
struct ScriptingRay {
    Vector3f origin;
    Vector3f direction;
};

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

// The wrapper is a separate argument because callers get it in different ways: a lookup, the
// calling object itself, or null when the reference is stored later through a write barrier.
void ToScripting(const RaycastHit& hit, ScriptingRaycastHit& out, MonoObject* collider)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = hit.uv;
    out.collider = collider;
}

// Physics.

MonoBoolean Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                   ScriptingRaycastHit* hitInfo, float distance, int layerMask)
{
    // Cleared before any early return, so a miss leaves a null collider; the other fields of
    // hitInfo are then not written.
    hitInfo->collider = nullptr;
    const float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Written as a negation so that a NaN direction also counts as a miss. It also keeps the
    // division below away from zero.
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return 0;
    RaycastHit hit;
    // The direction is normalised, so distance is measured in world units whatever the direction's
    // length: (0, 0, 4) casts along (0, 0, 1). A layerMask of -1 becomes a mask with all 32 bits
    // set.
    if (!manager->Raycast(NxRay(*origin, *direction / length), distance, hit, uint32_t(layerMask)))
        return 0;
    ToScripting(hit, *hitInfo, GetScriptingWrapperForObject(hit.collider));
    return 1;
}

MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance,
                                            int layerMask)
{
    MonoClass* elementClass = GetScriptingManager().GetCommonClasses().raycastHit;
    const float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // A direction that is too short, or a missing manager, gives an empty array and not null, so
    // scripts can loop over the result without a check.
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return mono_array_new(mono_domain_get(), elementClass, 0);
    const std::vector<RaycastHit>& hits =
        manager->RaycastAll(NxRay(*origin, *direction / length), distance, uint32_t(layerMask));
    // The wrappers are made first: the array's elements are written without further allocation.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // Fetched before the element's address is taken, so no wrapper call falls between taking
        // that raw address and the last store through it.
        MonoObject* collider = GetScriptingWrapperForObject(hits[i].collider);
        ScriptingRaycastHit* element = mono_array_addr(array, ScriptingRaycastHit, i);
        // The collider is written as null first and then stored through the barrier, because the
        // array lives on the managed heap and the collector must be told of references written
        // into it.
        ToScripting(hits[i], *element, nullptr);
        mono_gc_wbarrier_generic_store(&element->collider, collider);
    }
    return array;
}

// Collider.

Collider* SelfCollider(MonoObject* self) { return ScriptingObjectToObjectRef<Collider>(self); }

// A missing collider reads as disabled; the exception raised by the conversion is what the script
// sees.
MonoBoolean Collider_get_enabled(MonoObject* self)
{
    Collider* collider = SelfCollider(self);
    return collider != nullptr && collider->GetEnabled() ? 1 : 0;
}

void Collider_set_enabled(MonoObject* self, MonoBoolean value)
{
    if (Collider* collider = SelfCollider(self))
        collider->SetEnabled(value != 0);
}

void Collider_set_isTrigger(MonoObject* self, MonoBoolean value)
{
    if (Collider* collider = SelfCollider(self))
        collider->SetIsTrigger(value != 0);
}

// A null material becomes instance ID 0, an empty reference, which takes the material off the
// collider. The material is handed over by ID and is not resolved here.
void Collider_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    if (Collider* collider = SelfCollider(self))
        collider->SetMaterial(PPtr<PhysicMaterial>(material != nullptr ? GetInstanceIDFromScriptingWrapper(material) : 0));
}

void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    // When the conversion fails, *value keeps what the caller put there.
    if (Collider* collider = SelfCollider(self))
        *value = collider->GetBounds();
}

// Tests this one collider, without the physics manager and without a layer mask. The ray's
// direction is passed on as given, whereas the Physics calls normalise it first.
MonoBoolean Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* self, const ScriptingRay* ray,
                                                    ScriptingRaycastHit* hitInfo, float distance)
{
    hitInfo->collider = nullptr;
    Collider* collider = SelfCollider(self);
    if (collider == nullptr)
        return 0;
    RaycastHit hit;
    if (!collider->Raycast(NxRay(ray->origin, ray->direction), distance, hit))
        return 0;
    // A hit can only be on this collider, so the calling object serves as the wrapper and no
    // lookup is needed.
    ToScripting(hit, *hitInfo, self);
    return 1;
}

// BoxCollider.

BoxCollider* SelfBox(MonoObject* self) { return ScriptingObjectToObjectRef<BoxCollider>(self); }

// The four box accessors convert to BoxCollider, not Collider, and copy the vector through the
// pointer; with no box, nothing is read or written.
void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* box = SelfBox(self))
        *value = box->GetCenter();
}

void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* box = SelfBox(self))
        box->SetCenter(*value);
}

void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* box = SelfBox(self))
        *value = box->GetSize();
}

void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* box = SelfBox(self))
        box->SetSize(*value);
}

}  // namespace

// Mono finds these functions by the full managed name, so each string must match its class and
// method exactly. The casts drop the signatures: a parameter changed on one side only is not
// caught by the compiler and breaks the call at run time.
void RegisterPhysicsInternalCalls()
{
    if (!IsScriptingRuntimeRunning())
        return;
    RegisterMeshColliderInternalCalls();
    Add("OrvelEngine.BoxCollider::INTERNAL_get_center", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_get_center));
    Add("OrvelEngine.BoxCollider::INTERNAL_set_center", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_set_center));
    Add("OrvelEngine.BoxCollider::INTERNAL_get_size", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_get_size));
    Add("OrvelEngine.BoxCollider::INTERNAL_set_size", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_set_size));
    Add("OrvelEngine.Collider::get_enabled", reinterpret_cast<const void*>(&Collider_get_enabled));
    Add("OrvelEngine.Collider::set_enabled", reinterpret_cast<const void*>(&Collider_set_enabled));
    Add("OrvelEngine.Collider::set_isTrigger", reinterpret_cast<const void*>(&Collider_set_isTrigger));
    // Both properties share the material: no copy is made.
    Add("OrvelEngine.Collider::set_material", reinterpret_cast<const void*>(&Collider_set_sharedMaterial));
    // Registers the same function as set_material, so a change to Collider_set_sharedMaterial
    // affects both properties.
    Add("OrvelEngine.Collider::set_sharedMaterial", reinterpret_cast<const void*>(&Collider_set_sharedMaterial));
    Add("OrvelEngine.Collider::INTERNAL_get_bounds", reinterpret_cast<const void*>(&Collider_INTERNAL_get_bounds));
    Add("OrvelEngine.Collider::INTERNAL_CALL_Internal_Raycast",
        reinterpret_cast<const void*>(&Collider_INTERNAL_CALL_Internal_Raycast));
    Add("OrvelEngine.Physics::INTERNAL_CALL_Internal_Raycast",
        reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_Internal_Raycast));
    Add("OrvelEngine.Physics::INTERNAL_CALL_RaycastAll", reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_RaycastAll));
}
