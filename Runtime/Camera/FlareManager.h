// The flare manager: one entry per light with a flare, a brightness per camera and entry that
// fades in while the light is on screen and unobstructed (by the installed occlusion ray) and out
// otherwise, and the drawing of the visible flares after a camera rendered. Entries are reused.
// No camera joins it in this program, so it stays idle until one does. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"

class Camera;
class Flare;

/// Whether a ray (unit direction) hits something within the distance on the layers of the mask.
typedef bool (*FlareOcclusionRaycast)(const Vector3f& origin, const Vector3f& direction, float distance,
                                      uint32_t layerMask);
/// The frame's delta time in seconds.
typedef float (*FlareDeltaTimeQuery)();

/// Installs the occlusion ray (null: nothing occludes).
void SetFlareOcclusionRaycast(FlareOcclusionRaycast raycast);
/// Installs the frame time (null: one second per frame).
void SetFlareDeltaTimeQuery(FlareDeltaTimeQuery query);

/// Length of the occlusion ray towards an infinitely far light.
const float kInfiniteFlareRayLength = 10000.0f;

class FlareManager {
public:
    struct Entry {
        ColorRGBA color;
        Vector3f position;
        int32_t flare = 0;
        uint32_t layerBit = ~0u;
        uint32_t ignoreLayers = ~0u;
        float strength = 0.0f;
        float fadeSpeed = 3.0f;
        bool infinite = false;
        bool used = true;
    };

    /// The first free entry (its brightness reset in every camera) or a new one.
    int AddFlare();
    void UpdateFlare(int index, Flare* flare, const Vector3f& position, bool infinite, float strength,
                     const ColorRGBA& color, float fadeSpeed, uint32_t layerBit, uint32_t ignoreLayers);
    void DeleteFlare(int index);

    /// Gives the camera a brightness per entry, all 0.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    /// The camera's brightness of an entry; -1 when the camera has none.
    float GetBrightness(const Camera& camera, int index) const;

    /// Moves each brightness of the camera towards its target by fade speed × deltaTime
    /// (half as fast when fading out). False when the camera has no brightness array.
    bool UpdateBrightness(const Camera& camera, float deltaTime);
    /// Fades for the current camera, then draws its visible flares.
    void RenderFlares();

    const std::vector<Entry>& GetEntries() const { return m_Flares; }

private:
    bool IsOnScreenAndUnobstructed(const Camera& camera, const Entry& entry) const;
    void DrawFlare(const Camera& camera, const Entry& entry, Flare& flare, float intensity) const;

    std::map<int32_t, std::vector<float>> m_CameraBrightness;
    std::vector<Entry> m_Flares;
};

/// The one instance, made on first use; destroyed at shut-down.
FlareManager& GetFlareManager();
/// The instance, or null when none was made (or it was destroyed).
FlareManager* GetFlareManagerIfExists();
void DestroyFlareManager();
