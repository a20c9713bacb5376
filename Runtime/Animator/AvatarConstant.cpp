/*
 * Builds, frees, repairs and validates the constant that ties an avatar skeleton to its poses, its
 * optional human and the index maps between their nodes. In these maps -1 stands for a node
 * without a counterpart. Validation accepts a human map that is too short, because the repair step
 * rebuilds it afterwards, so a loaded constant should pass through validation first and repair
 * second. Creation and repair take their memory from the caller's allocator and report failure by
 * their return value.
 */
#include "Runtime/Animator/AvatarConstant.h"

#include "Runtime/Serialization/NameAliases.h"

using plenwick::memory::Allocator;

namespace {
// Returns false so that a check can record its reason and leave in one statement. The text is not
// copied, so it must outlive the caller's use of it, as string literals do.
bool Fail(const char** fault, const char* what)
{
    *fault = what;
    return false;
}

template <class T>
bool HasElements(const BlobArray<T>& array)
{
    // An array that claims elements but has no data is damaged; an empty one may have a null
    // pointer.
    return array.count == 0 || !array.data.IsNull();
}

uint32_t NodeCount(const Skeleton* skeleton)
{
    // A missing skeleton counts as zero nodes, so in the range checks every index into it fails
    // except -1.
    return skeleton != nullptr ? skeleton->m_NodeCount : 0;
}

bool ValidateOptionalSkeleton(const Skeleton* skeleton)
{
    return skeleton == nullptr || ValidateSkeleton(*skeleton);
}

/// A pose holds one transform per node, or none at all.
bool PoseFits(const SkeletonPose* pose, const Skeleton* skeleton)
{
    if (pose == nullptr || pose->m_Count == 0)
        return true;
    // A pose with 3 transforms and no skeleton fails here, since the skeleton then counts 0 nodes.
    return !pose->m_X.IsNull() && pose->m_Count == NodeCount(skeleton);
}

/// Every entry -1 or below `limit`.
bool IndicesFit(const BlobArray<int32_t>& indices, uint32_t limit)
{
    // Comes before the loop, which would otherwise read through a null pointer. With a limit of 5,
    // the entries -1, 0 and 4 pass while -2 and 5 fail.
    if (!HasElements(indices))
        return false;
    for (int32_t index : indices)
        if (index < -1 || (index >= 0 && uint32_t(index) >= limit))
            return false;
    return true;
}

// Checks the human after the avatar skeleton has been validated, because both node maps are
// measured against that skeleton's node count. A constant without a human passes at once.
bool ValidateHumanPart(const AvatarConstant& constant, const char** fault)
{
    const Human* human = constant.m_Human.Get();
    if (human == nullptr)
        return true;
    const Skeleton* skeleton = human->m_Skeleton.Get();
    if (!ValidateOptionalSkeleton(skeleton))
        return Fail(fault, "the human skeleton is damaged");
    if (!PoseFits(human->m_SkeletonPose.Get(), skeleton))
        return Fail(fault, "the human skeleton pose does not fit the human skeleton");
    // ValidateHuman takes a reference, so an empty skeleton stands in for a missing one and bones
    // are then checked against no nodes at all.
    Skeleton empty;
    if (!ValidateHuman(*human, skeleton != nullptr ? *skeleton : empty))
        return Fail(fault, "a human bone lies outside the human skeleton, or a humanoid's bone has no node");
    if ((human->m_HandlesCount != 0 && human->m_Handles.IsNull()) ||
        (human->m_ColliderCount != 0 && human->m_ColliderArray.IsNull()))
        return Fail(fault, "a human handle or collider array is missing");
    // Runs after the collider array itself was checked. An entry of -1 is accepted as no collider;
    // others must lie below m_ColliderCount.
    for (int32_t collider : human->m_ColliderIndex)
        if (collider < -1 || (collider >= 0 && uint32_t(collider) >= human->m_ColliderCount))
            return Fail(fault, "a human bone's collider index is out of range");
    const uint32_t avatarNodes = NodeCount(constant.m_AvatarSkeleton.Get());
    const uint32_t humanNodes = NodeCount(skeleton);
    // The forward map runs from human node to avatar node: its values are limited by the avatar
    // skeleton and its length by the human one. A shorter map passes, since
    // RepairHumanSkeletonIndexArray replaces it.
    if (!IndicesFit(constant.m_HumanSkeletonIndexArray, avatarNodes) ||
        constant.m_HumanSkeletonIndexArray.count > humanNodes)
        return Fail(fault, "the human-to-avatar node map is out of range");
    // The reverse map must be empty or have one entry per avatar node. With 60 avatar nodes and 25
    // human nodes it has 0 or 60 entries, each from -1 to 24.
    const uint32_t reverseCount = constant.m_HumanSkeletonReverseIndexArray.count;
    if (!IndicesFit(constant.m_HumanSkeletonReverseIndexArray, humanNodes) ||
        (reverseCount != 0 && reverseCount != avatarNodes))
        return Fail(fault, "the avatar-to-human node map is out of range");
    return true;
}
} // namespace

