// The 2D physics module's part of the program's class list.
#pragma once

/// Adds the registration hooks of Physics2DSettings (class 19, whose start and end functions
/// create and destroy the world), Rigidbody2D (50) and Collider2D (53, whose start functions
/// install their message handlers), the colliders and PhysicsMaterial2D (62), in the module's
/// class order. The classes exist after Object::InitializeAllClasses.
void RegisterPhysics2DClasses();
