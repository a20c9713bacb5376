/*
 * Runs a human pose through the skeleton twice over: muscles become local rotations, the resulting
 * global pose is measured for its centre of mass and torso rotation, and the hips are then stored
 * relative to that measured body. HumanPoseToSkeletonPose drives this, and the order matters,
 * because the measuring functions read global positions that exist only after LocalToGlobalPose.
 * Missing bones are folded on the output pose before each conversion, so the input poses stay as
 * they were.
 */
#include "Runtime/AnimatorCore/HumanPoseToSkeleton.h"

#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

using namespace float4math;

namespace {

/// The muscles feeding the x, y and z lanes of each bone's DoF vector, -1 for none: z the first
/// muscle (front-back, down-up, nod, close, stretch), y the second, x the twist or turn.
const int8_t kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23}, {-1, 32, 31}, {2, 1, 0},
    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34}, {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39},
    {49, -1, 48}, {-1, 42, 41}, {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16},
};

const float kThird = 0.333333343f;

bool Present(const Human& human, uint32_t bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

// Makes no presence test: an index of -1 would read in front of the array, so an optional bone has
// to pass Present first.
__m128 Position(const Human& human, const SkeletonPose& global, uint32_t bone)
{
    return Load(global.m_X.Get()[human.m_HumanBoneIndex[bone]].t);
}

/// The average of two bones' positions.
__m128 Middle(const Human& human, const SkeletonPose& global, uint32_t a, uint32_t b)
{
    return _mm_mul_ps(_mm_add_ps(Position(human, global, a), Position(human, global, b)), Splat(0.5f));
}

// Estimates where a part's mass sits from joint positions, for most limb parts the midpoint
// between the joint and the next one down. A part without a case of its own uses its joint's
// position.
__m128 CenterOf(const Human& human, const SkeletonPose& global, uint32_t part)
{
    auto p = [&](uint32_t bone) { return Position(human, global, bone); };
    switch (part) {
    case kHips:
        // The hips' own joint does not enter; the three joints around it outline the pelvis.
        return _mm_mul_ps(_mm_add_ps(_mm_add_ps(p(kLeftUpperLeg), p(kRightUpperLeg)), p(kSpine)), Splat(kThird));
    case kLeftUpperLeg:
        return Middle(human, global, kLeftUpperLeg, kLeftLowerLeg);
    case kRightUpperLeg:
        return Middle(human, global, kRightUpperLeg, kRightLowerLeg);
    case kLeftLowerLeg:
        return Middle(human, global, kLeftLowerLeg, kLeftFoot);
    case kRightLowerLeg:
        return Middle(human, global, kRightLowerLeg, kRightFoot);
    case kSpine:
        if (Present(human, kChest))
            return Middle(human, global, kSpine, kChest);
        // The weights sum to 1 (0.1 + 0.45 + 0.45). With the spine at height 1.0 and both upper
        // arms at 1.4 the centre is at 0.1 + 1.26 = 1.36.
        return _mm_add_ps(_mm_mul_ps(Splat(0.1f), p(kSpine)),
                          _mm_mul_ps(Splat(0.45f), _mm_add_ps(p(kLeftUpperArm), p(kRightUpperArm))));
    case kChest:
        // All three optional bones are needed for the four-point mean; if one is absent, the upper
        // arms stand in, so no index of -1 is read.
        if (Present(human, kNeck) && Present(human, kLeftShoulder) && Present(human, kRightShoulder))
            return _mm_mul_ps(_mm_add_ps(_mm_add_ps(p(kChest), p(kNeck)), _mm_add_ps(p(kLeftShoulder), p(kRightShoulder))),
                              Splat(0.25f));
        return _mm_mul_ps(_mm_add_ps(_mm_add_ps(p(kChest), p(kLeftUpperArm)), p(kRightUpperArm)), Splat(kThird));
    case kNeck:
        return Middle(human, global, kNeck, kHead);
    case kLeftShoulder:
        return Middle(human, global, kLeftShoulder, kLeftUpperArm);
    case kRightShoulder:
        return Middle(human, global, kRightShoulder, kRightUpperArm);
    case kLeftUpperArm:
        return Middle(human, global, kLeftUpperArm, kLeftLowerArm);
    case kRightUpperArm:
        return Middle(human, global, kRightUpperArm, kRightLowerArm);
    case kLeftLowerArm:
        // From the upper arm, not the lower arm, unlike the right side.
        return Middle(human, global, kLeftUpperArm, kLeftHand);
    case kRightLowerArm:
        return Middle(human, global, kRightLowerArm, kRightHand);
    default:
        return p(part);
    }
}

/// The rotation whose matrix has the columns x, y and z.
__m128 AxesToQuaternion(const Float4& x, const Float4& y, const Float4& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z, m01 = y.x, m11 = y.y, m21 = y.z, m02 = z.x, m12 = z.y, m22 = z.z;
    __m128 q;
    // Each branch builds the quaternion times four of its own components, choosing one whose
    // square is at least 1/4. That lane is then at least 1, so normalising never divides by a
    // value near 0. A half turn about y (m00 = -1, m11 = 1, m22 = -1) takes the third branch and
    // gives (0, 4, 0, 0), normalised to (0, 1, 0, 0).
    if (m00 >= 0.0f) {
        if (m11 + m22 >= 0.0f)
            q = _mm_setr_ps(m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22);
        else
            q = _mm_setr_ps(1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12);
    } else {
        if (m11 - m22 >= 0.0f)
            q = _mm_setr_ps(m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20);
        else
            q = _mm_setr_ps(m02 + m20, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01);
    }
    return Normalize(q);
}

/// v scaled to unit four-lane length.
__m128 NormalizeVector(__m128 v)
{
    return _mm_mul_ps(v, ReciprocalSqrt(Dot(v, v)));
}

xform ScaledTranslation(const xform& x, float scale)
{
    xform r = x;
    Store(r.t, _mm_mul_ps(Load(x.t), Splat(scale)));
    return r;
}

} // namespace

