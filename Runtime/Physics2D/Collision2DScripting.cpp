// Building the managed Collision2D and its ContactPoint2D array from a pair's record.
#include "Runtime/Physics2D/Collision2DScripting.h"

#include <algorithm>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedFieldSetter.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {

/// The managed ContactPoint2D.
struct ScriptingContactPoint2D {
    // Array elements are written through this struct, so its field order and size must match the
    // managed struct; a difference would shift every element after the first.
    Vector2f point;
    Vector2f normal;
    // Managed references, so they are stored through the collector's write barrier rather than by
    // plain assignment.
    MonoObject* collider;
    MonoObject* otherCollider;
};

}  // namespace

ScriptingObjectPtr ConvertCollision2DToScripting(const Collision2D& record)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    if (common.collision2D == nullptr || common.contactPoint2D == nullptr)
        return nullptr;
    // Seen from side A the other side is B, and the normal and the velocity turn round.
    const bool sideA = record.flipped;
    Rigidbody2D* otherBody = sideA ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* otherCollider = sideA ? record.colliderB : record.colliderA;
    Collider2D* ownCollider = sideA ? record.colliderA : record.colliderB;
    // The stored normal points from A to B. For (0, 1), B receives (0, 1) and A receives (0, -1),
    // each pointing toward the receiver.
    const float sign = sideA ? -1.0f : 1.0f;
    const Vector2f normal = record.normal * sign;
    Vector2f relativeVelocity = record.relativeVelocity * sign;

    MonoObject* rigidbody = GetScriptingWrapperForObject(otherBody);
    MonoObject* collider = GetScriptingWrapperForObject(otherCollider);
    MonoObject* other = GetScriptingWrapperForObject(ownCollider);
    // The record has room for two points, so the count is held to 0 .. 2. A count of 0 gives an
    // empty array, not a null one.
    const int pointCount = record.pointCount < 0 ? 0 : std::min(record.pointCount, 2);
    MonoArray* contacts = mono_array_new(mono_domain_get(), common.contactPoint2D, uintptr_t(pointCount));
    for (int i = 0; i < pointCount; ++i)
    {
        // The address is computed from the size of the struct above, element by element.
        ScriptingContactPoint2D* element = mono_array_addr(contacts, ScriptingContactPoint2D, i);
        element->point = record.points[i];
        element->normal = normal;
        // Here collider is the other side's and otherCollider the receiver's own, the reverse of
        // what the local names suggest at first reading.
        mono_gc_wbarrier_generic_store(&element->collider, collider);
        mono_gc_wbarrier_generic_store(&element->otherCollider, other);
    }

    MonoObject* collision = NewScriptingObject(common.collision2D);
    if (collision == nullptr)
        return nullptr;
    // The reference fields are given the object itself, while the vector, a value type, is given
    // by address.
    SetManagedField(collision, common.collision2D, "m_Rigidbody", rigidbody);
    SetManagedField(collision, common.collision2D, "m_Collider", collider);
    SetManagedField(collision, common.collision2D, "m_Contacts", contacts);
    SetManagedField(collision, common.collision2D, "m_RelativeVelocity", &relativeVelocity);
    return collision;
}

ScriptingObjectPtr ConvertCollision2DMessage(void* record)
{
    // The pointer is taken to be a Collision2D without a check. CollisionListener2D::Send passes a
    // local copy that lives only for the send, so everything needed is copied into managed objects
    // here.
    return record != nullptr ? ConvertCollision2DToScripting(*static_cast<const Collision2D*>(record)) : nullptr;
}
