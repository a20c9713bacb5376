// Building the managed Collision and its ContactPoint array from a contact record.
#include "Runtime/Physics/CollisionScripting.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Mono/ManagedFieldSetter.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"

// Builds the managed Collision from the receiver's point of view: the other side's rigidbody and
// collider are picked, the velocity and contacts are oriented to match, and the result is stored
// in the new object's fields by name. The contact array is filled first and attached last.
ScriptingObjectPtr CollisionToScripting(const Collision& record)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    if (common.collision == nullptr || common.contactPoint == nullptr)
        return nullptr;
    const bool toSecondSide = record.flipped == 1;
    // A flipped record is for side 1, so the other party is in slot 0.
    const int other = toSecondSide ? 0 : 1;
    // A stored velocity of (0, 0, 5) reaches side 1 as it is and side 0 as (0, 0, -5).
    Vector3f relativeVelocity = toSecondSide ? record.relativeVelocity : -record.relativeVelocity;
    MonoObject* rigidbody = GetScriptingWrapperForObject(record.rigidbodies[other]);
    MonoObject* collider = GetScriptingWrapperForObject(record.colliders[other]);

    MonoArray* contacts = mono_array_new(mono_domain_get(), common.contactPoint, uintptr_t(record.contacts.size()));
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const ContactPoint& contact = record.contacts[i];
        ScriptingContactPoint* element = mono_array_addr(contacts, ScriptingContactPoint, i);
        element->point = contact.point;
        element->normal = toSecondSide ? -contact.normal : contact.normal;
        Collider* own = toSecondSide ? contact.otherCollider : contact.thisCollider;
        Collider* touched = toSecondSide ? contact.thisCollider : contact.otherCollider;
        // References written into a managed array's elements go through the write barrier so the
        // garbage collector notices them; the plain vectors above need none.
        mono_gc_wbarrier_generic_store(&element->thisCollider, GetScriptingWrapperForObject(own));
        mono_gc_wbarrier_generic_store(&element->otherCollider, GetScriptingWrapperForObject(touched));
    }

    MonoObject* collision = NewScriptingObject(common.collision);
    if (collision == nullptr)
        return nullptr;
    SetManagedField(collision, common.collision, "m_RelativeVelocity", &relativeVelocity);
    SetManagedField(collision, common.collision, "m_Rigidbody", rigidbody);
    SetManagedField(collision, common.collision, "m_Collider", collider);
    SetManagedField(collision, common.collision, "m_Contacts", contacts);
    return collision;
}
