// The 3D physics module's part of the program's class list.
#pragma once

/// Adds the registration hooks, in this order, of PhysicsManager (class 55), whose start and end
/// functions start and stop the kit, Collider (class 56, whose start function installs the
/// collider message handlers), MeshCollider (64, whose start function installs the handler of a
/// mesh's deletion), BoxCollider (65), PhysicMaterial (134), SphereCollider (135),
/// CapsuleCollider (136) and RaycastCollider (140). The classes exist after
/// Object::InitializeAllClasses.
void RegisterPhysicsClasses();
