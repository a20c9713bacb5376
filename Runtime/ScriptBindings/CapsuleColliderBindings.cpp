// CapsuleCollider bindings. Every call converts its collider with ScriptingObjectToObjectRef (a
// null or destroyed collider raises the empty null-reference exception and the call returns at
// once); the centre travels by reference.
#include "Runtime/ScriptBindings/CapsuleColliderBindings.h"

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// The centre is written only for a live collider; otherwise the caller's vector keeps its old
// contents.
void CapsuleCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    if (CapsuleCollider* capsule = Self<CapsuleCollider>(self))
        *value = capsule->GetCenter();
}

void CapsuleCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    if (CapsuleCollider* capsule = Self<CapsuleCollider>(self))
        capsule->SetCenter(*value);
}

float CapsuleCollider_get_radius(MonoObject* self)
{
    CapsuleCollider* capsule = Self<CapsuleCollider>(self);
    return capsule != nullptr ? capsule->GetRadius() : 0.0f;
}

void CapsuleCollider_set_radius(MonoObject* self, float value)
{
    if (CapsuleCollider* capsule = Self<CapsuleCollider>(self))
        capsule->SetRadius(value);
}

float CapsuleCollider_get_height(MonoObject* self)
{
    CapsuleCollider* capsule = Self<CapsuleCollider>(self);
    return capsule != nullptr ? capsule->GetHeight() : 0.0f;
}

// Height and radius are set independently, and neither setter here compares one with the other or
// rejects negative values. A rule that ties them together belongs in CapsuleCollider.
void CapsuleCollider_set_height(MonoObject* self, float value)
{
    if (CapsuleCollider* capsule = Self<CapsuleCollider>(self))
        capsule->SetHeight(value);
}

int CapsuleCollider_get_direction(MonoObject* self)
{
    CapsuleCollider* capsule = Self<CapsuleCollider>(self);
    return capsule != nullptr ? capsule->GetDirection() : 0;
}

// The direction is an int passed on without a range check, so SetDirection receives whatever
// number the script gave.
void CapsuleCollider_set_direction(MonoObject* self, int value)
{
    if (CapsuleCollider* capsule = Self<CapsuleCollider>(self))
        capsule->SetDirection(value);
}

}  // namespace

// The centre uses INTERNAL_ names and pointers, while the scalar properties use plain get_ and
// set_ names and pass values. Each name has to match its managed declaration, and so does the way
// its value is passed.
void RegisterCapsuleColliderBindings()
{
    // Returns without registering anything if the runtime is not running, so this must be called
    // after the runtime has started; an early call has no later effect.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.CapsuleCollider::INTERNAL_get_center",
        reinterpret_cast<const void*>(&CapsuleCollider_INTERNAL_get_center));
    Add("OrvelEngine.CapsuleCollider::INTERNAL_set_center",
        reinterpret_cast<const void*>(&CapsuleCollider_INTERNAL_set_center));
    Add("OrvelEngine.CapsuleCollider::get_radius", reinterpret_cast<const void*>(&CapsuleCollider_get_radius));
    Add("OrvelEngine.CapsuleCollider::set_radius", reinterpret_cast<const void*>(&CapsuleCollider_set_radius));
    Add("OrvelEngine.CapsuleCollider::get_height", reinterpret_cast<const void*>(&CapsuleCollider_get_height));
    Add("OrvelEngine.CapsuleCollider::set_height", reinterpret_cast<const void*>(&CapsuleCollider_set_height));
    Add("OrvelEngine.CapsuleCollider::get_direction", reinterpret_cast<const void*>(&CapsuleCollider_get_direction));
    Add("OrvelEngine.CapsuleCollider::set_direction", reinterpret_cast<const void*>(&CapsuleCollider_set_direction));
}
