/*
 * Supplies the bone matrices for skinning from an animator's skeleton pose. PathHashesToIndices
 * turns bone path hashes into the node indices that the matrix functions take. The matrices then
 * come either directly from CalculateSkinMatrices, which can fall back on the avatar's default
 * pose, or from SkinMatricesJob, which works on a pose handed to it and also applies a base matrix
 * and optional bind poses. Both routes share one conversion from node to matrix, and the module
 * object keeps no state of its own.
 */
#include "Runtime/Animator/PlenwickAnimation.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace {

// Components that are not animators have no skeleton: the callers pass class 95 only.
Animator* AsAnimator(Component& component)
{
    return component.IsDerivedFrom(kAnimatorClassID) ? static_cast<Animator*>(&component) : nullptr;
}

// The constant the animator's evaluation set uses, else its avatar's.
const AvatarConstant* AvatarConstantOf(const Animator& animator)
{
    if (const AvatarConstant* constant = animator.GetEvaluationSet().m_AvatarConstant)
        return constant;
    const Avatar* avatar = animator.GetAvatar();
    return avatar != nullptr ? avatar->GetAsset() : nullptr;
}

// The node's transform as a matrix, its rotation renormalised (reciprocal square root refined
// twice). A node past the pose gives the identity.
Matrix4x4f NodeMatrix(const SkeletonPose& pose, uint16_t node)
{
    Matrix4x4f matrix;
    if (node >= pose.m_Count) {
        matrix.SetIdentity();
        return matrix;
    }
    const xform& x = pose.m_X.Get()[node];
    Float4 q;
    // The normalised rotation goes into a local, so the pose is only read.
    float4math::Store(q, float4math::Normalize(float4math::Load(x.q)));
    matrix.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w), Vector3f(x.s.x, x.s.y, x.s.z));
    return matrix;
}

// `output` needs room for `count` matrices; entry i belongs to nodeIndices[i], so a node may
// appear more than once.
void WriteNodeMatrices(const SkeletonPose& pose, const uint16_t* nodeIndices, int count, Matrix4x4f* output)
{
    for (int i = 0; i < count; ++i)
        output[i] = NodeMatrix(pose, nodeIndices[i]);
}

} // namespace

const SkeletonPose* PlenwickAnimation::GetGlobalSpaceSkeletonPose(Component& component)
{
    Animator* animator = AsAnimator(component);
    // An animator that is not bound counts as having no pose, which sends CalculateSkinMatrices to
    // its default-pose branch.
    return animator != nullptr && animator->IsBound() ? animator->GetSkeletonPoseOutput() : nullptr;
}

// Each check that can fail comes before the first write, so a false result leaves `output`
// untouched.
bool PlenwickAnimation::CalculateSkinMatrices(Component& component, const uint16_t* nodeIndices, int boneCount,
                                              Matrix4x4f* output)
{
    if (const SkeletonPose* pose = GetGlobalSpaceSkeletonPose(component)) {
        WriteNodeMatrices(*pose, nodeIndices, boneCount, output);
        return true;
    }
    // Not evaluated yet: the avatar's default pose with its root at the animator's transform.
    Animator* animator = AsAnimator(component);
    // Each lookup passes a null on to the next, so the single test below covers a missing
    // animator, constant, game object or transform.
    const AvatarConstant* constant = animator != nullptr ? AvatarConstantOf(*animator) : nullptr;
    const Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    const SkeletonPose* defaults = constant != nullptr ? constant->m_DefaultPose.Get() : nullptr;
    GameObject* gameObject = animator != nullptr ? animator->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (skeleton == nullptr || defaults == nullptr || transform == nullptr)
        return false;
    plenwick::memory::PlenwickAllocator allocator(kMemAnimation);
    SkeletonPose* pose = AllocatePose(*skeleton, allocator);
    if (pose == nullptr)
        return false;
    // The defaults belong to the avatar's constant, so the root is replaced in a temporary copy.
    CopyPose(*defaults, *pose);
    if (pose->m_Count > 0) {
        const Vector3f position = transform->GetPosition();
        const Quaternionf rotation = transform->GetRotation();
        const Vector3f scale = transform->GetWorldScaleLossy();
        // Node 0's default local transform is replaced, not combined, and the conversion to global
        // carries the placement down to its descendants. With an unrotated, unscaled animator at
        // (10, 0, 0), a child of the root at local (0, 1, 0) ends at (10, 1, 0).
        xform& root = pose->m_X.Get()[0];
        root.t = Float4{position.x, position.y, position.z, 0.0f};
        root.q = Float4{rotation.x, rotation.y, rotation.z, rotation.w};
        root.s = Float4{scale.x, scale.y, scale.z, 1.0f};
        LocalToGlobalPose(*skeleton, *pose, *pose);
    }
    WriteNodeMatrices(*pose, nodeIndices, boneCount, output);
    // The matrices are read out of the temporary pose, so it can only be released after they are
    // written.
    ReleasePose(pose, allocator);
    return true;
}

