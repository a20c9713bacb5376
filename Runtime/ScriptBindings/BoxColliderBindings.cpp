// BoxCollider bindings. Every call converts its collider with ScriptingObjectToObjectRef (a null
// or destroyed collider raises the empty null-reference exception and the call returns at once);
// value types travel by reference.
#include "Runtime/ScriptBindings/BoxColliderBindings.h"

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Writes the centre through the caller's pointer. With a null or destroyed collider nothing is
// written, so the caller's value stays as it was and must not be taken for a result.
void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* box = Self<BoxCollider>(self))
        *value = box->GetCenter();
}

void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* box = Self<BoxCollider>(self))
        box->SetCenter(*value);
}

void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* box = Self<BoxCollider>(self))
        *value = box->GetSize();
}

// The size is handed over as it comes, with no test for zero or negative components, so any such
// rule belongs in BoxCollider::SetSize.
void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* box = Self<BoxCollider>(self))
        box->SetSize(*value);
}

}  // namespace

// Binds the names to the functions above; the INTERNAL_ prefix is part of each name and has to
// match the managed declaration.
void RegisterBoxColliderBindings()
{
    // Without a running runtime nothing is registered and nothing is remembered for later, so a
    // call made too early has to be repeated once it runs.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.BoxCollider::INTERNAL_get_center", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_get_center));
    Add("OrvelEngine.BoxCollider::INTERNAL_set_center", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_set_center));
    Add("OrvelEngine.BoxCollider::INTERNAL_get_size", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_get_size));
    Add("OrvelEngine.BoxCollider::INTERNAL_set_size", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_set_size));
}
