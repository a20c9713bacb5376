// The mesh collider's script bindings; a null or destroyed collider raises the empty
// null-reference exception and the call returns at once.
#include "Runtime/ScriptBindings/MeshColliderBindings.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Connects the managed collider's shared mesh and convex flag to the native MeshCollider. Each
// accessor resolves self first and touches the collider only if that succeeds. Meshes go out as
// managed wrappers and come in as instance IDs.
MonoObject* MeshCollider_get_sharedMesh(MonoObject* self)
{
    MeshCollider* collider = Self<MeshCollider>(self);
    if (collider == nullptr)
        return nullptr;
    Mesh* mesh = collider->GetSharedMeshReference();
    return mesh != nullptr ? GetScriptingWrapperForObject(mesh) : nullptr;
}

void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // The setter passes the mesh on by instance ID and does not dereference it here.
    if (MeshCollider* collider = Self<MeshCollider>(self))
        collider->SetSharedMesh(PPtr<Mesh>(GetInstanceIDFromScriptingWrapper(mesh)));
}

MonoBoolean MeshCollider_get_convex(MonoObject* self)
{
    MeshCollider* collider = Self<MeshCollider>(self);
    // Parsed as (collider != nullptr && collider->GetConvex()) ? 1 : 0, so a missing collider
    // reads as not convex.
    return collider != nullptr && collider->GetConvex() ? 1 : 0;
}

void MeshCollider_set_convex(MonoObject* self, MonoBoolean value)
{
    if (MeshCollider* collider = Self<MeshCollider>(self))
        collider->SetConvex(value != 0);
}

}  // namespace

void RegisterMeshColliderBindings()
{
    // Nothing is bound unless the scripting runtime is already running, so it has to be started
    // before this call.
    if (!IsScriptingRuntimeRunning())
        return;
    Add("OrvelEngine.MeshCollider::get_sharedMesh", reinterpret_cast<const void*>(&MeshCollider_get_sharedMesh));
    Add("OrvelEngine.MeshCollider::set_sharedMesh", reinterpret_cast<const void*>(&MeshCollider_set_sharedMesh));
    Add("OrvelEngine.MeshCollider::get_convex", reinterpret_cast<const void*>(&MeshCollider_get_convex));
    Add("OrvelEngine.MeshCollider::set_convex", reinterpret_cast<const void*>(&MeshCollider_set_convex));
}
