// What one camera's culling pass leaves for its render: the visible node indices of each node set
// with the parameters they were culled with, a copy of each visible renderer, the active lights,
// per visible node the indices of the active lights that touch it, and each LOD group's level
// mask and fade for the camera. Rendering refuses a record that no culling pass completed.
#pragma once

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/SceneVisibilityQueries.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/VisibleNode.h"

class Shader;

struct CullResults {
    SceneCullingParameters parameters;
    SceneCullingOutput visible;
    /// One entry per visible renderer, in set order.
    dynamic_array<VisibleNode> visibleNodes;
    /// The terrain's renderers of this pass (the terrain node set points at them).
    dynamic_array<RendererNode> terrainNodes;
    dynamic_array<AABB> terrainBounds;
    ActiveLights activeLights;
    /// The active lights whose shadows are drawn (filled when the quality level has shadows).
    dynamic_array<int32_t> shadowCastingLights;
    /// Filled when the pass needs lighting (hasShadowCullingData).
    ShadowCullingData shadowCullingData;
    bool hasShadowCullingData = false;
    /// For visible node i of a set, its lights are lightIndices[offsets[i]] up to offsets[i + 1].
    dynamic_array<uint32_t> lightOffsets[kNodeSetCount];
    dynamic_array<int32_t> lightIndices;
    /// One level mask and one fade per LOD group (entry 0 unused), for this camera; the
    /// parameters' LOD masks point at the masks.
    dynamic_array<uint8_t> lodMasks;
    dynamic_array<float> lodFades;
    /// The path the camera resolved to when it was culled.
    int renderPath = 0;
    /// Replacement shader of this pass, or null; its tag's name identifier when hasReplacementTag.
    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool hasReplacementTag = false;
    bool needsLighting = false;
    bool needsPerObjectLights = true;
    bool forwardWithoutDualLightmaps = false;
    /// Set when a culling pass completed.
    bool culled = false;
};