Float4 GetBodyPartCenter(const Human& human, const SkeletonPose& global, uint32_t part)
{
    Float4 center;
    Store(center, CenterOf(human, global, part));
    return center;
}

Float4 ComputeCenterOfMass(const Human& human, const SkeletonPose& global)
{
    __m128 sum = _mm_setzero_ps();
    float total = 0.0f;
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone) {
        if (!Present(human, bone))
            continue;
        // An absent bone adds to neither sum, so dividing by the total spreads the weight over the
        // bones that are there. Masses 2 and 1 at heights 1 and 4 give (2 + 4) / 3 = 2.
        const float mass = human.m_HumanBoneMass[bone];
        sum = _mm_add_ps(sum, _mm_mul_ps(Splat(mass), CenterOf(human, global, bone)));
        total += mass;
    }
    Float4 center;
    // Massless bones have no centre; the hips keep the body placed where it stands.
    Store(center, total == 0.0f ? Position(human, global, kHips) : _mm_mul_ps(sum, Reciprocal(Splat(total))));
    return center;
}

Float4 ComputeBodyRotation(const Human& human, const SkeletonPose& global)
{
    auto p = [&](uint32_t bone) { return Position(human, global, bone); };
    const __m128 hipCenter = Middle(human, global, kLeftUpperLeg, kRightUpperLeg);
    const __m128 shoulderCenter = Middle(human, global, kLeftUpperArm, kRightUpperArm);
    // Hip line and shoulder line are added before normalising, so a torso twisted at the waist
    // faces between the two, nearer to the wider one.
    const __m128 right = NormalizeVector(
        _mm_add_ps(_mm_sub_ps(p(kRightUpperLeg), p(kLeftUpperLeg)), _mm_sub_ps(p(kRightUpperArm), p(kLeftUpperArm))));
    const __m128 up = NormalizeVector(_mm_sub_ps(shoulderCenter, hipCenter));
    // right and up need not be perpendicular. up is kept, forward is taken perpendicular to both,
    // and x is rebuilt from these two instead of using right.
    const __m128 forward = Cross(right, up);
    Float4 x, y, z;
    Store(x, Cross(up, forward));
    Store(y, up);
    Store(z, forward);
    const __m128 q = AxesToQuaternion(x, y, z);
    Float4 rotation;
    // Multiplying by the conjugate on the right takes the reference orientation out, so a torso
    // oriented exactly like m_RootX yields the identity.
    Store(rotation, Normalize(QuaternionMul(q, Conjugate(Load(human.m_RootX.q)))));
    return rotation;
}

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* dof = pose.m_DoFArray.begin();
    // The source is zeroed after the addition, so folding the same pose again changes nothing.
    // Sums are not clamped: a neck nod of 0.7 and a head nod of 0.6 leave the head at 1.3.
    auto fold = [dof](uint32_t into, uint32_t from, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            dof[into + i] += dof[from + i];
            dof[from + i] = 0.0f;
        }
    };
    if (!Present(human, kNeck))
        fold(9, 6, 3);
    if (!Present(human, kChest))
        fold(0, 3, 3);
    // An absent shoulder's down-up and front-back go, scaled down, to the arm's.
    auto foldShoulder = [dof](uint32_t shoulder, uint32_t arm) {
        // A shoulder down-up of 0.8 on an arm at 0.5 gives 0.5 + 0.12 = 0.62. The arm's third
        // muscle, its twist, receives nothing.
        dof[arm] += 0.150000006f * dof[shoulder];
        dof[arm + 1] += 0.28125f * dof[shoulder + 1];
        dof[shoulder] = 0.0f;
        dof[shoulder + 1] = 0.0f;
    };
    if (!Present(human, kLeftShoulder))
        foldShoulder(34, 36);
    if (!Present(human, kRightShoulder))
        foldShoulder(43, 45);
}

