// The 3D physics module's part of the program's class list.
#pragma once

/// Adds the registration hooks of PhysicsManager (class 55), whose start and end functions start
/// and stop the kit, PhysicMaterial (class 134), Collider (class 56, whose start function installs
/// the collider message handlers) and BoxCollider (class 65). The classes exist after
/// Object::InitializeAllClasses.
void RegisterPhysicsClasses();
