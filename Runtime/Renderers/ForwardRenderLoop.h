// The forward render path: draws one queue of a camera (opaque or transparent) with per-pixel
// lighting. Each object gets its subshader (the shader's forward one, else its vertex-lit one as
// a fallback) and its light block; each suitable pass becomes a sorted entry; the entries are
// drawn in order, the base pass with the main light, ambient light and vertex lights, one direct
// draw of the additive pass per extra per-pixel light, fallback vertex passes with vertex lights
// and unlit passes with none. Consecutive draws of equal set-up share it and go through the batch
// renderer. In the opaque queue, the shadow maps of the main light and of the additional lights
// that cast shadows onto the queue's receivers are rendered first and sampled by the receivers'
// passes. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Renderers/RenderPathCommon.h"

struct ActiveLights;

/// Pass-word bits of a forward entry beyond the pass index.
enum : uint32_t {
    kForwardPassLightModeShift = 8,
    kForwardPassLightModeMask = 0xFFu << kForwardPassLightModeShift,
    kForwardFirstPassBit = 1u << 24,
    kForwardMultiPassBit = 1u << 25
};

/// The render options of a pass: bit 0 soft vegetation.
const uint32_t kRenderOptionSoftVegetation = 1;

/// Draws the queue: opaque selects the opaque sort; disableDynamicBatching keeps objects that are
/// not statically batched out of dynamic batches; clear asks for the camera's clear first.
void RenderForwardQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool disableDynamicBatching,
                        const ActiveLights& activeLights, bool linear, bool clear);
/// The render loop's entry, with the culling results' active lights.
void RenderForwardQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool disableDynamicBatching,
                        bool clear, bool linear);

/// The pass filter of the forward path.
bool IsForwardPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped,
                           bool vertexLitFallback, bool hasAdditionalLights);

/// The order of the entries (objects of the queue): the opaque and the transparent table.
bool ForwardOpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b);
bool ForwardTransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b);
void SortForwardPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, bool opaque);

struct ForwardLightsBlock;
/// What identifies the set-up of one forward draw.
struct ForwardDrawState : RenderPathDrawState {
    /// One past the last light mode: no light mode.
    int lightMode = 10;
    const ForwardLightsBlock* lights = nullptr;
    int receiveShadows = -1;

    bool operator==(const ForwardDrawState& other) const;
};
