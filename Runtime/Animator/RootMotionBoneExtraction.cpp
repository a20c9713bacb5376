/*
 * Re-expresses the last bone of a skeleton chain under a moved root while keeping the bone's
 * global placement. One extraction gathers local transforms, makes them global under an identity
 * root, recomputes the ancestors under the root motion, derives the bone's new local transform and
 * scatters the chain back into the values. This runs three times per motion record, and the runs
 * share the same two scratch poses. Entry 0 of the local scratch pose must therefore be the
 * identity on entry, and each completed run restores it.
 */
#include "Runtime/Animator/RootMotionBoneExtraction.h"

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

namespace {
/// The value slots of a chain node's avatar node; all -1 when it has none.
SkeletonNodeValueIndices NodeSlots(const SkeletonNodeValueMap* valueMap, const int32_t* chainIndices, int32_t node)
{
    const int32_t avatarNode = chainIndices != nullptr ? chainIndices[node] : -1;
    if (valueMap == nullptr || avatarNode < 0 || uint32_t(avatarNode) >= valueMap->nodeCount)
        return SkeletonNodeValueIndices();
    return valueMap->nodes[avatarNode];
}

bool InRange(int32_t index, uint32_t count)
{
    return index >= 0 && uint32_t(index) < count;
}
} // namespace

// Climbs from `start` through the parent indices and leaves `stop` unwritten. In a chain 0-1-2-3
// with start 3 and stop 0 it writes entries 3, 2 and 1, and entry 0 keeps the root the caller put
// there.
void GatherChainLocalPose(const Skeleton& chain, const SkeletonPose& defaultPose, const ValueArray& values,
                          const SkeletonNodeValueMap* valueMap, const int32_t* chainIndices, SkeletonPose& pose,
                          int32_t start, int32_t stop)
{
    const Node* nodes = chain.m_Node.Get();
    xform* out = pose.m_X.Get();
    for (int32_t node = start; node != -1 && node != stop; node = nodes[node].m_ParentId)
    {
        const int32_t avatarNode = chainIndices != nullptr ? chainIndices[node] : -1;
        xform x;
        if (InRange(avatarNode, defaultPose.m_Count))
            x = defaultPose.m_X.Get()[avatarNode];
        // Position, rotation and scale are overlaid separately, so a bone with only a rotation
        // slot keeps its default position and scale.
        const SkeletonNodeValueIndices slots = NodeSlots(valueMap, chainIndices, node);
        if (InRange(slots.position, values.m_PositionCount))
            x.t = values.m_PositionValues.Get()[slots.position];
        if (InRange(slots.rotation, values.m_QuaternionCount))
            x.q = values.m_QuaternionValues.Get()[slots.rotation];
        if (InRange(slots.scale, values.m_ScaleCount))
            x.s = values.m_ScaleValues.Get()[slots.scale];
        out[node] = x;
    }
}

// A part without a slot has no place in the values, so its transform is dropped.
void ScatterChainLocalPose(const Skeleton& chain, const SkeletonPose& pose, const SkeletonNodeValueMap* valueMap,
                           const int32_t* chainIndices, ValueArray& values, int32_t start, int32_t stop)
{
    const Node* nodes = chain.m_Node.Get();
    const xform* in = pose.m_X.Get();
    for (int32_t node = start; node != -1 && node != stop; node = nodes[node].m_ParentId)
    {
        const SkeletonNodeValueIndices slots = NodeSlots(valueMap, chainIndices, node);
        if (InRange(slots.position, values.m_PositionCount))
            values.m_PositionValues.Get()[slots.position] = in[node].t;
        if (InRange(slots.rotation, values.m_QuaternionCount))
            values.m_QuaternionValues.Get()[slots.rotation] = in[node].q;
        if (InRange(slots.scale, values.m_ScaleCount))
            values.m_ScaleValues.Get()[slots.scale] = in[node].s;
    }
}

void ExtractRootMotionBoneX(const AnimatorBindingSet& bindingSet, const xform& rootX, ValueArray& values,
                            SkeletonPose& local, SkeletonPose& global)
{
    const AvatarConstant& avatar = *bindingSet.avatar;
    const Skeleton* chain = avatar.m_RootMotionSkeleton.Get();
    const SkeletonPose* defaultPose = avatar.m_AvatarSkeletonPose.Get();
    if (chain == nullptr || chain->m_NodeCount == 0 || defaultPose == nullptr || local.m_Count < chain->m_NodeCount ||
        global.m_Count < chain->m_NodeCount)
        return;
    // The chain ends at the root-motion bone. In a chain of one node `last` is 0, and the gather
    // and the scatter then visit nothing.
    const int32_t last = int32_t(chain->m_NodeCount) - 1;
    // An index array shorter than the chain counts as absent. NodeSlots then finds no slot for any
    // node, so the values stay as they were.
    const int32_t* chainIndices = avatar.m_RootMotionSkeletonIndexArray.count >= chain->m_NodeCount
                                      ? avatar.m_RootMotionSkeletonIndexArray.begin()
                                      : nullptr;
    xform* l = local.m_X.Get();

    // L[0] is the identity the previous extraction left, so G[last] is the bone under the unmoved
    // root.
    GatherChainLocalPose(*chain, *defaultPose, values, bindingSet.skeletonValueMap, chainIndices, local, last, 0);
    LocalToGlobalPose(*chain, local, global);
    l[0] = rootX;
    // Stops short of the bone itself, whose global entry must still hold the placement found under
    // the identity root.
    if (avatar.m_RootMotionBoneIndex >= 1 && last >= 1)
        LocalToGlobalChain(*chain, local, global, last - 1, 0);
    // The bone keeps its former global placement under a parent that now carries the motion.
    GlobalToLocalChain(*chain, global, local, last, last);
    // The next extraction gathers into the same pose without writing entry 0, so a root left here
    // would shift its result.
    l[0] = xform();
    // Only the bone's local transform has changed; ancestors with slots get back the values the
    // gather read.
    ScatterChainLocalPose(*chain, local, bindingSet.skeletonValueMap, chainIndices, values, last, 0);
}

void ExtractRootMotionBone(const AnimatorBindingSet& bindingSet, const MotionRecord& motion, ValueArray& values,
                           AvatarEvalWorkspace& workspace)
{
    ControllerEvalWorkspace* controller = workspace.controllerWorkspace;
    SkeletonPose* local = workspace.rootMotionLocalPose;
    SkeletonPose* global = workspace.rootMotionGlobalPose;
    if (controller == nullptr || local == nullptr || global == nullptr)
        return;
    // The three runs reuse `local` and `global`, so they cannot overlap. The clip start and stop
    // values are dereferenced unchecked and must exist whenever the controller workspace does.
    ExtractRootMotionBoneX(bindingSet, motion.m_MotionStartX, *controller->clipStartValues, *local, *global);
    ExtractRootMotionBoneX(bindingSet, motion.m_MotionStopX, *controller->clipStopValues, *local, *global);
    ExtractRootMotionBoneX(bindingSet, motion.m_MotionX, values, *local, *global);
}
