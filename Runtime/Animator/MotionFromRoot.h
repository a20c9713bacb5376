// The motion transform of a humanoid clip without motion curves, taken from a root transform: its
// horizontal position, its height (at the root or the lower foot) and its heading, after the
// clip's bake options froze channels at the start root's values or measured them from it, raised
// by the clip's level and turned by its orientation offset. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/AnimatorCore/Xform.h"

/// What every motion of one clip's evaluation is measured against: the orientation-offset
/// rotation and the start root's channels. Made once per evaluation.
struct MotionFromRootContext {
    Float4 offset;
    Float4 startHeading;
    float startX = 0.0f;
    float startZ = 0.0f;
    float startHeight = 0.0f;
};

/// The clip's start root as the humanoid evaluation reads it: with unit scale, as a humanoid
/// clip's roots have.
xform RigidStartX(const ClipMuscleConstant& clip);

MotionFromRootContext MakeMotionFromRootContext(const ClipMuscleConstant& clip);

/// The root's height: at the root, or with m_HeightFromFeet at the lowest of the root and the two
/// feet (given relative to the root).
float RootHeight(const ClipMuscleConstant& clip, const xform& root, const xform& leftFoot, const xform& rightFoot);

/// Translation (x, height, z, 0) and the heading, each under the clip's bake options, with the
/// level added and the orientation offset applied; scale 1. The feet are read only with
/// m_HeightFromFeet.
xform MotionFromRoot(const ClipMuscleConstant& clip, const MotionFromRootContext& context, const xform& root,
                     const xform& leftFoot, const xform& rightFoot);
xform MotionFromRoot(const ClipMuscleConstant& clip, const xform& root, const xform& leftFoot, const xform& rightFoot);