// Links the given skeletons, poses and human into a new record and allocates the node maps beside
// it. Returns null if an allocation fails; the parts passed in are not freed then and remain the
// caller's to release.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const xform& rootMotionBoneX, Allocator& allocator)
{
    AvatarConstant* constant = plenwick::memory::NewRecordArray<AvatarConstant>(allocator, 1, 16);
    if (constant == nullptr)
        return nullptr;
    constant->m_AvatarSkeleton.Set(avatarSkeleton);
    constant->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    const uint32_t avatarNodes = NodeCount(avatarSkeleton);
    bool made = true;
    // Asked after m_Human is set, because the test reads it from the constant. A human takes
    // precedence: its two maps are built, and the root-motion map stays empty even if a
    // root-motion bone was given.
    if (AvatarConstantIsHuman(*constant))
    {
        const Skeleton& humanSkeleton = *human->m_Skeleton;
        made = constant->m_HumanSkeletonIndexArray.Allocate(allocator, humanSkeleton.m_NodeCount) &&
               constant->m_HumanSkeletonReverseIndexArray.Allocate(allocator, avatarNodes);
        if (made && avatarSkeleton != nullptr)
        {
            // The forward map must be filled first, as the reverse map is derived from it.
            MapNodeIndices(constant->m_HumanSkeletonIndexArray.begin(), humanSkeleton, *avatarSkeleton);
            InvertNodeIndexMap(constant->m_HumanSkeletonReverseIndexArray.begin(),
                               constant->m_HumanSkeletonIndexArray.begin(), humanSkeleton, *avatarSkeleton);
        }
        else if (made)
            for (int32_t& index : constant->m_HumanSkeletonIndexArray)
                index = -1;
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr)
    {
        // Needed for a non-human avatar with a root-motion bone. The map has one entry per
        // root-motion node, and without an avatar skeleton every entry becomes -1.
        made = constant->m_RootMotionSkeletonIndexArray.Allocate(allocator, rootMotionSkeleton->m_NodeCount);
        if (made && avatarSkeleton != nullptr)
            MapNodeIndices(constant->m_RootMotionSkeletonIndexArray.begin(), *rootMotionSkeleton, *avatarSkeleton);
        else if (made)
            for (int32_t& index : constant->m_RootMotionSkeletonIndexArray)
                index = -1;
    }
    // A constant with some of its maps missing is not handed out: whatever was allocated here is
    // given back and the caller gets null.
    if (!made)
    {
        DestroyAvatarConstant(constant, allocator);
        return nullptr;
    }
    return constant;
}

// Frees the node maps and the record but not the skeletons, poses or human it refers to. The
// allocator must be the one that the constant was created with.
void DestroyAvatarConstant(AvatarConstant* constant, Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The maps go before the record, because their addresses are read from it.
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.begin());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.begin());
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.begin());
    allocator.Deallocate(constant);
}

bool AvatarConstantIsHuman(const AvatarConstant& constant)
{
    const Human* human = constant.m_Human.Get();
    // A human without skeleton nodes does not count, so callers may dereference m_Skeleton after a
    // true result.
    return human != nullptr && NodeCount(human->m_Skeleton.Get()) > 0;
}

