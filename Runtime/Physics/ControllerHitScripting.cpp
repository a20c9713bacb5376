// Building the managed ControllerColliderHit.
#include "Runtime/Physics/ControllerHitScripting.h"

#include <cstdint>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Mono/ManagedFieldSetter.h"

// Builds the managed object in two stages: it finds the class and allocates an instance, giving up
// with null if either fails, then fills the fields by name. The names must match those of the
// managed class. Object fields are passed as the wrapper itself, value fields as the address of a
// local.
ScriptingObjectPtr ControllerHitToScripting(CharacterController& controller, const ControllerHit& hit)
{
    ScriptingManager* manager = FindScriptingManager();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().controllerColliderHit : nullptr;
    if (klass == nullptr)
        return nullptr;
    MonoObject* object = NewScriptingObject(klass);
    if (object == nullptr)
        return nullptr;
    // The hit is const, so writable copies supply the addresses and the recorded hit stays as it
    // was.
    Vector3f point = hit.point, normal = hit.normal, direction = hit.moveDirection;
    float length = hit.moveLength;
    // Fixed at 32 bits because the setter gets only an address and cannot see the native type.
    int32_t push = 0;
    SetManagedField(object, klass, "m_Controller", GetScriptingWrapperForObject(&controller));
    SetManagedField(object, klass, "m_Collider", GetScriptingWrapperForObject(hit.collider));
    SetManagedField(object, klass, "m_Point", &point);
    SetManagedField(object, klass, "m_Normal", &normal);
    SetManagedField(object, klass, "m_MoveDirection", &direction);
    SetManagedField(object, klass, "m_MoveLength", &length);
    SetManagedField(object, klass, "m_Push", &push);
    return object;
}
