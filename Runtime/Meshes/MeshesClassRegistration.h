// Registration of the classes of the mesh subsystem with the object model.
#pragma once

/// Adds the registration hook of Mesh (class 43). The class exists after
/// Object::InitializeAllClasses.
void RegisterMeshesClasses();
