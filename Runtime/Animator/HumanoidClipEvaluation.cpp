#include "Runtime/Animator/HumanoidClipEvaluation.h"

#include "Runtime/Animator/ClipRootMotion.h"
#include "Runtime/Animator/MotionFromRoot.h"
#include "Runtime/Animator/MuscleClipPose.h"
#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"

#include <cmath>
#include <cstdint>

using namespace float4math;

namespace {
const Float4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};
/// Turns a mirrored foot's and a mirrored hand's rotation back onto the side they were taken from.
const Float4 kMirroredFootTurn{0.0f, 1.0f, 0.0f, 0.0f};
const Float4 kMirroredHandTurn{0.0f, 0.0f, 1.0f, 0.0f};
/// Whole cycles a match target counts at most; far beyond any real request.
const float kMaxTargetCycles = 1048576.0f;

/// What the stages of one evaluation share.
struct HumanoidClipFrame {
    float previousU = 0.0f, currentU = 0.0f, currentCycles = 0.0f;
    float previousTime = 0.0f, currentTime = 0.0f;
    bool mirror = false;
    bool hasMotion = false;
    bool loopBlend = false;
    /// The start root and the root at the stop (E), both rigid.
    xform startRoot, stopRoot;
    /// The motion transforms at the previous and current time and at the clip's start and stop.
    xform previousMotion, currentMotion, startMotion, stopMotion;
    /// The loop-blend mismatch of the root (Δ).
    xform rootMismatch;
    MotionFromRootContext motionContext;
};

/// The root's loop-blend correction at normalised time u: the identity without loop blend.
xform RootCorrection(const HumanoidClipFrame& frame, float u)
{
    return frame.loopBlend ? XformWeight(frame.rootMismatch, u) : xform();
}

/// Goal g's loop-blend correction at u.
xform GoalCorrection(const ClipMuscleConstant& clip, const HumanoidClipFrame& frame, uint32_t goal, float u)
{
    return frame.loopBlend ? XformWeight(clip.m_DeltaPose.m_GoalArray[goal].m_X, u) : xform();
}

/// x reflected through the character's left-right plane.
xform Mirrored(const xform& x)
{
    xform r = x;
    r.t.x = -x.t.x;
    r.q.y = -x.q.y;
    r.q.z = -x.q.z;
    return r;
}

/// x reflected, its rotation then turned by `turn` on the right.
xform MirroredAndTurned(const xform& x, const Float4& turn)
{
    xform r = Mirrored(x);
    Store(r.q, QuaternionMul(Load(r.q), Load(turn)));
    return r;
}

/// c multiplied by itself `count` times, by squaring.
xform Power(xform c, uint32_t count)
{
    xform result;
    for (; count != 0; count >>= 1)
    {
        if ((count & 1u) != 0)
            result = XformMul(result, c);
        if (count > 1)
            c = XformMul(c, c);
    }
    return result;
}

