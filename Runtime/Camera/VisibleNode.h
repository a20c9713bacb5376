// One visible renderer of a culling pass: a copy of the renderer's transform information, so that
// sorting and drawing read one contiguous array and never the renderer's transform.
#pragma once

#include "Runtime/Camera/BaseRenderer.h"

struct VisibleNode : TransformInfo {
    BaseRenderer* renderer = nullptr;
    /// Level-of-detail fade handed to the device with each draw; culling writes 0.
    float lodFade = 0.0f;

    void SetTransformInfo(const TransformInfo& info) { static_cast<TransformInfo&>(*this) = info; }
};