void MusclesToBoneRotation(const Human& human, const HumanPose& pose, SkeletonPose& local, uint32_t bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node == -1)
        return;
    float lanes[3];
    for (int lane = 0; lane < 3; ++lane) {
        // A lane without a muscle is fed 0, so the joint does not turn in that direction.
        const int muscle = kBoneMuscles[bone][lane];
        lanes[lane] = muscle < 0 ? 0.0f : pose.m_DoFArray[muscle];
    }
    DoFToNodeRotation(*human.m_Skeleton.Get(), local, Float4{lanes[0], lanes[1], lanes[2], 0.0f}, node);
}

void MusclesToSkeletonPose(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    // Starts at 1 because the hips have no muscles; HumanPoseToSkeletonPose places them from the
    // measured body.
    for (uint32_t bone = 1; bone < kHumanBoneCount; ++bone)
        MusclesToBoneRotation(human, pose, local, bone);
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    if (human.m_HasLeftHand)
        HandPoseToSkeletonPose(*human.m_LeftHand.Get(), skeleton, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand)
        HandPoseToSkeletonPose(*human.m_RightHand.Get(), skeleton, pose.m_RightHandPose, local);
}

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& in, const HumanPose* muscles, const xform& placement,
                             HumanPose& out, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    CopyHumanPose(out, in, false);
    // The scale is applied before the placement, so it resizes the pose's own offset only: a root
    // at height 1 with m_Scale 0.9 ends 0.9 above an unrotated, unscaled placement.
    out.m_RootX = XformMul(placement, ScaledTranslation(out.m_RootX, human.m_Scale));

    // The goals come from the input pose like the root (the muscle pose gives bone rotations
    // only); a foot goal moves back along its x axis by the foot's length, none for a foot
    // without joint axes.
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        xform g = XformMul(placement, ScaledTranslation(out.m_GoalArray[k].m_X, human.m_Scale));
        // Goals 0 and 1 are the left and right foot; the others skip the length correction.
        if (k < 2) {
            const int32_t node = human.m_HumanBoneIndex[k == 0 ? kLeftFoot : kRightFoot];
            const int32_t axes = skeleton.m_Node.Get()[node].m_AxesId;
            const float length = axes < 0 ? 0.0f : skeleton.m_AxesArray.Get()[axes].m_Length;
            const __m128 back = _mm_setr_ps(-length * g.s.x, 0.0f, 0.0f, 0.0f);
            Store(g.t, _mm_add_ps(Load(g.t), Rotate(Load(g.q), back)));
        }
        out.m_GoalArray[k].m_X = g;
    }

    // Restarting from the default pose gives every translation, and each node no muscle drives, a
    // defined value whatever local held before.
    CopyPose(*human.m_SkeletonPose.Get(), local);
    FoldMissingBoneMuscles(human, out);
    MusclesToSkeletonPose(human, out, local);
    LocalToGlobalPose(skeleton, local, global);

    xform body;
    body.t = ComputeCenterOfMass(human, global);
    body.q = ComputeBodyRotation(human, global);
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    // Expresses the hips in the measured body frame, so that body frame lands on the root once
    // node 0 holds it. With no rotation, a centre at height 1.0 and hips at 0.95 give a local
    // height of -0.05.
    local.m_X.Get()[hips] = XformInvMul(body, global.m_X.Get()[hips]);

    if (muscles) {
        // The hips are already placed from the first pose's muscles and are not touched here; only
        // the rotations of the other bones and the hands are rewritten. The fresh copy brings
        // unfolded muscles, so folding has to run again.
        CopyHumanPose(out, *muscles, true);
        FoldMissingBoneMuscles(human, out);
        MusclesToSkeletonPose(human, out, local);
    }
    // Written last, so the global pose still reflects the default pose's node 0.
    local.m_X.Get()[0] = out.m_RootX;
}
