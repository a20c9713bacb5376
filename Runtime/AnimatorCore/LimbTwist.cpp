/*
 * Shifts twist between neighbouring limb bones without changing how the lower one is oriented.
 * Each edit records the lower bone's rotation relative to the upper bone's parent, alters the
 * upper bone, then recomputes the lower bone's local rotation to match the record. The workspace
 * is scratch for these rotations and needs no valid content on entry.
 */
#include "Runtime/AnimatorCore/LimbTwist.h"

#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/LimbSolvers.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

using namespace float4math;

namespace {

/// Rotations from `upper` down to `lower` in the workspace, relative to upper's parent frame.
void RotationsInParentFrame(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& workspace,
                            int32_t upper, int32_t lower)
{
    const int32_t parent = skeleton.m_Node.Get()[upper].m_ParentId;
    // An identity parent makes the chain's results relative to that parent. RestoreLower relies on
    // it still being there.
    if (parent >= 0)
        workspace.m_X.Get()[parent].q = Float4{0.0f, 0.0f, 0.0f, 1.0f};
    LocalToGlobalRotationChain(skeleton, local, workspace, lower, upper);
}

/// Gives `lower` the local rotation that puts it at `rotation` in upper's parent frame.
void RestoreLower(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& workspace, int32_t upper,
                  int32_t lower, const Float4& rotation)
{
    // The upper bone has changed since the record was made, so its workspace rotation must be
    // refreshed before lower's is converted against it.
    LocalToGlobalRotationChain(skeleton, local, workspace, lower, upper);
    workspace.m_X.Get()[lower].q = rotation;
    GlobalToLocalRotationChain(skeleton, workspace, local, lower, lower);
}

struct TwistPair {
    HumanBone upper;
    HumanBone lower;
    // A pointer to member lets one constant table serve any human; left and right limbs read the
    // same factor.
    float Human::*factor;
};

// In each limb the outer pair comes first. The twist an upper arm gives up lands in the forearm
// after the forearm's own scaling; in the reverse order it would be scaled again.
const TwistPair kTwistPairs[] = {
    {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},     {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
    {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist},   {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
    {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},         {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
    {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},       {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
};

} // namespace

void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& workspace, uint32_t upper, uint32_t lower,
                    const Float4& factor)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t u = human.m_HumanBoneIndex[upper], d = human.m_HumanBoneIndex[lower];
    xform* l = local.m_X.Get();
    RotationsInParentFrame(skeleton, local, workspace, u, d);
    const Float4 q0 = l[u].q, lowerRotation = workspace.m_X.Get()[d].q;

    Float4 dof;
    NodeRotationToDoF(dof, skeleton, local, u);
    // x is the twist. At 0.6 with a factor of 0.5 the upper bone keeps 0.3, and the lower bone's
    // local rotation takes up the difference.
    dof.x *= factor.x;
    DoFToNodeRotation(skeleton, local, dof, u);
    // Changing x alone can also move the bone's direction when twist and swing are coupled; this
    // points it back along q0.
    AlignNodeAxis(skeleton, q0, l[u].q, u);

    RestoreLower(skeleton, local, workspace, u, d, lowerRotation);
}

void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& workspace)
{
    for (const TwistPair& pair : kTwistPairs) {
        const float f = human.*pair.factor;
        ScaleBoneTwist(human, local, workspace, pair.upper, pair.lower, Float4{f, f, f, f});
    }
}

void TransferTwistToMid(const Human& human, SkeletonPose& local, SkeletonPose& workspace, uint32_t mid, uint32_t end)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t a = human.m_HumanBoneIndex[mid], b = human.m_HumanBoneIndex[end];
    xform* l = local.m_X.Get();
    RotationsInParentFrame(skeleton, local, workspace, a, b);
    // Both are read before the zero poses overwrite the local rotations.
    const Float4 q0 = workspace.m_X.Get()[a].q, endRotation = workspace.m_X.Get()[b].q;

    // Both bones in their joint-space zero pose, which no axes type changes.
    const Float4 zero{0.0f, 0.0f, 0.0f, 0.0f};
    DoFToNodeRotation(skeleton, local, zero, a);
    DoFToNodeRotation(skeleton, local, zero, b);
    LocalToGlobalRotationChain(skeleton, local, workspace, b, a);
    // The end's orientation with both joints at zero. Taking it out of endRotation and putting
    // mid's zero rotation back gives a mid that, followed by the zeroed end, equals endRotation.
    const __m128 zeroChain = Load(workspace.m_X.Get()[b].q);

    // The mid rotation that, with the end at zero, reproduces the end's orientation; then its bone
    // axis back where it was, so that it gains only the twist.
    Store(l[a].q, Normalize(QuaternionMul(QuaternionMul(Load(endRotation), Conjugate(zeroChain)), Load(l[a].q))));
    AlignNodeAxis(skeleton, q0, l[a].q, a);

    // Realigning mid moved the end off its recorded orientation, so the end now takes whatever mid
    // could not.
    RestoreLower(skeleton, local, workspace, a, b, endRotation);
}
