// MeshFilter bindings: the filter's own copy of its mesh, made on first access, and the shared
// mesh asset.
#include "Runtime/ScriptBindings/MeshFilterBindings.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives scripts a mesh filter's two views of its mesh. Reading mesh goes through
// GetInstantiatedMesh, while reading sharedMesh resolves the stored reference. Both setters end in
// SetSharedMesh and differ only in how they pass the mesh.
MonoObject* MeshFilter_get_mesh(MonoObject* self)
{
    MeshFilter* filter = ScriptingObjectToObjectRef<MeshFilter>(self);
    return filter != nullptr ? GetScriptingWrapperForObject(filter->GetInstantiatedMesh()) : nullptr;
}

void MeshFilter_set_mesh(MonoObject* self, MonoObject* mesh)
{
    // Only self goes through the Ref conversion, which raises for null; a null mesh is handed on
    // to the filter.
    if (MeshFilter* filter = ScriptingObjectToObjectRef<MeshFilter>(self))
        filter->SetSharedMesh(ScriptingObjectToObject<Mesh>(mesh));
}

MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    MeshFilter* filter = ScriptingObjectToObjectRef<MeshFilter>(self);
    // The cast resolves the PPtr to a Mesh pointer before it is wrapped for the script.
    return filter != nullptr ? GetScriptingWrapperForObject(static_cast<Mesh*>(filter->GetSharedMeshPPtr())) : nullptr;
}

void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // Passes the reference by instance ID, where set_mesh passes a resolved pointer.
    if (MeshFilter* filter = ScriptingObjectToObjectRef<MeshFilter>(self))
        filter->SetSharedMesh(PPtr<Mesh>(GetInstanceIDFromScriptingWrapper(mesh)));
}

}  // namespace

void RegisterMeshFilterBindings()
{
    Add("OrvelEngine.MeshFilter::get_mesh", reinterpret_cast<const void*>(&MeshFilter_get_mesh));
    Add("OrvelEngine.MeshFilter::set_mesh", reinterpret_cast<const void*>(&MeshFilter_set_mesh));
    Add("OrvelEngine.MeshFilter::get_sharedMesh", reinterpret_cast<const void*>(&MeshFilter_get_sharedMesh));
    Add("OrvelEngine.MeshFilter::set_sharedMesh", reinterpret_cast<const void*>(&MeshFilter_set_sharedMesh));
}
