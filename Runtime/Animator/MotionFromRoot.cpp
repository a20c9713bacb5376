/*
 * Derives a humanoid clip's motion transform from its root by reducing the root to a position, a
 * height and a heading. The start root's channels are gathered into a context first, and each
 * later root is then frozen to them or measured from them. Both go through RootHeight, so the
 * start height and the current height follow the same rule and can be subtracted.
 */
#include "Runtime/Animator/MotionFromRoot.h"

#include "Runtime/Animator/ClipRootMotion.h"
#include "Runtime/AnimatorCore/Float4Math.h"

#include <algorithm>

using namespace float4math;

namespace {
/// The height of a foot given relative to the root.
float FootHeight(const xform& root, const xform& foot)
{
    Float4 offset;
    // The foot is scaled and rotated by the root before its height is added. With an upright root
    // of unit scale at height 1, a foot at -0.95 ends up at 0.05, which RootHeight then prefers to
    // the root's 1.
    Store(offset, Rotate(Load(root.q), _mm_mul_ps(Load(root.s), Load(foot.t))));
    return root.t.y + offset.y;
}
} // namespace

xform RigidStartX(const ClipMuscleConstant& clip)
{
    xform start = clip.m_StartX;
    start.s = Float4{1.0f, 1.0f, 1.0f, 1.0f};
    return start;
}

float RootHeight(const ClipMuscleConstant& clip, const xform& root, const xform& leftFoot, const xform& rightFoot)
{
    if (!clip.m_HeightFromFeet)
        return root.t.y;
    return std::min(root.t.y, std::min(FootHeight(root, leftFoot), FootHeight(root, rightFoot)));
}

MotionFromRootContext MakeMotionFromRootContext(const ClipMuscleConstant& clip)
{
    MotionFromRootContext context;
    Store(context.offset, OrientationOffsetRotation(clip));
    Store(context.startHeading, HeadingRotation(Load(clip.m_StartX.q)));
    context.startX = clip.m_StartX.t.x;
    context.startZ = clip.m_StartX.t.z;
    // The start feet are relative to the start root, so its scale would stretch their offsets; the
    // rigid copy prevents that.
    context.startHeight = RootHeight(clip, RigidStartX(clip), clip.m_LeftFootStartX, clip.m_RightFootStartX);
    return context;
}

xform MotionFromRoot(const ClipMuscleConstant& clip, const MotionFromRootContext& context, const xform& root,
                     const xform& leftFoot, const xform& rightFoot)
{
    float x = root.t.x, z = root.t.z;
    float y = RootHeight(clip, root, leftFoot, rightFoot);
    __m128 heading = HeadingRotation(Load(root.q));

    // Loop-blend masks freeze a channel at its start value.
    if (clip.m_LoopBlendPositionXZ)
    {
        x = context.startX;
        z = context.startZ;
    }
    if (clip.m_LoopBlendPositionY)
        y = context.startHeight;
    if (clip.m_LoopBlendOrientation)
        heading = Load(context.startHeading);
    // Start-relative masks then measure it from the start value.
    if (clip.m_KeepOriginalPositionXZ)
    {
        // The order matters when both options are set. With a start x of 2 and a root x of 5,
        // freezing gives 2, measuring gives 3, and both together give 0.
        x -= context.startX;
        z -= context.startZ;
    }
    if (clip.m_KeepOriginalPositionY)
        y -= context.startHeight;
    if (clip.m_KeepOriginalOrientation)
        heading = QuaternionMul(heading, Conjugate(Load(context.startHeading)));

    xform motion;
    // The level is added after the subtraction, so it stays in the result even when the height is
    // measured from the start.
    motion.t = Float4{x, y + clip.m_Level, z, 0.0f};
    Store(motion.q, Normalize(QuaternionMul(heading, Load(context.offset))));
    return motion;
}

xform MotionFromRoot(const ClipMuscleConstant& clip, const xform& root, const xform& leftFoot, const xform& rightFoot)
{
    // Rebuilds the context on each call; use the other overload for several roots of one clip.
    return MotionFromRoot(clip, MakeMotionFromRootContext(clip), root, leftFoot, rightFoot);
}
