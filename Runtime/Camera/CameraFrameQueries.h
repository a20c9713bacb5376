// What camera rendering reads of the player's time manager and quality level; the player installs
// the queries at start-up. Without them frame times and anti-aliasing count as 0 and soft
// particles, soft vegetation and per-pixel lights as off.
#pragma once

struct CameraFrameQueries {
    float (*deltaTime)() = nullptr;
    float (*smoothDeltaTime)() = nullptr;
    int (*qualityAntiAliasing)() = nullptr;
    bool (*softParticles)() = nullptr;
    bool (*softVegetation)() = nullptr;
    /// The most per-pixel lights an object gets besides its main light.
    int (*pixelLightCount)() = nullptr;
};

void SetCameraFrameQueries(const CameraFrameQueries& queries);
const CameraFrameQueries& GetCameraFrameQueries();
