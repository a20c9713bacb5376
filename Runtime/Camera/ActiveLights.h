// The lights that matter to one camera's view, in one flat array ordered directional, visible
// spot, visible point, off-screen spot, off-screen point; render paths address them by index.
// Rebuilt by every camera's culling; lives until that camera has rendered.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rectf.h"

class Light;

struct ActiveLight {
    Light* light = nullptr;
    /// Filled by the camera culling for lights whose shadows are drawn; null otherwise.
    void* shadowSlot = nullptr;
    bool shadowsVisible = false;
    bool onScreen = false;
    /// 2 for area lights; m_Lightmapping when the light was baked, else 0.
    int32_t lightmapping = 0;
    uint32_t cullingMask = 0;
    bool crossesNear = false;
    bool crossesFar = false;
    AABB bounds;
    /// Viewport fractions; (0,0,1,1) for directional lights.
    Rectf screenRect;
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    bool offScreen = false;
    /// 1 in view; below 1 for lights just outside that fade.
    float fade = 1.0f;
};

struct ActiveLights {
    dynamic_array<ActiveLight> lights;
    /// Entry 0 is the main directional light.
    bool hasMainLight = false;
    int directionalCount = 0;
    int visibleSpotCount = 0;
    int visiblePointCount = 0;
    int offScreenSpotCount = 0;
    int offScreenPointCount = 0;

    void Clear()
    {
        lights.clear();
        hasMainLight = false;
        directionalCount = visibleSpotCount = visiblePointCount = offScreenSpotCount = offScreenPointCount = 0;
    }
    /// Index of the first off-screen light: the lights before it are in view.
    int GetFirstOffScreenIndex() const { return directionalCount + visibleSpotCount + visiblePointCount; }
};
