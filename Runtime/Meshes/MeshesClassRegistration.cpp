// Registration of the classes of the mesh subsystem.
#include "Runtime/Meshes/MeshesClassRegistration.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterMeshesClasses()
{
    AddClassRegistrationHook(Mesh::kClassID, RegisterClass_Mesh, nullptr, nullptr, nullptr);
}
