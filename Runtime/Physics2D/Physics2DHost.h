// What 2D physics needs of the layers above it: the player installs these before the classes
// initialise. The module publishes its interface and its two player-loop hooks through them and
// reads the time manager's clocks and a game object's renderer; every entry may be null (tests),
// and is then skipped or read as its default. Main thread only.
#pragma once

struct AABB;
class GameObject;
class IPhysics2D;
class Sprite;

typedef void (*Physics2DLoopCallback)();

/// Installed by InitializePhysics2D, cleared (all null) by CleanupPhysics2D.
struct Physics2DLoopHooks {
    /// Once per fixed step, after the behaviours' fixed update and the 3D step.
    Physics2DLoopCallback fixedUpdate = nullptr;
    /// Once per frame after the fixed-step loop.
    Physics2DLoopCallback afterFixedSteps = nullptr;
};

struct Physics2DHost {
    /// Stores the module interface in the engine's slot (null clears it).
    void (*publishPhysics2D)(IPhysics2D* module) = nullptr;
    /// Puts the hooks into the player loop's 2D physics slots.
    void (*installLoopHooks)(const Physics2DLoopHooks& hooks) = nullptr;
    /// The time manager's fixed time step in seconds (0.02 without one).
    float (*fixedDeltaTime)() = nullptr;
    /// The time manager's guarded inverse frame delta time (0 without one).
    float (*inverseDeltaTime)() = nullptr;
    /// The frame's time and the time of the last fixed step, in seconds (0 without one).
    double (*frameTime)() = nullptr;
    double (*lastFixedStepTime)() = nullptr;
    /// The sprite of the game object's sprite renderer; null without one.
    Sprite* (*rendererSprite)(GameObject& gameObject) = nullptr;
    /// The bounds of the game object's renderer in the game object's space; false without one.
    bool (*localAABBFromRenderer)(GameObject& gameObject, AABB& bounds) = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it).
void SetPhysics2DHost(const Physics2DHost& host);
const Physics2DHost& GetPhysics2DHost();

/// The host's readings with their defaults.
float GetPhysics2DFixedDeltaTime();
float GetPhysics2DInverseDeltaTime();
double GetPhysics2DFrameTime();
double GetPhysics2DLastFixedStepTime();
Sprite* GetPhysics2DRendererSprite(GameObject& gameObject);
/// The renderer's local bounds; false (and a zero box) without a renderer or a host.
bool GetPhysics2DLocalAABBFromRenderer(GameObject& gameObject, AABB& bounds);