void ComputeMotions(const ClipMuscleConstant& clip, const MotionRecord& motion, const HumanPose& pose,
                    ClipSampleState& memory, HumanoidClipFrame& frame)
{
    if (frame.hasMotion)
    {
        SampleClipMotionX(frame.previousMotion, clip, memory, frame.previousTime);
        SampleClipMotionX(frame.currentMotion, clip, memory, frame.currentTime);
        frame.startMotion = clip.m_MotionStartX;
        frame.stopMotion = clip.m_MotionStopX;
        return;
    }
    const MotionFromRootContext& context = frame.motionContext;
    const HumanGoal* delta = clip.m_DeltaPose.m_GoalArray.begin();
    frame.previousMotion =
        MotionFromRoot(clip, context, motion.m_PrevRootX, motion.m_PrevLeftFootX, motion.m_PrevRightFootX);
    frame.currentMotion =
        MotionFromRoot(clip, context, pose.m_RootX, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    frame.startMotion = MotionFromRoot(clip, context, frame.startRoot, clip.m_LeftFootStartX, clip.m_RightFootStartX);
    frame.stopMotion = MotionFromRoot(clip, context, frame.stopRoot, XformMulInv(clip.m_LeftFootStartX, delta[0].m_X),
                                      XformMulInv(clip.m_RightFootStartX, delta[1].m_X));
}

/// Where the target's body part will be at the target time, seen from the current motion
/// transform; counting the whole cycles up to it under loop blend.
xform ComputeMatchTarget(const ClipMuscleConstant& clip, const LeafClipInput& input, int32_t target,
                         const HumanoidClipFrame& frame, ClipSampleState& memory)
{
    const bool atStop = input.targetTime == 1.0f;
    float u = 1.0f, cycles = 0.0f, time = clip.m_StopTime;
    if (!atStop)
        time = ComputeClipTime(input.targetTime, clip.m_StartTime, clip.m_StopTime,
                               clip.m_CycleOffset + input.cycleOffset, clip.m_LoopTime, input.reverse, &u, &cycles);

    xform root = frame.stopRoot;
    if (!atStop)
        SampleClipRootX(root, clip, memory, time);
    xform motion;
    if (frame.hasMotion)
    {
        if (atStop)
            motion = clip.m_MotionStopX;
        else
            SampleClipMotionX(motion, clip, memory, time);
    }
    else if (clip.m_HeightFromFeet)
    {
        xform leftFoot, rightFoot;
        SampleClipGoalX(leftFoot, clip, memory, time, 0);
        SampleClipGoalX(rightFoot, clip, memory, time, 1);
        motion = MotionFromRoot(clip, frame.motionContext, root, leftFoot, rightFoot);
    }
    else
        motion = MotionFromRoot(clip, frame.motionContext, root, xform(), xform());

    xform reached = motion;
    const float wholeCycles = cycles - frame.currentCycles;
    if (frame.loopBlend && wholeCycles >= 1.0f)
    {
        // A target time from a script may lie any distance ahead: the cycles are counted up to a
        // bound, each power by squaring.
        const uint32_t count = uint32_t(wholeCycles < kMaxTargetCycles ? wholeCycles : kMaxTargetCycles);
        reached = XformMul(motion, Power(XformInvMul(frame.startMotion, frame.stopMotion), count));
    }
    xform result = XformInvMul(frame.currentMotion, reached);
    if (target >= kTargetRoot)
        result = XformMul(result, XformMul(XformInvMul(motion, root), RootCorrection(frame, u)));
    if (target >= kTargetFirstGoal)
    {
        uint32_t goal = uint32_t(target - kTargetFirstGoal);
        // A mirrored evaluation answers for the other side's goal.
        if (frame.mirror)
            goal ^= 1u;
        xform goalX;
        SampleClipGoalX(goalX, clip, memory, time, goal);
        result = XformMul(result, XformMul(goalX, GoalCorrection(clip, frame, goal, u)));
    }
    return result;
}

/// The root motion between the previous and the current time; one wrap of a looping clip, either
/// way, is recognised.
xform ComputeRootMotionDelta(const ClipMuscleConstant& clip, const LeafClipInput& input,
                             const HumanoidClipFrame& frame)
{
    const xform& previous = frame.previousMotion;
    const xform& current = frame.currentMotion;
    if (!clip.m_LoopTime)
        return input.previousTime != input.time ? XformInvMul(previous, current) : xform();
    const float distance = std::fabs(frame.currentU - frame.previousU);
    if (distance <= 0.5f)
        return frame.currentU != frame.previousU ? XformInvMul(previous, current) : xform();
    if (frame.currentU < frame.previousU)
        // Wrapped forwards past the stop: to the stop, then on from the start.
        return XformMul(XformInvMul(previous, frame.stopMotion), XformInvMul(frame.startMotion, current));
    return XformMul(XformInvMul(previous, frame.startMotion), XformInvMul(frame.stopMotion, current));
}

/// The delta's rotation with w never negative, and for a clip without motion curves only its turn
/// about y and only the channels its bake options let move; scale 1.
void MakeCanonical(const ClipMuscleConstant& clip, bool hasMotion, xform& delta)
{
    const float w = delta.q.w == 0.0f ? 1e-6f : delta.q.w;
    Float4 h;
    Store(h, _mm_mul_ps(Load(delta.q), Reciprocal(Splat(w))));
    if (!hasMotion)
    {
        h.x = 0.0f;
        h.z = 0.0f;
        ClearFrozenPositionChannels(clip, delta.t);
        if (clip.m_LoopBlendOrientation)
            h.y = 0.0f;
    }
    Store(delta.q, Normalize(_mm_setr_ps(h.x, h.y, h.z, 1.0f)));
    delta.t.w = 0.0f;
    delta.s = kUnitScale;
}
} // namespace

