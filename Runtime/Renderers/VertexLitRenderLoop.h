// The vertex-lit render path: draws both queues of a camera that renders vertex-lit. Each object
// gets up to eight vertex lights and, when lightmapped, its lightmap, and is drawn with the
// passes of its shader's vertex-lit subshader that suit its lightmap state; no per-pixel lights,
// additive passes or shadows. Consecutive draws of equal set-up share it and go through the
// batch renderer. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Renderers/RenderPathCommon.h"

struct ActiveLights;
struct VertexLightsBlock;

/// Pass-word bits of a vertex-lit entry beyond the pass index.
enum : uint32_t { kVertexLitFirstPassBit = 1u << 16, kVertexLitMultiPassBit = 1u << 17 };

void RenderVertexLitQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, const ActiveLights& activeLights,
                          bool linear, bool clear);
/// The render loop's entry, with the culling results' active lights; the vertex-lit path is never
/// asked to keep objects out of dynamic batches.
void RenderVertexLitQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool disableDynamicBatching,
                          bool clear, bool linear);

bool IsVertexLitPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped);

bool VertexLitOpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b);
bool VertexLitTransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b);
void SortVertexLitPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, bool opaque);

/// What identifies the set-up of one vertex-lit draw.
struct VertexLitDrawState : RenderPathDrawState {
    const VertexLightsBlock* lights = nullptr;

    bool operator==(const VertexLitDrawState& other) const;
};
