/*
 * Keeps the running totals behind the frame statistics: draws and batches add to the counters, and
 * client time builds up between a begin and an end call. Screen memory is worked out afresh
 * whenever the screen parameters are set, first in the constructor.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>

namespace {
// The only screen parameters ever set: a 64 x 64 placeholder with 4-byte buffers.
const int kPlaceholderScreenSize = 64;
const int kPlaceholderBytesPerPixel = 4;
}

GfxDeviceStats::GfxDeviceStats()
{
    SetScreenParams(kPlaceholderScreenSize, kPlaceholderScreenSize, kPlaceholderBytesPerPixel,
                    kPlaceholderBytesPerPixel, kPlaceholderBytesPerPixel, 0);
}

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                     int depthBytesPerPixel, int antiAliasing)
{
    screen.width = width;
    screen.height = height;
    if (backBytesPerPixel >= 0)
        screen.backBytesPerPixel = backBytesPerPixel;
    if (frontBytesPerPixel >= 0)
        screen.frontBytesPerPixel = frontBytesPerPixel;
    if (depthBytesPerPixel >= 0)
        screen.depthBytesPerPixel = depthBytesPerPixel;
    if (antiAliasing >= 0)
        screen.antiAliasing = antiAliasing;
    // The front buffer counts once, back and depth once per sample, with 0 samples taken as one.
    // The placeholder gives 64 * 64 * (4 + 1 * 8) = 49152 bytes; 4 samples would give 147456.
    screen.screenBytes = screen.width * screen.height *
                         (screen.frontBytesPerPixel +
                          std::max(1, screen.antiAliasing) * (screen.backBytesPerPixel + screen.depthBytesPerPixel));
}

void GfxDeviceStats::AddDrawCall(int primitives, int vertexCount)
{
    ++counters.drawCalls;
    counters.triangles += primitives;
    counters.trianglesCounted += primitives;
    counters.vertices += vertexCount;
}

void GfxDeviceStats::AddBatch(int triangles, int vertexCount, int objects, int64_t ticks)
{
    // Only the batch fields change here; drawCalls, triangles and vertices grow through
    // AddDrawCall.
    ++counters.batches;
    counters.batchedTriangles += triangles;
    counters.batchedVertices += vertexCount;
    counters.batchedObjects += objects;
    counters.batchingTicks += ticks;
}

void GfxDeviceStats::BeginClientFrame(double now)
{
    clientFrameRunning = true;
    clientFrameStart = now;
}

void GfxDeviceStats::EndClientFrame(double now)
{
    clientFrameRunning = false;
    clientFrameTime += now - clientFrameStart;
}

void GfxDeviceStats::CopyDrawStatsFrom(const GfxDeviceStats& other)
{
    counters = other.counters;
    // The timer's start and running flag stay this record's own, as do the screen values and
    // renderTextureBytes.
    clientFrameTime = other.clientFrameTime;
}
