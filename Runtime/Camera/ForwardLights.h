// Per-object light selection of the forward path: which of an object's lights is the main
// directional light of the base pass, which get additive passes, which are evaluated per vertex
// and which fold into spherical harmonics with the ambient colour, with cross-fades at the limits;
// then the base pass's light parameters. Also the fixed-function light choice of the vertex-lit
// path. Main thread only.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"

enum { kSHCoefficientCount = 9, kSHFloatCount = 27, kMaxForwardVertexLights = 4, kMaxSelectedVertexLights = 8 };

/// One drawn object's light set, followed in the buffer by its light pointers (pixel lights, then
/// vertex lights).
struct ForwardLightsBlock {
    /// Coefficient k, channel c at 3k + c.
    float sh[kSHFloatCount];
    const ActiveLight* mainLight;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float lastPixelLightBlend;
    float lastVertexLightBlend;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};
static_assert(sizeof(ForwardLightsBlock) % alignof(const ActiveLight*) == 0, "light pointers follow the block");

/// What light selection reads of the object drawn.
struct ForwardLitObject {
    const TransformInfo* transform;
    int32_t layer;
};

/// The vertex-lit path's light set, followed in the buffer by its light pointers.
struct alignas(alignof(const ActiveLight*)) VertexLightsBlock {
    int32_t lightCount;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};

typedef std::pair<int32_t, float> LightImportance;

/// (index, importance) of the lights, most important first; equal importances in any order.
dynamic_array<LightImportance> SortLightsByImportance(const int32_t* indices, int count,
                                                      const ActiveLights& activeLights, const Vector3f& centre);
void AddLightToSH(const TransformInfo& node, const Light& light, float sh[kSHFloatCount], float weight);
void SetSHConstants(const float sh[kSHFloatCount]);
/// Appends one block for the object; returns its offset in the buffer.
size_t ComputeForwardLights(const int32_t* lightIndices, int count, const ActiveLights& activeLights,
                            const ForwardLitObject& object, bool lightmapped, bool dualLightmaps, bool vertexLitPass,
                            int pixelLightCount, bool noAdditivePass, const ColorRGBA& ambient,
                            dynamic_array<uint8_t>& buffer);
void SetupForwardBasePass(const ForwardLightsBlock& block);

/// Appends a block of n = min(maxLights, 8, count) and the n most important lights; returns its offset.
size_t SelectVertexLights(const int32_t* lightIndices, int count, const ActiveLights& activeLights,
                          const TransformInfo& node, dynamic_array<uint8_t>& buffer);
void SetupVertexLights(int count, const ActiveLight* const* lights);
