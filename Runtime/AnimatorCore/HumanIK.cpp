/*
 * Corrects an evaluated skeleton pose in three passes: look-at turns, limb position goals, limb
 * rotation goals. The local pose carries the result, while the global pose is the working state
 * that aims, reach targets and parent rotations are measured from. A turned bone leaves the global
 * transforms below it stale, so the passes recompute a chain with LocalToGlobalChain before they
 * measure along it again. Weights are clamped to 0..1, and a stage or goal whose weight is not
 * above zero is skipped.
 */
#include "Runtime/AnimatorCore/HumanIK.h"

#include "Runtime/AnimatorCore/AxisFrame.h"
#include "Runtime/AnimatorCore/LimbSolvers.h"
#include "Runtime/AnimatorCore/LimbTwist.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

#include <cmath>

using namespace float4math;

// The order matters beyond the lookup: ReachPositionGoals takes goals 0 and 1 for legs when it
// picks the stretch. All these bones are in kBodyBones, so their node indices are used without a
// test for -1.
const LimbGoalBoneSet LimbGoalBones[kHumanGoalCount] = {
    {kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
    {kRightUpperLeg, kRightLowerLeg, kRightFoot},
    {kLeftUpperArm, kLeftLowerArm, kLeftHand},
    {kRightUpperArm, kRightLowerArm, kRightHand},
};

namespace {

/// The looking direction of a head, neck, spine or chest is its axis frame's −y, of an eye its +x;
/// AimBoneRotation subtracts the axis.
const Float4 kBodyAxis{0.0f, 1.0f, 0.0f, 0.0f};
const Float4 kEyeAxis{-1.0f, 0.0f, 0.0f, 0.0f};

/// NaN stays NaN, so that a weight that is not a number skips its stage.
float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

Float4 Lanes(float v)
{
    return Float4{v, v, v, v};
}

/// global[n].q = normalize(r ⊗ global[n].q), and n's local rotation to match.
void ApplyAim(const Skeleton& skeleton, const Float4& r, int32_t node, SkeletonPose& local, SkeletonPose& global)
{
    // The global rotation is changed first because the local one is derived from it and the
    // parent's global rotation. Nodes below keep their old global transforms until the caller
    // refreshes them.
    Float4& q = global.m_X.Get()[node].q;
    Store(q, Normalize(QuaternionMul(Load(r), Load(q))));
    GlobalToLocalRotationChain(skeleton, global, local, node, node);
}

/// Aims `node` so that the bone `looking` (looking along `axis` from `eye`) turns towards the target.
void Aim(const Human& human, int32_t node, int32_t looking, const Float4& eye, const Float4& axis,
         const Float4& target, float weight, SkeletonPose& local, SkeletonPose& global)
{
    const xform* g = global.m_X.Get();
    // The frame comes from the looking bone but the pivot is the turned node, so a spine can be
    // turned by the amount the head is off target.
    Float4 frame, r;
    AxisFrame(frame, human, looking, g[looking].q);
    AimBoneRotation(r, g[node].t, eye, frame, axis, target, Lanes(weight));
    ApplyAim(*human.m_Skeleton.Get(), r, node, local, global);
}

void LookAt(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t* bones = human.m_HumanBoneIndex;
    const int32_t spine = bones[kSpine], chest = bones[kChest], neck = bones[kNeck], head = bones[kHead];
    const float wc = Clamp01(pose.m_LookAtWeight.x), wb = Clamp01(pose.m_LookAtWeight.y);
    const float wh = Clamp01(pose.m_LookAtWeight.z), we = Clamp01(pose.m_LookAtWeight.w);
    const xform* g = global.m_X.Get();

    // Clamped once, before any bone turns, so that all later stages aim at the same point. A clamp
    // weight of 0 must bypass the call, which divides by a cosine that reaches about 0 there.
    const Float4 target =
        wc > 0.0f ? ClampLookAtTarget(human, global, pose.m_LookAtPosition, wc) : pose.m_LookAtPosition;
    if (wb > 0.0f) {
        // With a chest the spine takes half the weight and the chest then works on the error that
        // remains: wb = 0.6 gives the spine 0.3 and the chest 0.6 of what is left.
        Aim(human, spine, head, g[head].t, kBodyAxis, target, chest >= 0 ? 0.5f * wb : wb, local, global);
        if (chest >= 0) {
            LocalToGlobalChain(skeleton, local, global, head, spine);
            Aim(human, chest, head, g[head].t, kBodyAxis, target, wb, local, global);
        }
    }
    if (wh > 0.0f) {
        LocalToGlobalChain(skeleton, local, global, head, spine);
        if (neck >= 0)
            Aim(human, neck, head, LookAtOrigin(human, global), kBodyAxis, target, 0.5f * wh, local, global);
        // The eye midpoint moves with the head; repeating lets it converge on the target line.
        for (int i = 0; i < 3; ++i) {
            // The squared weight makes up for the three passes: wh = 0.5 aims with 0.25 each time,
            // which for small angles closes about 1 − 0.75³ = 0.58 of the error. A weight of 1
            // stays 1.
            Aim(human, head, head, LookAtOrigin(human, global), kBodyAxis, target, wh * wh, local, global);
            LocalToGlobalChain(skeleton, local, global, head, head);
        }
    }
    if (we > 0.0f) {
        for (HumanBone bone : {kLeftEye, kRightEye}) {
            const int32_t eye = bones[bone];
            if (eye < 0)
                continue;
            // The chain starts at the spine, the lowest bone an earlier stage may have turned, so
            // the eye's position and rotation include all of those turns.
            LocalToGlobalChain(skeleton, local, global, eye, spine);
            Aim(human, eye, eye, g[eye].t, kEyeAxis, target, we, local, global);
        }
    }
}

void ReachPositionGoals(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t* bones = human.m_HumanBoneIndex;
    const xform* g = global.m_X.Get();
    for (uint32_t goal = 0; goal < kHumanGoalCount; ++goal) {
        const HumanGoal& humanGoal = pose.m_GoalArray[goal];
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // weights.
        if (!(humanGoal.m_WeightT > 0.0f))
            continue;
        const int32_t top = bones[LimbGoalBones[goal].top], mid = bones[LimbGoalBones[goal].mid];
        const int32_t end = bones[LimbGoalBones[goal].end];
        const float w = Clamp01(humanGoal.m_WeightT);
        // The look-at pass may have turned the spine and chest above the arms, so the chain is
        // rebuilt from the hips before the end position is read.
        LocalToGlobalChain(skeleton, local, global, end, bones[kHips]);
        const __m128 endPosition = Load(g[end].t);
        Float4 target;
        // This blended point serves only the stretch. SolveLimbIK below gets the full goal
        // position together with w, so passing it this point would apply the weight twice.
        Store(target, _mm_add_ps(endPosition, _mm_mul_ps(Splat(w), _mm_sub_ps(Load(humanGoal.m_X.t), endPosition))));
        const float stretch = w * (goal < 2 ? human.m_LegStretch : human.m_ArmStretch);
        StretchLimb(top, mid, end, target, Lanes(stretch), local, global);
        // Stretching moves the mid and end bones in the local pose; the solver needs their new
        // global positions.
        LocalToGlobalChain(skeleton, local, global, end, top);
        SolveLimbIK(skeleton, top, mid, end, humanGoal.m_X.t, w, local, global);
    }
}

void ReachRotationGoals(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                        SkeletonPose& workspace)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t* bones = human.m_HumanBoneIndex;
    for (uint32_t goal = 0; goal < kHumanGoalCount; ++goal) {
        const HumanGoal& humanGoal = pose.m_GoalArray[goal];
        if (!(humanGoal.m_WeightR > 0.0f))
            continue;
        const int32_t end = bones[LimbGoalBones[goal].end];
        const float w = Clamp01(humanGoal.m_WeightR);
        LocalToGlobalChain(skeleton, local, global, end, bones[kHips]);
        Float4 frame;
        AxisFrame(frame, human, end, global.m_X.Get()[end].q);
        const __m128 a = Load(frame);
        __m128 q = Load(humanGoal.m_X.q);
        // q and −q are the same rotation, but the linear blend below would take the long way round
        // if the two lay in opposite hemispheres.
        if (IsSignNegative(Dot(q, a)))
            q = Negate(q);
        Float4 blended, r;
        Store(blended, Normalize(_mm_add_ps(a, _mm_mul_ps(Splat(w), _mm_sub_ps(q, a)))));
        // Goal rotations are expressed in the end bone's axis frame, so the blend is done there
        // and then converted back to a bone rotation.
        FromAxisFrame(r, human, end, blended);
        SetLimbEndRotation(human, r, goal, local, global, workspace);
    }
}

} // namespace

