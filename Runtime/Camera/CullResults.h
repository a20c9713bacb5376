// What one camera's culling pass leaves for its render: the visible node indices of each node set
// with the parameters they were culled with.
#pragma once

#include "Runtime/Camera/SceneVisibilityQueries.h"

struct CullResults {
    SceneCullingParameters parameters;
    SceneCullingOutput visible;
};
