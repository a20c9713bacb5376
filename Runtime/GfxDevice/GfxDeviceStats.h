// The device's frame statistics: per-frame draw and batching counters, the screen parameters,
// the render-texture bytes and the client-frame timer. The device keeps a current and a saved
// record.
#pragma once

#include <cstdint>

struct GfxDeviceStats {
    /// Cleared together by ResetFrameStats and copied by Save/RestoreDrawStats.
    struct Counters {
        int32_t renderTargetChanges = 0;
        int32_t vboUploads = 0;
        int32_t vboUploadBytes = 0;
        int32_t ibUploads = 0;
        int32_t ibUploadBytes = 0;
        int32_t drawCalls = 0;
        int32_t triangles = 0;
        /// Receives the same additions as `triangles`.
        int32_t trianglesCounted = 0;
        int32_t vertices = 0;
        int32_t batches = 0;
        int32_t batchedObjects = 0;
        int32_t batchedTriangles = 0;
        int32_t batchedVertices = 0;
        int64_t drawTicks = 0;
        int64_t batchingTicks = 0;
        int32_t shadowCasters = 0;
        /// No operation adds to it.
        int64_t unusedTicks = 0;
        int64_t clearTicks = 0;
        /// Clears the device issued.
        int32_t clears = 0;
        /// Meshes skinned on the GPU and their vertices.
        int32_t skinnedMeshes = 0;
        int32_t skinnedVertices = 0;
    };

    struct ScreenParams {
        int32_t width = 0;
        int32_t height = 0;
        int32_t frontBytesPerPixel = 0;
        int32_t backBytesPerPixel = 0;
        int32_t depthBytesPerPixel = 0;
        int32_t antiAliasing = 0;
        int32_t screenBytes = 0;
    };

    GfxDeviceStats();
    virtual ~GfxDeviceStats() {}

    /// Stores width and height, each other value only when not negative, and recomputes the
    /// screen bytes.
    virtual void SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                 int depthBytesPerPixel, int antiAliasing);

    void ResetFrameStats() { counters = Counters(); }
    /// Adds one draw call of `primitives` primitives and `vertexCount` vertices.
    void AddDrawCall(int primitives, int vertexCount);
    void AddBatch(int triangles, int vertexCount, int objects, int64_t ticks = 0);

    void BeginClientFrame(double now);
    void EndClientFrame(double now);

    /// The counters and the accumulated client time, from another record.
    void CopyDrawStatsFrom(const GfxDeviceStats& other);

    Counters counters;
    ScreenParams screen;
    int64_t renderTextureBytes = 0;
    double clientFrameStart = 0.0;
    double clientFrameTime = 0.0;
    bool clientFrameRunning = false;
};