bool RepairHumanSkeletonIndexArray(AvatarConstant& constant, Allocator& allocator)
{
    const Human* human = constant.m_Human.Get();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    const uint32_t humanNodes = NodeCount(humanSkeleton);
    // Only the length is compared; a map with the right count is kept as it is, whatever its
    // entries. Without human nodes there is nothing to map, which also counts as success.
    if (humanNodes == 0 || constant.m_HumanSkeletonIndexArray.count == humanNodes)
        return true;
    // The new map is built apart from the constant, so a failed allocation leaves the old one in
    // place. For 25 human nodes and a stored count of 0, a map of 25 entries is made.
    BlobArray<int32_t> map;
    if (!map.Allocate(allocator, humanNodes))
        return false;
    const Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    if (avatarSkeleton != nullptr)
        MapNodeIndices(map.begin(), *humanSkeleton, *avatarSkeleton);
    else
        for (int32_t& index : map)
            index = -1;
    // Pointer and count are replaced together once the entries are filled, so the count matches
    // the storage. The old storage is not given back here and stays with the allocator.
    constant.m_HumanSkeletonIndexArray.data.Set(map.begin());
    constant.m_HumanSkeletonIndexArray.count = humanNodes;
    return true;
}

bool ValidateAvatarConstant(const AvatarConstant& constant, const char** fault)
{
    const char* ignored = nullptr;
    // Callers that do not want the reason may pass null; a local pointer then takes it, so Fail
    // can always write. On success the reason stays null.
    if (fault == nullptr)
        fault = &ignored;
    *fault = nullptr;
    const Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    const Skeleton* rootMotionSkeleton = constant.m_RootMotionSkeleton.Get();
    // The skeletons come first because the later checks rely on their node counts. The first fault
    // found ends the validation, so one reason is reported even when several things are wrong.
    if (!ValidateOptionalSkeleton(avatarSkeleton) || !ValidateOptionalSkeleton(rootMotionSkeleton))
        return Fail(fault, "a skeleton is damaged");
    // Both the avatar pose and the default pose are measured against the avatar skeleton, the
    // root-motion pose against its own.
    if (!PoseFits(constant.m_AvatarSkeletonPose.Get(), avatarSkeleton) ||
        !PoseFits(constant.m_DefaultPose.Get(), avatarSkeleton) ||
        !PoseFits(constant.m_RootMotionSkeletonPose.Get(), rootMotionSkeleton))
        return Fail(fault, "a skeleton pose does not fit its skeleton");
    const uint32_t avatarNodes = NodeCount(avatarSkeleton);
    // Names are optional, but if present there must be one per avatar node, so that a node index
    // can also be used in the name array.
    if (!HasElements(constant.m_SkeletonNameIDArray) ||
        (constant.m_SkeletonNameIDArray.count != 0 && constant.m_SkeletonNameIDArray.count != avatarNodes))
        return Fail(fault, "the node name array does not fit the avatar skeleton");
    // The bone is an index into the avatar skeleton, not the root-motion one: with 10 avatar
    // nodes, -1 to 9 pass and 10 fails.
    if (constant.m_RootMotionBoneIndex < -1 ||
        (constant.m_RootMotionBoneIndex >= 0 && uint32_t(constant.m_RootMotionBoneIndex) >= avatarNodes))
        return Fail(fault, "the root-motion bone is out of range");
    const uint32_t rootMotionCount = constant.m_RootMotionSkeletonIndexArray.count;
    // The map is indexed by root-motion node and holds avatar nodes, so its length and its values
    // are checked against different skeletons.
    if (!IndicesFit(constant.m_RootMotionSkeletonIndexArray, avatarNodes) ||
        (rootMotionCount != 0 && rootMotionCount != NodeCount(rootMotionSkeleton)))
        return Fail(fault, "the root-motion node map is out of range");
    return ValidateHumanPart(constant, fault);
}

void RegisterAvatarConstantAliases()
{
    // Maps the field names of older records to the members used now, so that their skeleton and
    // pose are still found when read.
    RegisterFieldNameAlias("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldNameAlias("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}
