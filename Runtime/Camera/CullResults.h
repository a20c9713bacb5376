// What one camera's culling pass leaves for its render: the visible node indices of each node set
// with the parameters they were culled with, the active lights, and per visible node the indices
// of the active lights that touch it.
#pragma once

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/SceneVisibilityQueries.h"

struct CullResults {
    SceneCullingParameters parameters;
    SceneCullingOutput visible;
    ActiveLights activeLights;
    /// For visible node i of a set, its lights are lightIndices[offsets[i]] up to offsets[i + 1].
    dynamic_array<uint32_t> lightOffsets[kNodeSetCount];
    dynamic_array<int32_t> lightIndices;
};
