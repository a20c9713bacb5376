// The 3D physics module's part of the program's class list.
#pragma once

/// Adds the registration hooks of PhysicsManager (class 55), whose start and end functions start
/// and stop the kit, and PhysicMaterial (class 134). The classes exist after
/// Object::InitializeAllClasses.
void RegisterPhysicsClasses();
