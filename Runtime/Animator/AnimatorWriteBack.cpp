/*
 * Copies evaluated animation values into scene objects through bindings made earlier: floats and
 * integers to component properties, pose arrays to transforms, and value slots into a skeleton
 * pose. The transform writers that use the WithoutNotification setters leave dependants
 * uninformed, so a Send function has to follow with the change flags kept in the bindings;
 * WriteRootTransformValues does both itself. Values and bindings pair up by position or by stored
 * slot index, and an index past the end of the value array is skipped or replaced by a default.
 */
#include "Runtime/Animator/AnimatorWriteBack.h"

#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace {
Vector3f ToVector3(const Float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf ToQuaternion(const Float4& v)
{
    return Quaternionf(v.x, v.y, v.z, v.w);
}

// Separates the kinds that write straight into a component's field, whose owner must be told
// afterwards, from the other bound kinds, which ApplyFloatValues writes without a follow-up call.
bool IsFieldKind(int32_t kind)
{
    return kind == kGenericFloatField || kind == kGenericBoolField;
}

/// A component whose fields were written directly is told once, if it still lives: a write of a
/// game object's active state in between may have destroyed it.
void NotifyFieldsWritten(Object* target, int32_t instanceID)
{
    // The ID is looked up first and the pointer merely compared, so a destroyed target is not
    // dereferenced. A null target is the state before the first field write.
    if (target != nullptr && InstanceIDMap::Lookup(instanceID) == target)
        target->AwakeAfterLoad(kAnimationAwakeFromLoad);
}

void SendChanged(Transform& root, uint32_t flags, bool childrenOnly)
{
    // With childrenOnly the root itself hears nothing, while each of its direct children gets the
    // message with the same flags.
    if (!childrenOnly)
    {
        root.SendTransformChanged(int(flags));
        return;
    }
    for (int i = 0; i < root.GetChildCount(); ++i)
        if (Transform* child = root.GetChild(i))
            child->SendTransformChanged(int(flags));
}
} // namespace

void ApplyFloatValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    // Bindings and values may differ in length; the shorter one ends the loop, so 8 bindings
    // against 5 values write slots 0 to 4.
    const uint32_t count = std::min(bindings.floatCount, values.m_FloatCount);
    const float* floats = values.m_FloatValues.Get();
    Object* written = nullptr;
    int32_t writtenID = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const GenericBoundValue& bound = bindings.floatBindings[i];
        if (bound.kind == kGenericUnbound)
            continue;
        bound.SetFloat(floats[i]);
        // Notification waits until the target changes, so several fields of one component cost one
        // call. Field writes to A, A, B, A notify A when B comes up, B when A returns, and A again
        // after the loop. A bound value of another kind in between does not end the run.
        if (!IsFieldKind(bound.kind) || bound.target == written)
            continue;
        NotifyFieldsWritten(written, writtenID);
        written = bound.target;
        // The ID is stored while the target is at hand, because a later SetFloat may destroy it
        // and the pointer could then no longer be asked.
        writtenID = written->GetInstanceID();
    }
    // The last run has no following target to trigger its notification, so it is closed here.
    // Without any field write this passes null and does nothing.
    NotifyFieldsWritten(written, writtenID);
}

void ApplyObjectReferenceValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    // Integer slot i belongs to integer binding i. Unbound entries are passed over but still use
    // up their slot, and no notification is sent from here.
    const uint32_t count = std::min(bindings.intCount, values.m_IntCount);
    const int32_t* references = values.m_IntValues.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (bindings.intBindings[i].kind != kGenericUnbound)
            bindings.intBindings[i].SetObjectReference(references[i]);
}

void WriteTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, const Transform* skip)
{
    // Each channel type has its own counter, because the values are packed per type while the
    // bindings are mixed. For position A, rotation A, position B, position C, the last binding
    // reads m_PositionValues[2] although it is binding 3.
    uint32_t positions = 0, rotations = 0, scales = 0;
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
    {
        const GenericBoundValue& bound = bindings.transformBindings[i];
        Transform* transform = static_cast<Transform*>(bound.target);
        // The skipped transform is left for WriteRootTransformValues, which writes it through the
        // root indices and notifies it separately.
        const bool write = transform != nullptr && transform != skip;
        switch (bound.kind)
        {
        case kBindPosition:
            if (write && positions < values.m_PositionCount)
                transform->SetLocalPositionWithoutNotification(ToVector3(values.m_PositionValues.Get()[positions]));
            // The counter advances even when nothing was written. If it stood still for a missing
            // or skipped target, every later position binding would read its neighbour's value;
            // the rotation and scale counters follow the same rule.
            ++positions;
            break;
        case kBindRotation:
            if (write && rotations < values.m_QuaternionCount)
                transform->SetLocalRotationWithoutNotification(ToQuaternion(values.m_QuaternionValues.Get()[rotations]));
            ++rotations;
            break;
        case kBindScale:
            if (write && scales < values.m_ScaleCount)
                transform->SetLocalScaleWithoutNotification(ToVector3(values.m_ScaleValues.Get()[scales]));
            ++scales;
            break;
        default: break;
        }
    }
}

void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& localPose)
{
    // Node n indexes both the transform list and the pose, so the two must come from the same
    // skeleton order. The scale in the pose is not written, and nodes without a transform are
    // passed over.
    const uint32_t count = std::min(bindings.nodeCount, localPose.m_Count);
    const xform* x = localPose.m_X.Get();
    for (uint32_t n = 1; n < count; ++n)
        if (Transform* transform = bindings.nodeTransforms[n])
        {
            transform->SetLocalPositionWithoutNotification(ToVector3(x[n].t));
            transform->SetLocalRotationWithoutNotification(ToQuaternion(x[n].q));
        }
}

void WriteGlobalPoseToExposedTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& globalPose)
{
    const xform* x = globalPose.m_X.Get();
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& exposed = bindings.exposedTransforms[i];
        // A negative poseIndex marks an entry without a usable node. It is tested before the cast
        // to unsigned, and the upper limit is the pose's own node count.
        if (exposed.transform == nullptr || exposed.poseIndex < 0 || uint32_t(exposed.poseIndex) >= globalPose.m_Count)
            continue;
        const xform& node = x[exposed.poseIndex];
        // This setter takes world space values, so globalPose must already be in world space; a
        // local pose would put the transforms in the wrong place. The rotation is normalised
        // first, and the node's scale is not applied.
        exposed.transform->SetPositionAndRotation(ToVector3(node.t),
                                                  Transform::NormalizeRotation(ToQuaternion(node.q)));
    }
}

bool HasRootTransformBindings(const AnimatorGenericBindings& bindings)
{
    // An index of -1 means that the channel is unbound; one bound channel is enough for a true
    // result.
    return bindings.rootPositionIndex != -1 || bindings.rootRotationIndex != -1 || bindings.rootScaleIndex != -1;
}

void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root)
{
    // Flags collect the channels really written. With a valid position and an out-of-range scale,
    // the single message at the end carries ChangePosition alone, and if nothing was written no
    // message goes out.
    int flags = 0;
    if (bindings.rootPositionIndex >= 0 && uint32_t(bindings.rootPositionIndex) < values.m_PositionCount)
    {
        root.SetLocalPositionWithoutNotification(ToVector3(values.m_PositionValues.Get()[bindings.rootPositionIndex]));
        flags |= ChangePosition;
    }
    if (bindings.rootRotationIndex >= 0 && uint32_t(bindings.rootRotationIndex) < values.m_QuaternionCount)
    {
        root.SetLocalRotationWithoutNotification(
            ToQuaternion(values.m_QuaternionValues.Get()[bindings.rootRotationIndex]));
        flags |= ChangeRotation;
    }
    if (bindings.rootScaleIndex >= 0 && uint32_t(bindings.rootScaleIndex) < values.m_ScaleCount)
    {
        root.SetLocalScaleWithoutNotification(ToVector3(values.m_ScaleValues.Get()[bindings.rootScaleIndex]));
        flags |= ChangeScale;
    }
    if (flags != 0)
        root.SendTransformChanged(flags);
}

void SendGenericTransformChanged(Transform& root, const AnimatorGenericBindings& generic,
                                 const AvatarTransformBindings& avatar, bool childrenOnly)
{
    if (generic.changedFlags != 0)
        SendChanged(root, generic.changedFlags, childrenOnly);
    // The inverted generic flags remove what was just sent. If the generic bindings changed
    // position and the avatar's changed position and rotation, this second call sends rotation
    // alone.
    SendAvatarTransformChanged(root, avatar, childrenOnly, ~generic.changedFlags);
}

bool InvalidateGenericTransformsOffMainThread(Transform& root, const AnimatorGenericBindings& generic,
                                              const AvatarTransformBindings& avatar)
{
    // With no flags on either side SendGenericTransformChanged would send nothing, so there is
    // nothing to invalidate and no work remains for the main thread.
    if ((generic.changedFlags | avatar.changedFlags) == 0)
        return true;
    return root.InvalidateDescendantsOffMainThread(Animator::kClassID);
}

void SendAvatarTransformChanged(Transform& root, const AvatarTransformBindings& avatar, bool childrenOnly,
                                uint32_t mask)
{
    const uint32_t flags = avatar.changedFlags & mask;
    if (flags != 0)
        SendChanged(root, flags, childrenOnly);
}

void FillSkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                const SkeletonNodeValueMap& map, SkeletonPose& pose, const int32_t* humanNodes,
                                uint32_t firstNode)
{
    // The smallest of the four sizes limits the loop, so nodes beyond it keep what the pose held
    // before. A humanNodes list must hold at least this many entries, since its length is not
    // passed in.
    const uint32_t count =
        std::min(std::min(skeleton.m_NodeCount, pose.m_Count), std::min(defaultPose.m_Count, map.nodeCount));
    const xform* defaults = defaultPose.m_X.Get();
    xform* out = pose.m_X.Get();
    for (uint32_t n = firstNode; n < count; ++n)
    {
        // Human nodes keep the transform already in the pose, as do the nodes below firstNode.
        if (humanNodes != nullptr && humanNodes[n] != -1)
            continue;
        const SkeletonNodeValueIndices& slots = map.nodes[n];
        // Each channel falls back on its own: a node with position slot 7 of 10 and rotation slot
        // -1 takes its translation from the values and its rotation from the default pose.
        out[n].t = slots.position >= 0 && uint32_t(slots.position) < values.m_PositionCount
                       ? values.m_PositionValues.Get()[slots.position]
                       : defaults[n].t;
        out[n].q = slots.rotation >= 0 && uint32_t(slots.rotation) < values.m_QuaternionCount
                       ? values.m_QuaternionValues.Get()[slots.rotation]
                       : defaults[n].q;
        out[n].s = slots.scale >= 0 && uint32_t(slots.scale) < values.m_ScaleCount ? values.m_ScaleValues.Get()[slots.scale]
                                                                                  : defaults[n].s;
    }
}
