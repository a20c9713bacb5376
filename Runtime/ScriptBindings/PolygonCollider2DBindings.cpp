// PolygonCollider2D binding: setting a path. The call converts its self with
// ScriptingObjectToObjectRef (a null or destroyed collider raises the empty null-reference
// exception and the call returns at once).
#include "Runtime/ScriptBindings/PolygonCollider2DBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

void PolygonCollider2D_SetPath(MonoObject* self, int index, MonoArray* points)
{
    PolygonCollider2D* polygon = ScriptingObjectToObjectRef<PolygonCollider2D>(self);
    if (polygon == nullptr)
        return;
    if (index < 0)
    {
        RaiseArgumentException("Path %d does not exist; negative path index is invalid.", index);
        return;
    }
    const int count = GetScriptingArraySizeOrZero(points);
    const Vector2f* first =
        count > 0 ? static_cast<const Vector2f*>(GetScriptingArrayElementAddress(points, 0, sizeof(Vector2f))) : nullptr;
    // An index past the paths logs and changes nothing; the collider is rebuilt either way.
    polygon->SetPath(index, first, count);
}

}  // namespace

void RegisterPolygonCollider2DBindings()
{
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.PolygonCollider2D::SetPath", reinterpret_cast<const void*>(&PolygonCollider2D_SetPath));
}
