// The deferred lighting path: draws a camera's opaque queue in three stages over one sorted order.
// The base pass writes normals into a screen-sized texture (with the target's depth buffer) and a
// stencil value per pixel; the lighting stage draws every visible light as a screen-space shape
// into a light buffer, tested against those stencil values; the final pass draws the objects
// again into the target, reading the light buffer. Objects whose shaders have no deferred
// subshader are handed back as leftovers for the forward path. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"

struct ActiveLights;

/// The light masks of the layers that at least one light does not light: up to four of them get a
/// stencil bit, the lowest-numbered layer bit 3, the next 2, then 1 and 0.
struct LayerStencilMap {
    uint32_t mask = 0;
    int32_t stencilBit[32];
    int32_t count = 0;

    void Init(uint32_t layerMask);
    /// The complement of the AND of the registered lights' culling masks (lights with mask 0
    /// skipped); 0 without lights.
    static uint32_t ComputeExcludedLayers();
};

/// The stencil bits of the layers a light's culling mask excludes (0 for a light of every layer):
/// ORed into the light's read masks, they keep its pixels of those layers from passing.
uint32_t LightLayerStencilBits(uint32_t cullingMask, const LayerStencilMap& map);

/// Stencil bits the base pass writes and the lighting stage tests.
enum : uint32_t {
    kDeferredStencilDrawn = 0x80,
    kDeferredStencilNotLightmapped = 0x40,
    kDeferredStencilBeyondShadows = 0x20,
    kDeferredStencilVolume = 0x10
};

/// The stencil value of one object of the base pass.
uint32_t DeferredStencilValue(bool lightmapped, bool withinShadowDistance, int layerStencilBit);

/// The base-pass order: layering, queue, lightmap, static batch (descending), material, distance.
bool DeferredObjectLess(const RenderObjectData& a, const RenderObjectData& b);

/// Light shapes of the lighting stage.
enum DeferredLightShape { kLightShapeQuad = 0, kLightShapeIcosahedron, kLightShapeIcosphere, kLightShapePyramid };
/// The shape a light is drawn as: a rectangle for directional lights and volumes crossing both the
/// near and the far plane, else a coarse sphere for small point lights, a fine one for larger.
DeferredLightShape ChooseDeferredLightShape(int lightType, bool crossesNear, bool crossesFar, float screenHeight);

/// The whole path over the opaque queue; the outputs are cleared first.
void RenderDeferredLightingQueue(RenderLoop& loop, RenderObjectQueue& queue, DeferredQueueOutputs& outputs,
                                 const ActiveLights& activeLights, bool linear);
/// The render loop's entry: the culling results' active lights.
void RenderDeferredQueue(RenderLoop& loop, RenderObjectQueue& queue, DeferredQueueOutputs& outputs, bool linear);

/// Forgets the materials (the shadow blur's too) and meshes kept between renders and the
/// once-only report.
void ResetDeferredLightingResources();
