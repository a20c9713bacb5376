// The 2D physics module state: one world for the whole run with its static ground body, the
// manager that steps it, the contact listener and the contact filter. The world, the manager and
// the ground body exist between InitializePhysics2D and CleanupPhysics2D. Main thread only.
#pragma once

class b2Body;
class b2World;
class CollisionListener2D;
class ContactFilter2D;
class Physics2DManager;

/// The start function of class 19's registration hook: the manager (published to the engine's
/// IPhysics2D slot), the world with gravity (0, -9.81), the listener, the filter, the ground body,
/// the mass rule of the bodies and the two player-loop hooks.
void InitializePhysics2D();
/// The end function: the world and the manager are destroyed, the slot and the hooks cleared.
void CleanupPhysics2D();

/// Null outside InitializePhysics2D .. CleanupPhysics2D.
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
Physics2DManager* GetPhysics2DManager();
/// They live for the whole program.
CollisionListener2D& GetCollisionListener2D();
ContactFilter2D& GetContactFilter2D();
