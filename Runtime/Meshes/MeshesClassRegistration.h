// Registration of the classes of the mesh subsystem with the object model.
#pragma once

/// Registers class 43 "Mesh" (and NamedObject first when needed).
void RegisterMeshesClasses();
