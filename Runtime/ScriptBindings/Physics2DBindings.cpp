// Physics2D bindings: ray queries against the 2D world; value types travel by reference.
#include "Runtime/ScriptBindings/Physics2DBindings.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

/// The managed RaycastHit2D: the native fields with the collider as its wrapper.
struct ScriptingRaycastHit2D {
    // Scripts read these bytes as their own struct, so the order and types of the fields are part
    // of the contract with the managed side.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    MonoObject* collider;
};
// Compares sizes only: two swapped fields of the same size would still pass, so the order has to
// be kept by hand.
static_assert(sizeof(ScriptingRaycastHit2D) == sizeof(RaycastHit2D), "the managed hit mirrors the native one");

// Fills the script's own array from the front and returns the number of hits written. Elements
// from that number on keep their old contents, so the caller must read no further than the count.
int Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(const Ray* ray, MonoArray* results, float distance,
                                                       int layerMask)
{
    const int capacity = GetScriptingArraySizeOrZero(results);
    Physics2DManager* manager = GetPhysics2DManager();
    if (capacity == 0 || manager == nullptr)
        return 0;
    // The query writes native hits, whose colliders are not yet managed objects, so they land in a
    // temporary buffer first. It has one slot per array element, and the same capacity limits the
    // query.
    dynamic_array<RaycastHit2D> hits(size_t(capacity), kMemTempAlloc);
    const int count =
        manager->GetRayIntersectionNonAlloc(ray->origin, ray->direction, distance, layerMask, hits.data(), capacity);
    // The wrappers are made first: the array's elements are written without further allocation.
    for (int i = 0; i < count; ++i)
    {
        MonoObject* collider = GetScriptingWrapperForObject(hits[size_t(i)].collider);
        ScriptingRaycastHit2D* element = mono_array_addr(results, ScriptingRaycastHit2D, i);
        element->centroid = hits[size_t(i)].centroid;
        element->point = hits[size_t(i)].point;
        element->normal = hits[size_t(i)].normal;
        element->distance = hits[size_t(i)].distance;
        element->fraction = hits[size_t(i)].fraction;
        // The collector has to be told of a reference written into a heap array; a plain
        // assignment could let it miss the collider.
        mono_gc_wbarrier_generic_store(&element->collider, collider);
    }
    return count;
}

}  // namespace

void RegisterPhysics2DBindings()
{
    // Called too early this registers nothing, and nothing here tries again, so the runtime has to
    // be running first.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
        reinterpret_cast<const void*>(&Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc));
}
