// What the navigation module needs of the layers above it: the player installs these before the
// classes initialise (tests install their own). Navigation puts its per-frame step into the player
// loop, reads the frame's delta time and asks the terrain module for heights through them; every
// entry may be null, and is then skipped or read as its default. Main thread only, except
// terrainHeight, which the crowd's jobs call too.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

struct AABB;
class GameObject;

typedef void (*NavigationLoopCallback)();

struct NavigationHost {
    /// Puts the callback into the player loop's navigation slot (null clears it).
    void (*installLoopHook)(NavigationLoopCallback callback) = nullptr;
    /// The time manager's frame delta time in seconds (0 without one).
    float (*deltaTime)() = nullptr;
    /// The height of the terrain whose data object has the instance ID, placed at terrainPosition,
    /// under the point; false when there is no terrain manager or the terrain cannot answer. Called
    /// with the object lock held, from the crowd's jobs too.
    bool (*terrainHeight)(int32_t terrainDataInstanceID, const Vector3f& terrainPosition, const Vector3f& point,
                          float& outHeight) = nullptr;
    /// The game object's renderer bounds in its transform's local space; false without them.
    bool (*localAABBFromRenderer)(GameObject& gameObject, AABB& bounds) = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it).
void SetNavigationHost(const NavigationHost& host);
const NavigationHost& GetNavigationHost();

/// 0 without a host reading.
float GetNavigationDeltaTime();