void EvaluateHumanoidClip(const ClipMuscleConstant& clip, const LeafClipInput& input, const float* samples,
                          MotionRecord& motion, HumanPose& pose, ClipSampleState& memory)
{
    const int32_t target = ClampTargetIndex(input.targetIndex);
    HumanoidClipFrame frame;
    const float cycle = clip.m_CycleOffset + input.cycleOffset;
    float previousCycles = 0.0f;
    frame.previousTime = ComputeClipTime(input.previousTime, clip.m_StartTime, clip.m_StopTime, cycle, clip.m_LoopTime,
                                         input.reverse, &frame.previousU, &previousCycles);
    frame.currentTime = ComputeClipTime(input.time, clip.m_StartTime, clip.m_StopTime, cycle, clip.m_LoopTime,
                                        input.reverse, &frame.currentU, &frame.currentCycles);
    frame.mirror = clip.m_Mirror != input.mirror;
    frame.hasMotion = ClipHasMotionCurves(clip);
    frame.loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
    // A humanoid clip's roots are rigid; scales a damaged clip gives them are not carried on.
    frame.startRoot = RigidStartX(clip);
    frame.stopRoot = XformMulInv(frame.startRoot, clip.m_DeltaPose.m_RootX);
    frame.stopRoot.s = kUnitScale;
    frame.motionContext = MakeMotionFromRootContext(clip);

    HumanPoseFromClipValues(clip, samples, pose);
    const xform sampledRoot = pose.m_RootX;
    ComputeMotions(clip, motion, pose, memory, frame);
    if (frame.loopBlend)
        // The root relative to the motion at the start, seen from the root relative to the motion
        // at the stop.
        frame.rootMismatch = XformInvMul(XformInvMul(frame.stopMotion, frame.stopRoot),
                                         XformInvMul(frame.startMotion, frame.startRoot));

    xform targetX = ComputeMatchTarget(clip, input, target, frame, memory);

    if (frame.loopBlend)
    {
        // Muscles gain u times the mismatch and each goal its weighted mismatch; the root written
        // here is replaced below.
        HumanPose correction;
        WeightHumanPose(correction, clip.m_DeltaPose, frame.currentU);
        AddHumanPose(pose, pose, correction);
    }

    // The body seen from this frame's motion transform.
    const xform root = XformMul(XformInvMul(frame.currentMotion, sampledRoot), RootCorrection(frame, frame.currentU));
    pose.m_RootX = root;
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        pose.m_GoalArray[g].m_X = XformMul(root, pose.m_GoalArray[g].m_X);

    // The previous feet in the previous motion frame.
    const xform previousRoot = XformMul(motion.m_PrevRootX, RootCorrection(frame, frame.previousU));
    const xform leftFoot = XformInvMul(
        frame.previousMotion,
        XformMul(previousRoot, XformMul(motion.m_PrevLeftFootX, GoalCorrection(clip, frame, 0, frame.previousU))));
    const xform rightFoot = XformInvMul(
        frame.previousMotion,
        XformMul(previousRoot, XformMul(motion.m_PrevRightFootX, GoalCorrection(clip, frame, 1, frame.previousU))));

    xform delta = ComputeRootMotionDelta(clip, input, frame);
    MakeCanonical(clip, frame.hasMotion, delta);

    if (frame.mirror)
    {
        MirrorHumanPose(pose);
        delta = Mirrored(delta);
        if (target >= kTargetFirstGoal)
            targetX = MirroredAndTurned(targetX, target < kTargetFirstGoal + 2 ? kMirroredFootTurn : kMirroredHandTurn);
        else
            targetX = Mirrored(targetX);
        motion.m_PrevLeftFootX = MirroredAndTurned(rightFoot, kMirroredFootTurn);
        motion.m_PrevRightFootX = MirroredAndTurned(leftFoot, kMirroredFootTurn);
    }
    else
    {
        motion.m_PrevLeftFootX = leftFoot;
        motion.m_PrevRightFootX = rightFoot;
    }
    motion.m_DX = delta;
    motion.m_TargetX = targetX;
    motion.m_MotionX = frame.currentMotion;
}
