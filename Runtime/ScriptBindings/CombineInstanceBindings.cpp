// CombineInstance binding: the mesh an instance of Mesh.CombineMeshes names by instance ID.
#include "Runtime/ScriptBindings/CombineInstanceBindings.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/PPtr.h"

namespace {

MonoObject* CombineInstance_InternalGetMesh(int instanceID)
{
    return GetScriptingWrapperForObject(static_cast<Mesh*>(PPtr<Mesh>(instanceID)));
}

}  // namespace

void RegisterCombineInstanceBindings()
{
    AddScriptingInternalCall("OrvelEngine.CombineInstance::InternalGetMesh",
                             reinterpret_cast<const void*>(&CombineInstance_InternalGetMesh));
}
