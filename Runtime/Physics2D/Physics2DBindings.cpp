// 2D physics bindings. The collider calls convert their self with ScriptingObjectToObjectRef (a
// null or destroyed collider raises the empty null-reference exception and the call returns at
// once); value types travel by reference.
#include "Runtime/Physics2D/Physics2DBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {

/// The managed RaycastHit2D: the native fields with the collider as its wrapper.
struct ScriptingRaycastHit2D {
    // Fields are laid out as the elements of the managed results array, which the ray call writes
    // in place; the order here must match the managed struct.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    MonoObject* collider;
};
// Compares the total size only, so a reordering of fields of equal size would still compile.
static_assert(sizeof(ScriptingRaycastHit2D) == sizeof(RaycastHit2D), "the managed hit mirrors the native one");

/// The managed Ray.
struct ScriptingRay {
    Vector3f origin;
    Vector3f direction;
};

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

// Physics2D.

int Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(const ScriptingRay* ray, MonoArray* results, float distance,
                                                       int layerMask)
{
    // The managed array's length is the hit limit; the call never grows the array. Without room or
    // without a manager the ray is not read and the result is 0.
    const int capacity = GetScriptingArraySizeOrZero(results);
    Physics2DManager* manager = GetPhysics2DManager();
    if (capacity == 0 || manager == nullptr)
        return 0;
    // The query fills a native buffer first because its hits hold native colliders, which must
    // become managed wrappers before they can go into the array.
    dynamic_array<RaycastHit2D> hits(size_t(capacity), kMemTempAlloc);
    const int count =
        manager->GetRayIntersectionNonAlloc(ray->origin, ray->direction, distance, layerMask, hits.data(), capacity);
    // The wrappers are made first: the array's elements are written without further allocation.
    for (int i = 0; i < count; ++i)
    {
        // Making a wrapper can allocate managed memory, so it comes before the raw address of this
        // element is taken.
        MonoObject* collider = GetScriptingWrapperForObject(hits[size_t(i)].collider);
        ScriptingRaycastHit2D* element = mono_array_addr(results, ScriptingRaycastHit2D, i);
        element->centroid = hits[size_t(i)].centroid;
        element->point = hits[size_t(i)].point;
        element->normal = hits[size_t(i)].normal;
        element->distance = hits[size_t(i)].distance;
        element->fraction = hits[size_t(i)].fraction;
        // A reference stored into a managed object needs the write barrier, or a generational
        // collector could miss it. The plain value fields above need none.
        mono_gc_wbarrier_generic_store(&element->collider, collider);
    }
    // Elements from count on keep whatever the caller had in them; scripts must read only the
    // first count entries.
    return count;
}

// Collider2D.

Collider2D* SelfCollider(MonoObject* self) { return ScriptingObjectToObjectRef<Collider2D>(self); }

void Collider2D_set_isTrigger(MonoObject* self, MonoBoolean value)
{
    if (Collider2D* collider = SelfCollider(self))
        collider->SetIsTrigger(value != 0);
}

MonoObject* Collider2D_get_attachedRigidbody(MonoObject* self)
{
    Collider2D* collider = SelfCollider(self);
    return collider != nullptr ? GetScriptingWrapperForObject(collider->GetAttachedRigidbody()) : nullptr;
}

void Collider2D_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    // The material is handed over by instance ID through a PPtr, not as a resolved native pointer.
    if (Collider2D* collider = SelfCollider(self))
        collider->SetSharedMaterial(PPtr<PhysicsMaterial2D>(GetInstanceIDFromScriptingWrapper(material)));
}

// PolygonCollider2D.

void PolygonCollider2D_SetPath(MonoObject* self, int index, MonoArray* points)
{
    PolygonCollider2D* polygon = ScriptingObjectToObjectRef<PolygonCollider2D>(self);
    if (polygon == nullptr)
        return;
    // Checked before the points are looked at, so a negative index never reaches SetPath.
    if (index < 0)
    {
        RaiseArgumentException("Path %d does not exist; negative path index is invalid.", index);
        return;
    }
    const int count = GetScriptingArraySizeOrZero(points);
    // Element 0 exists only in an array that has elements; otherwise the path is set from a null
    // pointer with count 0. The managed elements are read directly as consecutive Vector2f values.
    const Vector2f* first =
        count > 0 ? static_cast<const Vector2f*>(GetScriptingArrayElementAddress(points, 0, sizeof(Vector2f))) : nullptr;
    // An index past the paths logs and changes nothing; the collider is rebuilt either way.
    polygon->SetPath(index, first, count);
}

}  // namespace

// Does nothing without a running scripting runtime, since there would be nowhere to add the calls.
void RegisterPhysics2DInternalCalls()
{
    if (!IsScriptingRuntimeRunning())
        return;
    // Each name pairs a managed class and method with its native function, and the parameter lists
    // must agree on both sides. Instance methods receive their object as the first parameter; this
    // static one starts with its own arguments.
    Add("OrvelEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
        reinterpret_cast<const void*>(&Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc));
    Add("OrvelEngine.Collider2D::set_isTrigger", reinterpret_cast<const void*>(&Collider2D_set_isTrigger));
    Add("OrvelEngine.Collider2D::get_attachedRigidbody", reinterpret_cast<const void*>(&Collider2D_get_attachedRigidbody));
    Add("OrvelEngine.Collider2D::set_sharedMaterial", reinterpret_cast<const void*>(&Collider2D_set_sharedMaterial));
    Add("OrvelEngine.PolygonCollider2D::SetPath", reinterpret_cast<const void*>(&PolygonCollider2D_SetPath));
}