Float4 LookAtOrigin(const Human& human, const SkeletonPose& global)
{
    const xform& head = global.m_X.Get()[human.m_HumanBoneIndex[kHead]];
    const int32_t left = human.m_HumanBoneIndex[kLeftEye], right = human.m_HumanBoneIndex[kRightEye];
    if (left < 0 || right < 0)
        return head.t;
    const xform* rest = human.m_SkeletonPose.Get()->m_X.Get();
    // The eyes' offsets are taken from the human's own skeleton pose, not from the animated one,
    // so turning the eyes does not move the origin.
    const __m128 middle = _mm_mul_ps(Splat(0.5f), _mm_add_ps(Load(rest[left].t), Load(rest[right].t)));
    Float4 origin;
    Store(origin, _mm_add_ps(Load(head.t), Rotate(Load(head.q), _mm_mul_ps(Load(head.s), middle))));
    return origin;
}

Float4 ClampLookAtTarget(const Human& human, const SkeletonPose& global, const Float4& target, float clampWeight)
{
    const int32_t head = human.m_HumanBoneIndex[kHead];
    const __m128 origin = Load(LookAtOrigin(human, global));
    Float4 frame;
    AxisFrame(frame, human, head, global.m_X.Get()[head].q);
    const __m128 toTarget = _mm_sub_ps(Load(target), origin);
    // The looking direction is given the target's distance, so that rotating it by q yields a
    // point and not just a direction.
    const __m128 looking =
        _mm_mul_ps(Splat(Length(toTarget)), Rotate(Load(frame), _mm_setr_ps(0.0f, -1.0f, 0.0f, 0.0f)));
    Float4 q;
    Store(q, Normalize(FromTo(looking, toTarget)));
    // With w not negative, q.w is the cosine of half the angle between looking direction and
    // target, at most 180 degrees, and can be compared with c.
    if (q.w < 0.0f)
        q = Float4{-q.x, -q.y, -q.z, -q.w};
    // Cosine of half the limit angle: clampWeight 0.5 gives a limit of 90 degrees and c ≈ 0.707.
    const float c = std::cos(0.5f * (1.0f - clampWeight) * 180.0f * 0.0174532924f);
    if (c > q.w) {
        // Past the allowed angle: the rotation eased towards it, deliberately not renormalised,
        // which also shortens or lengthens the target's distance.
        const float s = (c - q.w) * Scalar(Reciprocal(Splat(c)));
        // At the limit s is 0 and q is unchanged, so there is no jump. With c ≈ 0.707, a target at
        // 120 degrees has q.w = 0.5 and s ≈ 0.29, and comes back to about 75 degrees; one directly
        // behind has s = 1 and ends straight ahead.
        q = Float4{q.x * (1.0f - s), q.y * (1.0f - s), q.z * (1.0f - s), c + (1.0f - c) * s};
    }
    Float4 clamped;
    Store(clamped, _mm_add_ps(origin, Rotate(Load(q), looking)));
    return clamped;
}

