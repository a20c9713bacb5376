// SphereCollider bindings. Every call converts its collider with ScriptingObjectToObjectRef (a
// null or destroyed collider raises the empty null-reference exception and the call returns at
// once); the centre travels by reference.
#include "Runtime/ScriptBindings/SphereColliderBindings.h"

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives scripts access to a sphere collider's centre and radius. The centre is copied through a
// pointer supplied by the caller, so after a failed conversion of self the getter leaves that
// memory as it was, while the radius is returned by value. New values go to the collider without a
// range check here.
void SphereCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    if (SphereCollider* sphere = Self<SphereCollider>(self))
        *value = sphere->GetCenter();
}

void SphereCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    if (SphereCollider* sphere = Self<SphereCollider>(self))
        sphere->SetCenter(*value);
}

// Zero is returned beside the pending exception, so it does not mean that a collider has radius 0.
float SphereCollider_get_radius(MonoObject* self)
{
    SphereCollider* sphere = Self<SphereCollider>(self);
    return sphere != nullptr ? sphere->GetRadius() : 0.0f;
}

void SphereCollider_set_radius(MonoObject* self, float value)
{
    if (SphereCollider* sphere = Self<SphereCollider>(self))
        sphere->SetRadius(value);
}

}  // namespace

void RegisterSphereColliderBindings()
{
    // Repeats the test of InstallScriptBindings, so calling this registrar directly before the
    // runtime has started adds nothing.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.SphereCollider::INTERNAL_get_center",
        reinterpret_cast<const void*>(&SphereCollider_INTERNAL_get_center));
    Add("OrvelEngine.SphereCollider::INTERNAL_set_center",
        reinterpret_cast<const void*>(&SphereCollider_INTERNAL_set_center));
    Add("OrvelEngine.SphereCollider::get_radius", reinterpret_cast<const void*>(&SphereCollider_get_radius));
    Add("OrvelEngine.SphereCollider::set_radius", reinterpret_cast<const void*>(&SphereCollider_set_radius));
}
