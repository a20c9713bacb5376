// Registration of the classes of the mesh subsystem.
#include "Runtime/Meshes/MeshesClassRegistration.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Object.h"

void RegisterMeshesClasses()
{
    if (!Object::IsClassIDRegistered(Mesh::kClassID))
        RegisterClass_Mesh();
}
