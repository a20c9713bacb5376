// The list of every registered light, in registration order: lights join it while enabled on an
// active game object. The render settings' class hooks create and destroy the one instance.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"

class Light;

class LightManager {
public:
    LightManager() = default;
    /// Detaches every light (their links cleared).
    ~LightManager() { m_Lights.Clear(); }
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    /// Unlinks the light if it is linked, then appends it.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    /// Every registered light of the type whose culling mask has bit `layer`, in list order.
    std::vector<Light*> GetLights(int type, int layer) const;
    const List<Light>& GetAllLights() const { return m_Lights; }

private:
    List<Light> m_Lights;
};

/// The instance; made on demand when the start-up hook has not run (tests of single classes).
LightManager& GetLightManager();
void CreateLightManager();
void DestroyLightManager();
