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

namespace {

void SetField(MonoObject* object, MonoClass* klass, const char* name, void* value)
{
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}

}  // namespace

ScriptingObjectPtr ControllerHitToScripting(CharacterController& controller, const ControllerHit& hit)
{
    ScriptingManager* manager = FindScriptingManager();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().controllerColliderHit : nullptr;
    if (klass == nullptr)
        return nullptr;
    MonoObject* object = NewScriptingObject(klass);
    if (object == nullptr)
        return nullptr;
    Vector3f point = hit.point, normal = hit.normal, direction = hit.moveDirection;
    float length = hit.moveLength;
    int32_t push = 0;
    SetField(object, klass, "m_Controller", GetScriptingWrapperForObject(&controller));
    SetField(object, klass, "m_Collider", GetScriptingWrapperForObject(hit.collider));
    SetField(object, klass, "m_Point", &point);
    SetField(object, klass, "m_Normal", &normal);
    SetField(object, klass, "m_MoveDirection", &direction);
    SetField(object, klass, "m_MoveLength", &length);
    SetField(object, klass, "m_Push", &push);
    return object;
}