void AimBoneRotation(Float4& out, const Float4& pivot, const Float4& eye, const Float4& axisFrame, const Float4& axis,
                     const Float4& target, const Float4& weight)
{
    const __m128 e = Load(eye), p = Load(pivot), t = Load(target);
    const float d = Length(_mm_sub_ps(t, e));
    const __m128 lookPoint = _mm_sub_ps(e, _mm_mul_ps(Splat(d), Rotate(Load(axisFrame), Load(axis))));
    // Both points are seen from the pivot, not the eye, because the bone turns about its own joint
    // and carries the eye along.
    const __m128 q = FromTo(_mm_sub_ps(lookPoint, p), _mm_sub_ps(t, p));
    const float wz = weight.z;
    // Scaling the vector part and normalising shortens the turn, though not in proportion: weight
    // 0.5 turns a 90 degree error by about 53 degrees.
    Store(out, Normalize(_mm_mul_ps(q, _mm_setr_ps(wz, wz, wz, 1.0f))));
}

void SetLimbEndRotation(const Human& human, const Float4& r, uint32_t goal, SkeletonPose& local,
                        const SkeletonPose& global, SkeletonPose& workspace)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t end = human.m_HumanBoneIndex[LimbGoalBones[goal].end];
    const int32_t parent = skeleton.m_Node.Get()[end].m_ParentId;
    Float4& q = local.m_X.Get()[end].q;
    // The parent's global rotation must be current here; ReachRotationGoals refreshes the chain
    // just before the call.
    Store(q, Normalize(QuaternionMul(Conjugate(Load(global.m_X.Get()[parent].q)), Load(r))));
    TransferTwistToMid(human, local, workspace, LimbGoalBones[goal].mid, LimbGoalBones[goal].end);
}

void ApplyHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& workspace)
{
    // Look-at runs first because the arms hang from the bones it turns and would be carried off
    // their goals. Positions precede rotations because bending a limb also turns its end bone.
    LookAt(human, pose, local, global);
    ReachPositionGoals(human, pose, local, global);
    ReachRotationGoals(human, pose, local, global, workspace);
}
