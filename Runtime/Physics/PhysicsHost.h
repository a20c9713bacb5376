// What 3D physics needs of the layers above it: the player installs these before the classes
// initialise. Physics publishes its module interface and its player-loop hooks through them,
// reads the time manager's clocks and asks the renderers of a game object for its bounds and
// mesh; every entry may be null (tests), and is then skipped or read as its default. Main thread only.
#pragma once

#include "Runtime/Objects/PPtr.h"

struct AABB;
class GameObject;
class IPhysics;
class IRaycast;
class Mesh;

typedef void (*PhysicsLoopCallback)();

/// The passes physics takes part in, in frame order; installed by InitializePhysics, cleared
/// (all null) by CleanupPhysics.
struct PhysicsLoopHooks {
    /// Before the fixed-step loop, only while the time scale is below 1e-6 in magnitude.
    PhysicsLoopCallback zeroTimeUpdate = nullptr;
    /// Before the first fixed step of the frame.
    PhysicsLoopCallback beforeFixedSteps = nullptr;
    /// Once per fixed step, after the behaviours' fixed update.
    PhysicsLoopCallback fixedUpdate = nullptr;
    /// Once per frame after the fixed-step loop.
    PhysicsLoopCallback afterFixedSteps = nullptr;
    /// Once per frame when the loop renders and the graphics device is usable.
    PhysicsLoopCallback clothUpdate = nullptr;
};

struct PhysicsHost {
    /// Stores the module interface in the engine's slot (null clears it).
    void (*publishPhysics)(IPhysics* module) = nullptr;
    /// Stores the raycast interface in the engine's slot (null clears it).
    void (*publishRaycast)(IRaycast* module) = nullptr;
    /// Puts the hooks into the player loop's physics slots.
    void (*installLoopHooks)(const PhysicsLoopHooks& hooks) = nullptr;
    /// The time manager's fixed time step in seconds (0.02 without one).
    float (*fixedDeltaTime)() = nullptr;
    /// The time manager's frame delta time in seconds (0 without one).
    float (*deltaTime)() = nullptr;
    /// Its guarded inverse: 1 for a frame without time (0 without one).
    float (*inverseDeltaTime)() = nullptr;
    /// The frame's time and the time of the last fixed step, in seconds (0 without one).
    double (*frameTime)() = nullptr;
    double (*lastFixedStepTime)() = nullptr;
    /// The game object's renderer bounds in its transform's local space (or its mesh filter's
    /// mesh bounds); false without either.
    bool (*localAABBFromRenderer)(GameObject& gameObject, AABB& bounds) = nullptr;
    /// The mesh of the game object's mesh filter; empty without a filter.
    PPtr<Mesh> (*meshFilterMesh)(GameObject& gameObject) = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it).
void SetPhysicsHost(const PhysicsHost& host);
const PhysicsHost& GetPhysicsHost();

/// The host's readings with their defaults.
float GetPhysicsFixedDeltaTime();
float GetPhysicsDeltaTime();
float GetPhysicsInverseDeltaTime();
double GetPhysicsFrameTime();
double GetPhysicsLastFixedStepTime();
/// False (and a zero box) without the query.
bool GetPhysicsLocalAABBFromRenderer(GameObject& gameObject, AABB& bounds);
PPtr<Mesh> GetPhysicsMeshFilterMesh(GameObject& gameObject);