// The job does not look up the component: the pose, node indices and output are reached through
// SkinMatricesJobData, and must stay valid until it has run.
JobFunc PlenwickAnimation::GetCalculateSkinMatricesTask()
{
    return SkinMatricesJob;
}

// Usable indices come only with a true result, because the loop stops at the first unknown hash.
// If the third of five hashes is unknown, entries 0 and 1 hold nodes, entry 2 holds
// kNoSkeletonNode, and entries 3 and 4 are not written.
bool PlenwickAnimation::PathHashesToIndices(Component& component, const uint32_t* hashes, int count,
                                            uint16_t* indices)
{
    Animator* animator = AsAnimator(component);
    // An animator that keeps its hierarchy has transforms for bones.
    if (animator == nullptr || animator->GetHasTransformHierarchy())
        return false;
    const AvatarConstant* constant = AvatarConstantOf(*animator);
    const Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int i = 0; i < count; ++i) {
        const int32_t node = FindNodeById(*skeleton, hashes[i]);
        indices[i] = node >= 0 ? uint16_t(node) : uint16_t(kNoSkeletonNode);
        if (node >= 0)
            continue;
        // The avatar can be null here, since the constant may have come from the evaluation set;
        // the message then carries an empty name.
        Avatar* avatar = animator->GetAvatar();
        ErrorStringObject(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if "
                                       "the Avatar is generated in optimized mode, or if the Avatar is valid for the "
                                       "attached SkinnedMeshRenderer.",
                                       avatar != nullptr ? avatar->GetName() : "")
                              .c_str(),
                          avatar);
        return false;
    }
    return true;
}

int SkinMatricesJob(void* userData)
{
    const SkinMatricesJobData& data = *static_cast<const SkinMatricesJobData*>(userData);
    // A job without a pose or bones also returns 0, with `output` unwritten.
    if (data.pose == nullptr || data.boneCount <= 0)
        return 0;
    WriteNodeMatrices(*data.pose, data.nodeIndices, data.boneCount, data.output);
    // `output` is both a factor and the destination, so the node matrices must already be in it.
    // With bind poses the factors are base, node and bind pose; without them, base and node.
    if (data.bindPoses != nullptr) {
        MultiplyMatrixArrayPairWithBase(&data.base, data.output, data.bindPoses, data.output, data.boneCount);
    } else {
        for (int i = 0; i < data.boneCount; ++i)
            MultiplyMatrices4x4(&data.base, &data.output[i], &data.output[i]);
    }
    return 0;
}

void CreatePlenwickAnimation()
{
    SetIAnimation(new PlenwickAnimation());
}

void DestroyPlenwickAnimation()
{
    // The slot is emptied before the delete, so it does not name a deleted object. With nothing
    // installed, the delete of null does nothing.
    IAnimation* module = GetIAnimation();
    SetIAnimation(nullptr);
    delete module;
}
