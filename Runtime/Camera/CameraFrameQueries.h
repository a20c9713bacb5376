// What camera rendering reads of the player's time manager, quality level and player settings,
// and asks of the platform's displays; the player installs the queries at start-up. Without them
// frame times and anti-aliasing count as 0, soft particles, soft vegetation and per-pixel lights
// as off, the player settings' rendering path as forward, and no display but the main one exists.
#pragma once

#include <cstdint>

/// The shadow settings of the current quality level. Without a query shadows are disabled and
/// reach nowhere.
struct ShadowQualitySettings {
    /// 0 disabled, 1 hard only, 2 hard and soft.
    int shadows = 0;
    /// 0 low to 3 very high.
    int shadowResolution = 0;
    /// 0 close fit, 1 stable fit.
    int shadowProjection = 0;
    int shadowCascades = 1;
    float shadowDistance = 0.0f;
};

struct CameraFrameQueries {
    float (*deltaTime)() = nullptr;
    float (*smoothDeltaTime)() = nullptr;
    int (*qualityAntiAliasing)() = nullptr;
    bool (*softParticles)() = nullptr;
    bool (*softVegetation)() = nullptr;
    /// The most per-pixel lights an object gets besides its main light.
    int (*pixelLightCount)() = nullptr;
    /// Has the device draw to the platform's display of that number; false when the platform
    /// reports no such display. This platform's display lookup never reports one, so the shell
    /// installs nothing here.
    bool (*drawToDisplay)(uint32_t display) = nullptr;
    /// The number of displays the platform reports (at least 1): a camera of a display at or
    /// past it disables itself when it joins the render manager.
    int (*displayCount)() = nullptr;
    void (*shadowQuality)(ShadowQualitySettings& settings) = nullptr;
    /// The player settings' rendering path on this (mobile) platform: 0 vertex lit, 1 forward,
    /// 2 deferred lighting.
    int (*playerRenderingPath)() = nullptr;
};

void SetCameraFrameQueries(const CameraFrameQueries& queries);
const CameraFrameQueries& GetCameraFrameQueries();
/// The current quality level's shadow settings through the installed query.
ShadowQualitySettings GetShadowQualitySettings();
