/*
 * Carries an animator's result from this evaluation's motion step to its avatar-skeleton pose.
 * IntegrateAvatarX adds the step to memory.m_AvatarX, which then places the body in the retarget
 * pass and becomes the root node in the write pass. Retargeting fills the human local and global
 * poses of the workspace, the IK pass works on them, and the write pass takes the local pose as
 * its source, so each stage relies on the one before it. The human passes leave early when a
 * record they need is null.
 */
#include "Runtime/Animator/AvatarPasses.h"

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/FootStabilization.h"
#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/HumanIK.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseToSkeleton.h"
#include "Runtime/AnimatorCore/LimbTwist.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

using namespace float4math;

namespace {
/// A humanoid avatar with the human records.
bool HasHumanRecords(const AvatarConstant& avatar, const AvatarEvalOutput& output, const AvatarEvalWorkspace& workspace)
{
    // A true result is what lets the passes dereference m_Human and these five pointers without
    // further checks. output.skeletonPose is not covered, so WriteHumanSkeletonPose tests it
    // itself.
    return AvatarConstantIsHuman(avatar) && output.humanPose != nullptr && output.basePose != nullptr &&
           workspace.humanLocalPose != nullptr && workspace.humanGlobalPose != nullptr &&
           workspace.humanWorkPose != nullptr;
}

/// What the human passes need: the human records and a controller.
bool CanRunHumanPass(const AvatarConstant& avatar, const AvatarEvalOutput& output,
                     const AvatarEvalWorkspace& workspace, const ControllerConstant* controller)
{
    return controller != nullptr && HasHumanRecords(avatar, output, workspace);
}

// One weight above zero is enough; zero and negative weights count as no request, and the solve is
// then skipped.
bool NeedsIK(const HumanPose& pose)
{
    const Float4& lookAt = pose.m_LookAtWeight;
    if (lookAt.x > 0.0f || lookAt.y > 0.0f || lookAt.z > 0.0f || lookAt.w > 0.0f)
        return true;
    for (const HumanGoal& goal : pose.m_GoalArray)
        if (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f)
            return true;
    return false;
}
} // namespace

void IntegrateAvatarX(const AvatarConstant& avatar, const AvatarEvalInput&, AvatarEvalOutput& output,
                      AvatarEvalMemory& memory, AvatarEvalWorkspace&)
{
    const bool humanoid = AvatarConstantIsHuman(avatar);
    if ((!humanoid && avatar.m_RootMotionBoneIndex == -1) || output.motion == nullptr)
        return;
    // Worked on as a copy, so the scaling below does not change the motion record.
    xform delta = output.motion->m_DX;
    // Only the translation is scaled: with a human scale of 0.5, a step of 2 along z moves the
    // avatar by 1 and turns it by the full rotation.
    if (humanoid)
        Store(delta.t, _mm_mul_ps(Load(delta.t), Splat(avatar.m_Human->m_Scale)));
    // The step is multiplied on the right, so it is taken in the avatar's own current space:
    // forward follows the way the avatar faces now.
    memory.m_AvatarX = XformMul(memory.m_AvatarX, delta);
}

void EvaluateRetargetPass(const AvatarConstant& avatar, const AvatarEvalInput& input, AvatarEvalOutput& output,
                          AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, const ControllerConstant* controller)
{
    if (!CanRunHumanPass(avatar, output, workspace, controller))
        return;
    const xform placement = memory.m_AvatarX;
    HumanPose& humanPose = *output.humanPose;
    const HumanPose* in = output.basePose;
    HumanPose layered, placed;
    const HumanPose* extra = nullptr;
    // The layered pose replaces the base pose, which is then the only input, so `extra` stays
    // null. With a single layer and no following, the base pose is used unchanged.
    if (input.baseFollowsLayers)
        CopyHumanPose(*output.basePose, humanPose, false);
    else if (controller->m_LayerArray.count >= 2)
    {
        // The layers' goals and muscles ride on the base pose's body placement. The conversion
        // takes its goals with the root from the pose it places, so that pose carries the
        // layers' goals; the muscles come from the copy of the layered pose.
        CopyHumanPose(layered, humanPose, false);
        // The conversion below also writes humanPose, so the layers' muscles have to be read from
        // this separate copy.
        extra = &layered;
        CopyHumanPose(placed, *output.basePose, false);
        // Only the goal transforms are taken over; the goal weights in `placed` remain those of
        // the base pose.
        for (uint32_t k = 0; k < kHumanGoalCount; ++k)
            placed.m_GoalArray[k].m_X = humanPose.m_GoalArray[k].m_X;
        in = &placed;
    }
    HumanPoseToSkeletonPose(*avatar.m_Human, *in, extra, placement, humanPose, *workspace.humanLocalPose,
                            *workspace.humanGlobalPose);
    if (workspace.feetIKRequested)
    {
        // Runs after the conversion because it is handed the workspace and output poses that the
        // conversion has just rebuilt.
        StabilizeFootAndSetGoal(kStabilizeLeftFoot, avatar, input, memory, workspace, output);
        StabilizeFootAndSetGoal(kStabilizeRightFoot, avatar, input, memory, workspace, output);
    }
}

