// Physics bindings: ray casts against the physics scene; value types travel by reference.
#include "Runtime/ScriptBindings/PhysicsBindings.h"

#include <vector>

#include "Platform/PhysX/NxMath.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/ScriptBindings/RaycastHitLayout.h"

namespace {

/// Directions no longer than this give no hit.
const float kMinimumDirectionLength = 1e-5f;

// Returns 1 and fills the whole hit on success. On a miss it returns 0 and clears only the
// collider; the other fields keep what the caller passed in.
MonoBoolean Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                   ScriptingRaycastHit* hitInfo, float distance, int layerMask)
{
    // Comes before the early returns, so that no miss leaves a collider from an earlier cast
    // behind.
    hitInfo->collider = nullptr;
    const float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // also ends here instead of reaching the division.
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return 0;
    RaycastHit hit;
    // The direction is scaled to unit length, so its own length does not stretch the ray: (0, 0,
    // 5) is cast as (0, 0, 1) with the same distance. A mask of -1 converts to a value with all 32
    // bits set.
    if (!manager->Raycast(NxRay(*origin, *direction / length), distance, hit, uint32_t(layerMask)))
        return 0;
    ToScripting(hit, *hitInfo, GetScriptingWrapperForObject(hit.collider));
    return 1;
}

// Collects the hits into a new managed array. With no manager or too short a direction the script
// gets an empty array, not null, and can loop over it without a check.
MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance,
                                            int layerMask)
{
    MonoClass* elementClass = GetScriptingManager().GetCommonClasses().raycastHit;
    const float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return mono_array_new(mono_domain_get(), elementClass, 0);
    const std::vector<RaycastHit>& hits =
        manager->RaycastAll(NxRay(*origin, *direction / length), distance, uint32_t(layerMask));
    // The wrappers are made first: the array's elements are written without further allocation.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        MonoObject* collider = GetScriptingWrapperForObject(hits[i].collider);
        ScriptingRaycastHit* element = mono_array_addr(array, ScriptingRaycastHit, i);
        // The collider is left null here because ToScripting assigns it plainly; the reference
        // follows through the write barrier, which an element of a heap array needs.
        ToScripting(hits[i], *element, nullptr);
        mono_gc_wbarrier_generic_store(&element->collider, collider);
    }
    return array;
}

}  // namespace

void RegisterPhysicsBindings()
{
    // Has to run after the scripting runtime is up; before that it returns without registering
    // either call.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.Physics::INTERNAL_CALL_Internal_Raycast",
        reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_Internal_Raycast));
    Add("OrvelEngine.Physics::INTERNAL_CALL_RaycastAll", reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_RaycastAll));
}
