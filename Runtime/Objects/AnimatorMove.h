// The root-motion record of "OnAnimatorMoveBuiltin": what an animator hands the body it moves
// each frame. The receiver that applies it marks it handled.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

struct AnimatorMoveRecord {
    Vector3f deltaPosition;
    Quaternionf newRotation;
    /// 1 keeps the body's own vertical motion under gravity, 0 follows the animation alone.
    float gravityWeight = 0.0f;
    uint8_t handled = 0;
};