void EvaluateIKPass(const AvatarConstant& avatar, const AvatarEvalInput&, AvatarEvalOutput& output,
                    AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, const ControllerConstant* controller)
{
    if (!CanRunHumanPass(avatar, output, workspace, controller))
        return;
    const Human& human = *avatar.m_Human;
    HumanPose& pose = *output.humanPose;
    SkeletonPose& local = *workspace.humanLocalPose;
    // The root is taken from the human pose even when no IK follows, since the write pass reads
    // this local pose. An empty pose has no node 0 to write.
    if (local.m_Count != 0)
        local.m_X.Get()[0] = pose.m_RootX;
    if (NeedsIK(pose))
    {
        // The root was just replaced, so the global pose is rebuilt from the local one before the
        // solver gets both.
        LocalToGlobalPose(*human.m_Skeleton, local, *workspace.humanGlobalPose);
        ApplyHumanIK(human, pose, local, *workspace.humanGlobalPose, *workspace.humanWorkPose);
    }
    // Goals 0 and 1 are the left and the right foot. They are remembered whether or not the solve
    // ran.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;

    // With every weight at zero, another IK pass over this pose solves nothing until a weight is
    // set again.
    pose.m_LookAtWeight = Float4{};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
    }
}

void WriteSkeletonPose(const AvatarConstant& avatar, const AvatarEvalInput&, AvatarEvalOutput& output,
                       AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, const ControllerConstant* controller)
{
    if (controller != nullptr)
        WriteHumanSkeletonPose(avatar, output, memory, workspace);
}

void WriteHumanSkeletonPose(const AvatarConstant& avatar, AvatarEvalOutput& output, AvatarEvalMemory& memory,
                            AvatarEvalWorkspace& workspace)
{
    if (!HasHumanRecords(avatar, output, workspace) || output.skeletonPose == nullptr ||
        avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull())
        return;
    const Human& human = *avatar.m_Human;
    SkeletonPose& humanPose = *workspace.humanGlobalPose;
    // From here on the workspace's global pose is a scratch buffer holding local transforms. The
    // twists and the hips are changed in it, which leaves humanLocalPose as it was.
    CopyPose(*workspace.humanLocalPose, humanPose);
    DistributeLimbTwists(human, humanPose, *workspace.humanWorkPose);

    SkeletonPose& skeletonPose = *output.skeletonPose;
    // Nodes without a human counterpart keep the transforms of this pose, because the scatter at
    // the end writes through the human map only.
    CopyPose(*avatar.m_AvatarSkeletonPose, skeletonPose);
    if (skeletonPose.m_Count == 0)
        return;
    xform* avatarX = skeletonPose.m_X.Get();
    avatarX[0] = memory.m_AvatarX;

    const BlobArray<int32_t>& humanToAvatar = avatar.m_HumanSkeletonIndexArray;
    const int32_t h = humanToAvatar.count != 0 ? humanToAvatar[0] : -1;
    xform* humanX = humanPose.m_X.Get();
    // The hips (human node 1) keep their place under the avatar's root: re-expressed under the
    // avatar node that carries the human skeleton's root. A human root without an avatar node
    // stays as it is.
    if (h >= 0 && uint32_t(h) < skeletonPose.m_Count && humanPose.m_Count > 1)
    {
        const Skeleton& skeleton = *avatar.m_AvatarSkeleton;
        // The chain from node h upwards is made global in place, so avatarX[h] is a global
        // transform until GlobalToLocalChain turns it back. The two assignments of humanX[0]
        // therefore read different values. By offsets alone: avatar root 10, node h 1, human root
        // 10 and hips 3 put the hips at 13; node h is at 11 globally, so the hips become 2, and 10
        // + 1 + 2 is 13 again.
        LocalToGlobalChain(skeleton, skeletonPose, skeletonPose, h, -1);
        const xform hipsGlobal = XformMul(humanX[0], humanX[1]);
        humanX[0] = avatarX[h];
        GlobalToLocalChain(skeleton, skeletonPose, skeletonPose, h, -1);
        humanX[1] = XformInvMul(humanX[0], hipsGlobal);
        // Node h's own local transform goes back into the human root, so the scatter does not move
        // node h.
        humanX[0] = avatarX[h];
    }
    // The smaller of the two counts keeps the scatter inside both the pose and the map.
    ScatterPose(humanPose, skeletonPose, humanPose.m_Count < humanToAvatar.count ? humanPose.m_Count : humanToAvatar.count,
                humanToAvatar.begin());
}
